// Inside the file layer only: a created regular file is replaced whole or not at all.
#pragma once

#include <string>

#include "platform/file_opening.h"
#include "platform/files.h"

namespace platform {

// Create mode. A regular file is replaced whole or not at all: the lines go to a copy beside it
// that FinishReplacement renames over it once they are all on the disk. Where no copy can be
// made, and for a file with other names (hard links) that a rename would part from it, the
// file is emptied and written in place; a device is written as it is.
int OpenForReplacing(File& file, const std::string& hostPath);
// Puts a written replacing copy in place of the file it replaces, on the disk before the old
// one goes; a copy that is not whole is removed and the old file stays as it was.
int FinishReplacement(File& file, int status);
// Removes the copies in the open `folder` that a writer killed before it finished left behind:
// names of the copies' pattern whose process is gone, owned by this user.
void RemoveStaleCopies(int folder);

}  // namespace platform
