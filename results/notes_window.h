// The notes window of the text window (O): the notes of the verses shown, from the side data
// beside the book files, each under its verse's reference.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "text/side_data.h"

namespace results {

// One verse's notes, in code page 437, and the text their words are placed in.
struct ModuleNotes {
  std::string reference;
  std::string text;
  std::vector<text::VerseNote> notes;
};

// Shows the notes until Esc or O; Up, Down, PgUp, PgDn, Home and End scroll. Verses without
// notes are said in the window. The screen under it is put back. False when the window found no
// memory for its saved background.
bool ShowNotes(std::span<const ModuleNotes> verses);

}  // namespace results
