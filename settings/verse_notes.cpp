/*
 * Keeps notes on verses as a vector in memory and as a text file of one tabbed line a note.
 * Reading checks a line's reference and puts the note in through PutNote, the same way an edit
 * does, so one verse cannot end up with two notes. Writing puts the vector out in its order, which
 * reading then restores.
 */
#include "settings/verse_notes.h"

#include <algorithm>
#include <cstdint>

#include "settings/line_file.h"
#include "text/book_table.h"
#include "text/reference.h"

namespace settings {
namespace {

// Whether the text is a recorded reference: a book's code, a blank, chapter:verse.
bool IsVerseReference(std::string_view reference) {
  std::uint32_t chapter = 0;
  std::uint32_t verse = 0;
  // "PSA 119:176" fills the 11 characters. The test for more than 4 must stand before
  // reference[3], which a shorter text does not have.
  return reference.size() <= 11 && text::BookWithCode(reference.substr(0, 3)) != 0 &&
         reference.size() > 4 && reference[3] == ' ' &&
         text::ChapterAndVerse(reference, chapter, verse);
}

}  // namespace

std::string NotesFileName(const std::string& settingsName) {
  return OwnFileName(BesideSettings(settingsName, ".notes"));
}

Notes ReadNotes(const std::string& fileName) {
  Notes read;
  // The callback answers with what is wrong, or with an empty string for a line it has taken.
  ReadLines lines = ReadLineFile(fileName, [&read](std::string_view line) -> std::string {
    // The first tab divides the line; later ones belong to the note.
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return "no tab between the reference and the note";
    const std::string_view reference = line.substr(0, tab);
    if (!IsVerseReference(reference)) {
      return "'" + std::string(reference) + "' is no verse's reference such as JOH 3:16";
    }
    if (tab + 1 == line.size()) return "an empty note";
    // When a reference comes twice, the later text wins but stays in the earlier one's place.
    PutNote(read.notes, reference, line.substr(tab + 1));
    return "";
  });
  read.problems = std::move(lines.problems);
  return read;
}

int WriteNotes(const std::string& fileName, const std::vector<VerseNote>& notes) {
  std::vector<std::string> lines;
  lines.reserve(notes.size());
  for (const VerseNote& note : notes) lines.push_back(note.reference + "\t" + note.text);
  return ReplaceLineFile(fileName, lines);
}

const VerseNote* NoteOn(const std::vector<VerseNote>& notes, std::string_view reference) {
  const auto found = std::find_if(notes.begin(), notes.end(), [reference](const VerseNote& note) {
    return note.reference == reference;
  });
  // Points into the caller's vector, so a later PutNote that adds or erases a note can leave it
  // dangling.
  return found == notes.end() ? nullptr : &*found;
}

void PutNote(std::vector<VerseNote>& notes, std::string_view reference, std::string_view text) {
  const auto found = std::find_if(notes.begin(), notes.end(), [reference](const VerseNote& note) {
    return note.reference == reference;
  });
  // Removing a note from a verse that has none changes nothing.
  if (text.empty()) {
    if (found != notes.end()) notes.erase(found);
  } else if (found != notes.end()) {
    found->text = text;
  } else {
    notes.push_back({std::string(reference), std::string(text)});
  }
}

}  // namespace settings
