/*
 * Works out which directories hold the program's files, and creates or lists directories. The
 * program's directory comes from ExecutablePath, and the installed data directory is derived from
 * it; whether that one exists decides if the program counts as installed. OwnFilePath uses this to
 * choose between a place beside the program and a user directory passed in by the caller.
 */
#include "platform/places.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/ascii.h"
#include "platform/dos_names.h"
#include "platform/platform.h"

namespace platform {
namespace {

// The folder names the build gives the installed layout.
constexpr const char* kProgramName = "veradyne";

bool IsDirectory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "./";
  return path.substr(0, slash + 1);
}

// An XDG base directory: the variable when it holds an absolute path, else $HOME/fallback.
std::string BaseDirectory(const char* variable, const char* fallback) {
  // A relative value is ignored as if unset, and HOME must be absolute too.
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return std::string(value) + "/" + kProgramName + "/";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return "";
  return std::string(home) + "/" + fallback + "/" + kProgramName + "/";
}

}  // namespace

std::string ProgramDirectory() {
  return ParentOf(ExecutablePath());
}

std::string InstalledDataDirectory() {
  const std::filesystem::path data =
      std::filesystem::path(ProgramDirectory()) / VERADYNE_BIN_TO_DATA / kProgramName;
  // Resolves any ".." by text alone, so it works even when the directory does not exist.
  return data.lexically_normal().string() + "/";
}

std::string UserConfigDirectory() {
  return BaseDirectory("XDG_CONFIG_HOME", ".config");
}

std::string UserStateDirectory() {
  return BaseDirectory("XDG_STATE_HOME", ".local/state");
}

// Because lstat does not follow links, a dangling symbolic link counts as existing.
bool NameExists(const std::string& name) {
  struct stat info;
  return ::lstat(HostPath(name).c_str(), &info) == 0;
}

std::string OwnFilePath(const std::string& besidePath, const std::string& userDirectory) {
  if (NameExists(besidePath)) return besidePath;
  const std::string directory = ParentOf(besidePath);
  const bool installed = IsDirectory(InstalledDataDirectory());
  // Without a user directory the path beside the program is returned even if it cannot be written.
  if ((!installed && ::access(directory.c_str(), W_OK) == 0) || userDirectory.empty()) {
    return besidePath;
  }
  return userDirectory + besidePath.substr(directory.size());
}

std::string InstalledDataPath(const std::string& storedPath) {
  const bool absolute = !storedPath.empty() && (storedPath[0] == '/' || storedPath[0] == '\\' ||
                                                (storedPath.size() >= 2 && storedPath[1] == ':'));
  return absolute ? storedPath : InstalledDataDirectory() + storedPath;
}

// Makes each prefix in turn: "/a/b" tries "/a", then "/a/b". An existing name is accepted, even a
// plain file, so the final check decides the result.
bool MakeDirectories(const std::string& directory) {
  std::string path;
  std::size_t at = 0;
  while (at < directory.size()) {
    const std::size_t slash = directory.find('/', at + 1);
    path = directory.substr(0, slash);
    at = slash == std::string::npos ? directory.size() : slash;
    if (path.empty() || path == "/") continue;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return IsDirectory(directory);
}

std::vector<std::string> FileNamesIn(const std::string& directory, const std::string& suffix) {
  std::vector<std::string> names;
  std::error_code failure;
  for (std::filesystem::directory_iterator entry(directory, failure), end; !failure && entry != end;
       entry.increment(failure)) {
    // A separate error code, so an entry whose type cannot be read is skipped without ending the
    // listing.
    std::error_code ignored;
    if (!entry->is_regular_file(ignored)) continue;
    const std::string name = entry->path().filename().string();
    // Strictly longer: a name that is only the suffix is left out.
    if (name.size() > suffix.size() &&
        SameIgnoringCase(std::string_view(name).substr(name.size() - suffix.size()), suffix)) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform
