// Where the program's own files live on a multi-user system: beside the program for a copy in
// a build tree or a portable folder, in the user's directories for an installed one.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The directory of the running executable, ending in '/'.
std::string ProgramDirectory();
// The installed data directory, <prefix>/share/veradyne/ beside the program's <prefix>/bin/,
// ending in '/'. Only an installed program has it.
std::string InstalledDataDirectory();
// $XDG_CONFIG_HOME/veradyne/, by default ~/.config/veradyne/; empty when neither is known.
std::string UserConfigDirectory();
// $XDG_STATE_HOME/veradyne/, by default ~/.local/state/veradyne/; empty when neither is known.
std::string UserStateDirectory();

// Where a file of the program's own that belongs beside it (`besidePath`) is kept: there when
// a file of that name already stands there, or when the program is not installed and the user
// may write its directory; otherwise under `userDirectory`, with the same name.
std::string OwnFilePath(const std::string& besidePath, const std::string& userDirectory);
// A data path stored in the installed default settings, which may name a folder of
// InstalledDataDirectory() relative to it: such a path made absolute, any other as it is.
std::string InstalledDataPath(const std::string& storedPath);
// Whether anything stands at `name`, a name as OpenFile takes it.
bool NameExists(const std::string& name);
// Creates `directory` with any missing parents, the new ones private to the user. Whether it
// is a directory afterwards.
bool MakeDirectories(const std::string& directory);
// The names of the regular files in `directory` that end in `suffix` (letter case aside),
// sorted; none when it cannot be read.
std::vector<std::string> FileNamesIn(const std::string& directory, const std::string& suffix);

}  // namespace platform
