/*
 * Gathers what the field terms of an extended criterion are compared with, reading only the
 * sources its `fields` bits ask for. The notes belong to the reader and are read once for the run;
 * FieldValuesFor is then called for each translation with those notes and a fresh `values`, to
 * which it adds topics and side data.
 */
#include "tools/find/field_values.h"

#include <memory>

#include "search/topic_field.h"
#include "tools/find/side_output.h"

namespace find {
namespace {

using search::extended::Field;

// A field's place in the `fields` mask: the field of value 3 has bit 8.
constexpr std::uint32_t Bit(Field field) {
  return 1u << static_cast<unsigned>(field);
}

}  // namespace

std::vector<settings::VerseNote> NotesForFields(const search::extended::Criterion& criterion,
                                                const std::string& settingsName,
                                                OutputStream& error) {
  if ((criterion.fields & Bit(Field::kMyNote)) == 0 || settingsName.empty()) return {};
  settings::Notes read = settings::ReadNotes(settings::NotesFileName(settingsName));
  // Damaged lines are reported but do not stop the search; the notes that could be read are still
  // returned.
  for (const std::string& problem : read.problems) error.Append("veradyne-find: " + problem + "\n");
  return std::move(read.notes);
}

bool FieldValuesFor(const search::extended::Criterion& criterion, const text::Library& library,
                    const std::vector<settings::VerseNote>& notes,
                    search::extended::FieldValues& values, OutputStream& error) {
  for (const settings::VerseNote& note : notes) {
    values.AddTextOn(Field::kMyNote, note.reference, note.text);
  }
  std::string problem;
  if ((criterion.fields & Bit(Field::kTopic)) != 0 &&
      !search::extended::AddTopicsOf(library.DataPath(), values, problem)) {
    error.Append("veradyne-find: " + problem + "\n");
    return false;
  }
  // Notes and topics are dealt with above, so their bits are cleared. When nothing is left, the
  // side data is not opened at all.
  const std::uint32_t side = criterion.fields & ~(Bit(Field::kMyNote) | Bit(Field::kTopic));
  if (side == 0) return true;
  const std::unique_ptr<text::SideData> data = OpenSideData(library.DataPath(), problem);
  if (data != nullptr && search::extended::AddSideData(*data, side, values, problem)) return true;
  // No data and no problem means the translation has no side data: that is no failure, and
  // `values` simply gains nothing from it.
  if (problem.empty()) return true;
  error.Append("veradyne-find: " + problem + "\n");
  return false;
}

}  // namespace find
