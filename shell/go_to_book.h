// The / field of the book selection: a book named by its title, code or an abbreviation.
#pragma once

namespace shell {

// Asks for a book in a one-line field and gives its number (1 to 66) in book; 0 when the field
// was left empty or with Esc, -1 when the text names no book. False when the window found no
// memory for its saved background.
bool AskBookToGoTo(int& book);

}  // namespace shell
