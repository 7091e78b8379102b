/*
 * Keeps the notes in memory for lookups and goes back to the file for each change. The constructor
 * fills file_ and notes_; an empty file_ makes Keep refuse, while NoteOn simply finds nothing.
 */
#include "shell/notes_file.h"

#include <optional>

#include "platform/dos_errors.h"
#include "platform/platform.h"
#include "shell/config.h"

namespace shell {
namespace {

std::vector<settings::VerseNote> ReadAndTell(const std::string& file) {
  settings::Notes read = settings::ReadNotes(file);
  for (const std::string& problem : read.problems) platform::WriteErrorLine("veradyne: " + problem);
  // A member of a local is not moved implicitly on return, so without std::move the notes would be
  // copied.
  return std::move(read.notes);
}

}  // namespace

NotesFile::NotesFile() {
  const std::optional<std::string> settingsName = ConfigFileName();
  if (settingsName) file_ = settings::NotesFileName(*settingsName);
  if (!file_.empty()) notes_ = ReadAndTell(file_);
}

std::string NotesFile::NoteOn(std::string_view reference) const {
  // A null result becomes an empty string, so callers need no null check.
  const settings::VerseNote* note = settings::NoteOn(notes_, reference);
  return note != nullptr ? note->text : std::string();
}

bool NotesFile::Keep(std::string_view reference, std::string_view note) {
  if (file_.empty()) return false;
  // The damaged lines were said when the notes were first read.
  notes_ = settings::ReadNotes(file_).notes;
  settings::PutNote(notes_, reference, note);
  return settings::WriteNotes(file_, notes_) == platform::kOk;
}

}  // namespace shell
