// The reader's notes on verses, kept in veradyne.notes beside the settings file (found by the
// same rule): one note a line, the verse's reference ("JOH 3:16"), a tab and the note, in code
// page 437 as the screen shows it; a verse has one note at most. Replaced whole when a note is
// written; a damaged line is passed over alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace settings {

struct VerseNote {
  std::string reference;  // as the found list records it: "JOH 3:16"
  std::string text;       // not empty
  bool operator==(const VerseNote&) const = default;
};

// veradyne.notes for the settings file `settingsName`, as this user reads and writes it.
std::string NotesFileName(const std::string& settingsName);

struct Notes {
  std::vector<VerseNote> notes;       // in the file's order
  std::vector<std::string> problems;  // a message for each damaged line
};
Notes ReadNotes(const std::string& fileName);
// Replaces the file whole; the DOS error code of the first step that failed, or 0.
int WriteNotes(const std::string& fileName, const std::vector<VerseNote>& notes);

// The note on the verse, or null.
const VerseNote* NoteOn(const std::vector<VerseNote>& notes, std::string_view reference);
// Puts the note on the verse in place of the one it had, after the others when it had none;
// an empty text takes the verse's note away.
void PutNote(std::vector<VerseNote>& notes, std::string_view reference, std::string_view text);

}  // namespace settings
