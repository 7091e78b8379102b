// The reader's notes on verses as the results screens see them, kept in veradyne.notes beside
// the settings file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "results/found_text.h"
#include "settings/verse_notes.h"

namespace shell {

class NotesFile final : public results::VerseNotes {
 public:
  // Reads the notes of this user's settings; damaged lines are said on standard error at the
  // end. Without a settings file name there are none, and none can be kept.
  NotesFile();
  std::string NoteOn(std::string_view reference) const override;
  // Every note, in the file's order.
  const std::vector<settings::VerseNote>& Notes() const { return notes_; }
  // Reads the file again (another searcher may have written it), puts the note and replaces
  // the file whole.
  bool Keep(std::string_view reference, std::string_view note) override;

 private:
  std::string file_;
  std::vector<settings::VerseNote> notes_;
};

}  // namespace shell
