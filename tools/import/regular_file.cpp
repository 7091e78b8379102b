/*
 * Opens a path, checks through the open descriptor that it is a regular file, then reads until end
 * of file. Helpers word the refusal and turn a failed system call into a message.
 */
#include "tools/import/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace importer {
namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a file";
}

ReadResult Unreadable(int fd, std::string& why) {
  // The message is built before the close, because close may overwrite errno.
  why = std::string("cannot be read: ") + std::strerror(errno);
  if (fd >= 0) ::close(fd);
  return ReadResult::kUnreadable;
}

}  // namespace

ReadResult ReadRegularFile(const std::string& path, std::string& bytes, std::string& why) {
  bytes.clear();
  // Opened without waiting, looked at, and only a regular file is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) {
      why = "missing";
      return ReadResult::kMissing;
    }
    return Unreadable(fd, why);
  }
  struct stat info;
  // Asking the descriptor, not the path, means the file checked is the file read.
  if (::fstat(fd, &info) != 0) return Unreadable(fd, why);
  if (!S_ISREG(info.st_mode)) {
    why = std::string("not a regular file (") + KindOf(info.st_mode) + ")";
    ::close(fd);
    return ReadResult::kNotRegular;
  }
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) return Unreadable(fd, why);
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t held = 0;
  for (;;) {
    // The reported size is only a first guess. A full buffer grows, so a zero from read means end
    // of file and not a request for zero bytes.
    if (held == bytes.size()) bytes.resize(bytes.size() + 4096);
    const ssize_t got = ::read(fd, bytes.data() + held, bytes.size() - held);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Unreadable(fd, why);
    if (got == 0) break;
    held += static_cast<std::size_t>(got);
  }
  bytes.resize(held);
  ::close(fd);
  return ReadResult::kRead;
}

}  // namespace importer
