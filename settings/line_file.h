// The reader's own files beside the settings file (found by the same rule): text, a record a
// line, LF or CR LF after each, read whole and replaced whole. A line that does not read as a
// record is passed over alone, with a message naming the file, the line and what is wrong.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

// The file that goes with the settings file `settingsName`: its name with `extension`
// (".history") in place of ".CFG", beside the program.
std::string BesideSettings(const std::string& settingsName, std::string_view extension);
// The file this user reads and writes in place of `besideName`, by the settings' rule.
std::string OwnFileName(const std::string& besideName);

// What was read: the lines, and a message for each that was damaged or for a file that cannot
// be read ("veradyne.history: line 3: no verse count; passed over").
struct ReadLines {
  std::vector<std::string> lines;
  std::vector<std::string> problems;
};
// The file's lines, each handed to `take` with its number; take answers with what is wrong with
// a line it refuses, or nothing. A missing file has no lines and no problems.
ReadLines ReadLineFile(const std::string& fileName,
                       const std::function<std::string(std::string_view line)>& take);
// Replaces the file whole with the lines, making its directory; the DOS error code of the
// first step that failed, or 0.
int ReplaceLineFile(const std::string& fileName, const std::vector<std::string>& lines);

}  // namespace settings
