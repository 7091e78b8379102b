#include "platform/replacing_writes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/disk_steps.h"
#include "platform/file_opening.h"

namespace platform {
namespace {

// A new copy of `target` beside it, named after it, to be renamed over it when it is written
// whole. It takes the mode and owner of the file it replaces (`old`, when there is one). -1 when
// no copy can be made there (a directory without write access, an owner that cannot be kept).
int OpenReplacement(const std::string& target, const struct stat* old, std::string& name) {
  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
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
  // Emptied only after the read-only test, so a refused create leaves the file whole.
  const int fd = OpenWithoutWaiting(hostPath, O_WRONLY | O_CREAT, kNewFileMode);
  if (fd < 0) return OpenError(errno, hostPath);
  struct stat info;
  if (CheckOpened(fd, OpenMode::kCreate) == kOk && ::fstat(fd, &info) == 0 &&
      S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return kAccessDenied;
  }
  return Settle(file, fd, OpenMode::kCreate);
}

int FinishReplacement(File& file, int status) {
  bool whole = status == kOk && !file.writeFailed && DiskSync(file.fd) == 0;
  whole = ::close(file.fd) == 0 && whole;
  file.fd = -1;
  if (whole && DiskRename(file.replacement.c_str(), file.replaced.c_str()) == 0) {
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
