/*
 * Vets host files before the file layer uses them and turns host failures into DOS codes. A writer
 * first has the path's symbolic links checked, then opens without blocking, then passes the
 * descriptor to Settle, which stores it in the File only once the checks pass. HoldAppends must
 * come after Settle, because it looks at the stored descriptor.
 */
#include "platform/file_opening.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

// "a/b.txt" asks about "a", "/b.txt" about "/", and a bare "b.txt" about ".".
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
      // ENOENT covers both a missing file and a missing folder, which DOS tells apart, so the
      // parent is looked at.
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
  // The mode bit is tested only on regular files, so a device can still be written to.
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
    // When clearing O_NONBLOCK failed, status is still kOk and must not be returned as success.
    return status != kOk ? status : kAccessDenied;
  }
  file.fd = fd;
  return kOk;
}

void HoldAppends(File& file) {
  struct stat info;
  if (::fstat(file.fd, &info) == 0 && S_ISREG(info.st_mode)) file.held = File::Held::kAppend;
}

namespace {

// Every link is checked where it stands, and its target in turn; a chain longer than the
// kernel follows is refused.
bool LinksMayBeFollowed(const std::string& path, int depth) {
  constexpr int kLongestChain = 40;
  if (depth > kLongestChain) return false;
  // `walked` has no trailing slash: the root is "", so "/a" is built as "" + "/" + "a".
  std::string walked = path.starts_with('/') ? "" : ".";
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    const std::string part = path.substr(at, slash - at);
    at = slash + 1;
    if (part.empty() || part == ".") continue;
    std::string next = walked;
    next.append("/").append(part);
    struct stat link;
    if (::lstat(next.c_str(), &link) != 0) return true;  // nothing there yet to follow
    if (!S_ISLNK(link.st_mode)) {
      walked = next;
      continue;
    }
    struct stat folder;
    const std::string where = walked.empty() ? "/" : walked;
    if (::stat(where.c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    // Links owned by this user or by the folder's owner are accepted.
    if (shared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid) return false;
    char target[4096];
    const ssize_t length = ::readlink(next.c_str(), target, sizeof target - 1);
    if (length < 0) return false;
    const std::string pointed(target, static_cast<std::size_t>(length));
    std::string resolved = pointed;
    // A relative target starts at the link's folder: "/a/l" pointing to "b" becomes "/a/b".
    if (!pointed.starts_with('/')) resolved = std::string(where).append("/").append(pointed);
    if (!LinksMayBeFollowed(resolved, depth + 1)) return false;
    // The walk goes on from the real location, so later parts are checked in the folders they
    // really stand in.
    char* real = ::realpath(next.c_str(), nullptr);
    if (real == nullptr) return true;  // a link to nothing yet: its target was checked
    walked = real;
    std::free(real);
    if (walked == "/") walked.clear();
  }
  return true;
}

}  // namespace

bool MayFollowLinksOf(const std::string& hostPath) {
  return LinksMayBeFollowed(hostPath, 0);
}

}  // namespace platform
