// Found lists kept under a name with the search that found them, in veradyne.lists beside the
// settings file (found by the same rule): one list a line, a tab between its name, its
// references joined by ";", its verse count, its language ("plain", "extended",
// "extended-case", or "none" for a list no criterion found) and its criterion, in code page
// 437. Replaced whole when a list is kept; a damaged line is passed over alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

struct NamedList {
  std::string name;  // 1 to 30 characters, no tab or ";"
  std::vector<std::string> references;
  std::uint8_t verses = 1;
  bool found = false;  // a criterion found it: `criterion` and its language
  bool extended = false;
  bool exactCase = false;
  std::string criterion;
  bool operator==(const NamedList&) const = default;
};

// Whether a name may name a list.
bool IsListName(std::string_view name);

// veradyne.lists for the settings file `settingsName`, as this user reads and writes it.
std::string NamedListsFileName(const std::string& settingsName);

struct NamedLists {
  std::vector<NamedList> lists;       // in the file's order
  std::vector<std::string> problems;  // a message for each damaged line
};
NamedLists ReadNamedLists(const std::string& fileName);
// Replaces the file whole; the DOS error code of the first step that failed, or 0.
int WriteNamedLists(const std::string& fileName, const std::vector<NamedList>& lists);
// Puts the list in place of the one of its name, or after the others.
void PutNamedList(std::vector<NamedList>& lists, const NamedList& list);

}  // namespace settings
