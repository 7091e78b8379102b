#include "platform/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "platform/ascii.h"

namespace platform {
namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && IsSeparator(path[i])) ++i;
    const std::size_t start = i;
    while (i < path.size() && !IsSeparator(path[i])) ++i;
    if (i > start) parts.push_back(path.substr(start, i - start));
  }
  return parts;
}

std::string Join(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  std::string joined = dir;
  if (joined.back() != '/') joined += '/';
  joined += name;
  return joined;
}

bool Exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// The entry of `dir` whose name equals `name` without regard to case; the first in byte order
// when several do. Empty when none does.
std::string FindFolded(const std::string& dir, std::string_view name) {
  DIR* stream = ::opendir(dir.empty() ? "." : dir.c_str());
  if (stream == nullptr) return {};
  std::string best;
  while (const dirent* entry = ::readdir(stream)) {
    const std::string_view candidate = entry->d_name;
    if (!SameIgnoringCase(candidate, name)) continue;
    if (best.empty() || candidate < best) best = candidate;
  }
  ::closedir(stream);
  return best;
}

// Takes a drive letter off the name; whether the name starts at the root (a drive's or a
// separator's).
bool TakeRoot(std::string_view& dosName) {
  if (dosName.size() >= 2 && dosName[1] == ':' &&
      ((dosName[0] >= 'A' && dosName[0] <= 'Z') || (dosName[0] >= 'a' && dosName[0] <= 'z'))) {
    dosName.remove_prefix(2);
    return true;
  }
  return !dosName.empty() && IsSeparator(dosName.front());
}

}  // namespace

std::string GivenPath(std::string_view dosName) {
  const bool absolute = TakeRoot(dosName);
  std::string path = absolute ? "/" : "";
  for (const std::string_view part : Components(dosName)) path = Join(path, part);
  return path;
}

std::string HostPath(std::string_view dosName) {
  const bool absolute = TakeRoot(dosName);
  const std::vector<std::string_view> parts = Components(dosName);
  // A path that stands as given has every component as given: one look settles it.
  std::string path = GivenPath(dosName);
  if (Exists(path)) return path;
  // Cleared and rebuilt rather than assigned a literal: GCC 12 reports a false -Wrestrict for
  // the inlined assignment at -O2.
  path.clear();
  if (absolute) path.push_back('/');
  bool searching = true;  // once a component is missing, nothing below it can be found
  for (const std::string_view part : parts) {
    std::string next = Join(path, part);
    if (searching && !Exists(next)) {
      if (const std::string found = FindFolded(path, part); !found.empty()) {
        next = Join(path, found);
      } else {
        searching = false;
      }
    }
    path = std::move(next);
  }
  return path;
}

}  // namespace platform
