#include "platform/replacing_writes.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/disk_steps.h"
#include "platform/file_opening.h"

namespace platform {
namespace {

// The process number in a name of the copies' pattern, ".NAME.PID-COUNT.new"; 0 for any
// other name.
pid_t WriterOf(std::string_view name) {
  constexpr std::string_view kEnd = ".new";
  if (!name.starts_with('.') || !name.ends_with(kEnd)) return 0;
  name.remove_suffix(kEnd.size());
  const std::size_t dot = name.rfind('.');
  const std::size_t dash = name.rfind('-');
  if (dot == 0 || dot == std::string_view::npos || dash == std::string_view::npos || dash < dot) {
    return 0;
  }
  const std::string_view pid = name.substr(dot + 1, dash - dot - 1);
  const std::string_view count = name.substr(dash + 1);
  const auto digits = [](std::string_view text) {
    return !text.empty() && text.size() < 10 &&
           text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!digits(pid) || !digits(count)) return 0;
  return static_cast<pid_t>(std::stol(std::string(pid)));
}

}  // namespace

void RemoveStaleCopies(int folder) {
  const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* listing = ::fdopendir(listed);
  if (listing == nullptr) {
    ::close(listed);
    return;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const pid_t writer = WriterOf(entry->d_name);
    // A writer still running, or one this process cannot tell about, keeps its copy.
    if (writer <= 0 || ::kill(writer, 0) == 0 || errno != ESRCH) continue;
    struct stat info;
    if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
      continue;
    }
    ::unlinkat(folder, entry->d_name, 0);
  }
  ::closedir(listing);
}

namespace {

// A new copy of the place's file beside it in its folder, named after it, to be renamed over
// it when it is written whole. It takes the mode and owner the file had when it was looked at
// (when there is one). -1 when no copy can be made there (a folder without write access, an
// owner that cannot be kept).
int OpenReplacement(const WritePlace& place, std::string& name) {
  RemoveStaleCopies(place.folder);
  const std::string prefix = "." + place.name + "." + std::to_string(::getpid()) + "-";
  constexpr int kTries = 100;
  int fd = -1;
  for (int i = 0; i < kTries && fd < 0; ++i) {
    name = prefix;
    name += std::to_string(i);
    name += ".new";
    fd = ::openat(place.folder, name.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, kNewFileMode);
    if (fd < 0 && errno != EEXIST) return -1;
  }
  if (fd < 0 || !place.exists) return fd;
  const struct stat& old = place.old;
  struct stat made;
  const bool kept = ::fchmod(fd, old.st_mode & 07777) == 0 && ::fstat(fd, &made) == 0 &&
                    ((made.st_uid == old.st_uid && made.st_gid == old.st_gid) ||
                     ::fchown(fd, old.st_uid, old.st_gid) == 0);
  if (kept) return fd;
  ::close(fd);
  ::unlinkat(place.folder, name.c_str(), 0);
  return -1;
}

}  // namespace

int OpenForReplacing(File& file, const std::string& hostPath) {
  WritePlace place;
  if (const int found = OpenWritePlace(hostPath, place); found != kOk) return found;
  const struct stat& old = place.old;
  const bool exists = place.exists;
  if ((exists && S_ISDIR(old.st_mode)) || (exists && S_ISREG(old.st_mode) && !WritableBy(old))) {
    ::close(place.folder);
    return kAccessDenied;  // read-only: refused and left whole
  }
  if (!exists || (S_ISREG(old.st_mode) && old.st_nlink == 1)) {
    std::string name;
    const int fd = OpenReplacement(place, name);
    if (fd >= 0) {
      file.fd = fd;
      file.folder = place.folder;
      file.replacement = name;
      file.replaced = place.name;
      return kOk;
    }
  }
  // Written in place at CloseFile, whole; a device is written as it is.
  const int fd = OpenInPlace(place, O_WRONLY | O_CREAT);
  const int error = errno;
  ::close(place.folder);
  if (fd < 0) {
    file.systemError = error;
    return OpenError(error, hostPath);
  }
  const int status = Settle(file, fd, OpenMode::kCreate);
  struct stat info;
  if (status == kOk && ::fstat(file.fd, &info) == 0 && S_ISREG(info.st_mode)) {
    file.held = File::Held::kInPlace;
  }
  return status;
}

int FinishReplacement(File& file, int status) {
  // The errno of the first step that fails is kept for the system's own words.
  const auto failed = [&file] {
    if (file.systemError == 0) file.systemError = errno;
    return false;
  };
  bool whole = status == kOk && !file.writeFailed && (DiskSync(file.fd) == 0 || failed());
  whole = (::close(file.fd) == 0 || (whole && failed())) && whole;
  file.fd = -1;
  const char* copy = file.replacement.c_str();
  const bool renamed =
      whole && (DiskRename(file.folder, copy, file.replaced.c_str()) == 0 || failed());
  // The rename itself reaches the disk with its folder.
  if (renamed) DiskSyncFolder(file.folder);
  if (!renamed) ::unlinkat(file.folder, copy, 0);
  ::close(file.folder);
  file.folder = -1;
  return renamed ? kOk : kWriteFault;
}

}  // namespace platform
