#include "platform/file_opening.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

bool ParentIsDirectory(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  std::string parent = ".";
  if (slash == 0) {
    parent = "/";
  } else if (slash != std::string::npos) {
    parent = hostPath.substr(0, slash);
  }
  struct stat info;
  return ::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int OpenError(int error, const std::string& hostPath) {
  switch (error) {
    case ENOENT:
      return ParentIsDirectory(hostPath) ? kFileNotFound : kPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    default:
      return kAccessDenied;
  }
}

int CheckOpened(int fd, OpenMode mode) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return kAccessDenied;
  if (S_ISDIR(info.st_mode)) return kAccessDenied;
  const bool reading = mode == OpenMode::kRead || mode == OpenMode::kReadWrite;
  if (reading && !S_ISREG(info.st_mode)) return kAccessDenied;
  if (mode != OpenMode::kRead && S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0) {
    return kAccessDenied;
  }
  return kOk;
}

int OpenWithoutWaiting(const std::string& path, int flags, mode_t newFileMode) {
  return ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, newFileMode);
}

int Settle(File& file, int fd, OpenMode mode) {
  const int status = CheckOpened(fd, mode);
  if (status != kOk || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return status != kOk ? status : kAccessDenied;
  }
  file.fd = fd;
  return kOk;
}

void NoteAppendStart(File& file) {
  struct stat info;
  if (::fstat(file.fd, &info) == 0 && S_ISREG(info.st_mode)) file.appendedFrom = info.st_size;
}

}  // namespace platform
