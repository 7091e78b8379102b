#include "platform/replacing_writes.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

void RemoveStaleCopies(const std::string& folder) {
  DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) return;
  const int folderFd = ::dirfd(listing);
  while (const dirent* entry = ::readdir(listing)) {
    const pid_t writer = WriterOf(entry->d_name);
    // A writer still running, or one this process cannot tell about, keeps its copy.
    if (writer <= 0 || ::kill(writer, 0) == 0 || errno != ESRCH) continue;
    struct stat info;
    if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
      continue;
    }
    ::unlinkat(folderFd, entry->d_name, 0);
  }
  ::closedir(listing);
}

namespace {

// A new copy of `target` beside it, named after it, to be renamed over it when it is written
// whole. It takes the mode and owner of the file it replaces (`old`, when there is one). -1 when
// no copy can be made there (a directory without write access, an owner that cannot be kept).
int OpenReplacement(const std::string& target, const struct stat* old, std::string& name) {
  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  RemoveStaleCopies(dir);
  const std::string prefix = dir + "." + base + "." + std::to_string(::getpid()) + "-";
  constexpr int kTries = 100;
  int fd = -1;
  for (int i = 0; i < kTries && fd < 0; ++i) {
    name = prefix;
    name += std::to_string(i);
    name += ".new";
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, kNewFileMode);
    if (fd < 0 && errno != EEXIST) return -1;
  }
  if (fd < 0 || old == nullptr) return fd;
  struct stat made;
  const bool kept = ::fchmod(fd, old->st_mode & 07777) == 0 && ::fstat(fd, &made) == 0 &&
                    ((made.st_uid == old->st_uid && made.st_gid == old->st_gid) ||
                     ::fchown(fd, old->st_uid, old->st_gid) == 0);
  if (kept) return fd;
  ::close(fd);
  ::unlink(name.c_str());
  return -1;
}

}  // namespace

int OpenForReplacing(File& file, const std::string& hostPath) {
  if (!MayFollowLinksOf(hostPath)) return kAccessDenied;
  struct stat old;
  const bool exists = ::stat(hostPath.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return kAccessDenied;
  if (exists && S_ISREG(old.st_mode) &&
      ((old.st_mode & S_IWUSR) == 0 || ::access(hostPath.c_str(), W_OK) != 0)) {
    return kAccessDenied;  // read-only: refused and left whole
  }
  if (!exists || (S_ISREG(old.st_mode) && old.st_nlink == 1)) {
    // A symbolic link stays a link: its target is what is replaced.
    std::string target = hostPath;
    if (exists) {
      char* real = ::realpath(hostPath.c_str(), nullptr);
      target = real != nullptr ? real : "";
      std::free(real);
    }
    std::string name;
    const int fd = target.empty() ? -1 : OpenReplacement(target, exists ? &old : nullptr, name);
    if (fd >= 0) {
      file.fd = fd;
      file.replacement = name;
      file.replaced = target;
      return kOk;
    }
  }
  // Written in place at CloseFile, whole; a device is written as it is.
  const int fd = OpenWithoutWaiting(hostPath, O_WRONLY | O_CREAT, kNewFileMode);
  if (fd < 0) {
    file.systemError = errno;
    return OpenError(file.systemError, hostPath);
  }
  const int status = Settle(file, fd, OpenMode::kCreate);
  struct stat info;
  if (status == kOk && ::fstat(file.fd, &info) == 0 && S_ISREG(info.st_mode)) {
    file.held = File::Held::kInPlace;
  }
  return status;
}

int FinishReplacement(File& file, int status) {
  bool whole = status == kOk && !file.writeFailed;
  if (whole && DiskSync(file.fd) != 0) {
    whole = false;
    if (file.systemError == 0) file.systemError = errno;
  }
  if (::close(file.fd) != 0 && whole) {
    whole = false;
    if (file.systemError == 0) file.systemError = errno;
  }
  file.fd = -1;
  if (whole && DiskRename(file.replacement.c_str(), file.replaced.c_str()) != 0) {
    whole = false;
    if (file.systemError == 0) file.systemError = errno;
  }
  if (whole) {
    // The rename itself reaches the disk with its directory.
    const std::size_t slash = file.replaced.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : file.replaced.substr(0, slash + 1);
    if (const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
      DiskSyncFolder(dirFd);
      ::close(dirFd);
    }
    return kOk;
  }
  ::unlink(file.replacement.c_str());
  return kWriteFault;
}

}  // namespace platform
