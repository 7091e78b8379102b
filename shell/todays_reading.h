// The C key of the book selection: today's chapters of the reading plan (veradyne.plan, which
// veradyne-find --plan writes), read in the text window and then marked read.
#pragma once

#include "text/library.h"

namespace shell {

// Shows the chapters of the plan's day for today's date from the library's books, nine verses
// at a time, and marks the day read in the plan file once the window is closed; without such
// a day a message says so. The page beneath comes back as it was. False when a window found
// no memory for its saved background.
bool ReadTodaysChapters(const text::Library& library);

}  // namespace shell
