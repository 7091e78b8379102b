#include "platform/file_opening.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <string_view>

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

constexpr int kLongestChain = 40;  // links followed on one path, as the kernel allows

std::deque<std::string> NamesOf(std::string_view path) {
  std::deque<std::string> names;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t slash = path.find('/', at);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view part = path.substr(at, slash - at);
    if (!part.empty() && part != ".") names.emplace_back(part);
    at = slash + 1;
  }
  return names;
}

// A sticky folder anyone may write, where others' names cannot be renamed but their own can.
bool IsShared(const struct stat& folder) {
  return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
}

// As the kernel's protected_symlinks has it: in a shared folder only a link of this user or of
// the folder's owner is followed, and no one else can swap such a link for another.
bool MayFollow(int folder, const struct stat& link) {
  struct stat info;
  if (::fstat(folder, &info) != 0) return false;
  return !IsShared(info) || link.st_uid == ::geteuid() || link.st_uid == info.st_uid;
}

int StartOf(int from, std::string_view path) {
  return ::openat(from, path.starts_with('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// The target of the link `name` in `folder`, as it is now.
bool ReadLinkAt(int folder, const std::string& name, std::string& target) {
  char bytes[4096];
  const ssize_t length = ::readlinkat(folder, name.c_str(), bytes, sizeof bytes);
  if (length < 0) return false;
  if (static_cast<std::size_t>(length) == sizeof bytes) {
    errno = ENAMETOOLONG;
    return false;
  }
  target.assign(bytes, static_cast<std::size_t>(length));
  return true;
}

// Opens the folder `path` names from `from`, one name at a time and no link followed by the
// kernel: each link is checked where it stands and its target walked in turn. -1 with errno,
// EACCES and `planted` for a link another user made in a shared folder.
int WalkToFolder(int from, std::string_view path, int& links, bool& planted) {
  std::deque<std::string> pending = NamesOf(path);
  int at = StartOf(from, path);
  while (at >= 0 && !pending.empty()) {
    const std::string name = std::move(pending.front());
    pending.pop_front();
    const int next = ::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int error = errno;
    struct stat link;
    std::string target;
    if (next >= 0) {
      ::close(at);
      at = next;
      continue;
    }
    if ((error == ENOTDIR || error == ELOOP) &&
        ::fstatat(at, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode)) {
      if (!MayFollow(at, link)) {
        planted = true;
        error = EACCES;
      } else if (++links > kLongestChain) {
        error = ELOOP;
      } else if (!ReadLinkAt(at, name, target)) {
        error = errno;
      } else {
        std::deque<std::string> walked = NamesOf(target);
        pending.insert(pending.begin(), walked.begin(), walked.end());
        if (target.starts_with('/')) {
          const int root = StartOf(at, target);
          ::close(at);
          at = root;
        }
        continue;
      }
    }
    ::close(at);
    errno = error;
    return -1;
  }
  return at;
}

}  // namespace

int OpenWritePlace(const std::string& hostPath, WritePlace& place) {
  place = WritePlace{};
  std::string path = hostPath;
  int from = AT_FDCWD;
  int links = 0;
  for (;;) {
    const std::size_t slash = path.rfind('/');
    const std::string folderPath = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    place.name = slash == std::string::npos ? path : path.substr(slash + 1);
    const int folder = WalkToFolder(from, folderPath, links, place.planted);
    const int walkError = errno;
    if (from != AT_FDCWD) ::close(from);
    if (folder < 0) return place.planted ? kAccessDenied : OpenError(walkError, hostPath);
    if (place.name.empty() || place.name == "." || place.name == "..") {
      ::close(folder);
      return kAccessDenied;  // a folder, not a file
    }
    if (::fstatat(folder, place.name.c_str(), &place.old, AT_SYMLINK_NOFOLLOW) != 0) {
      const int error = errno;
      if (error != ENOENT) {
        ::close(folder);
        return OpenError(error, hostPath);
      }
    } else if (S_ISLNK(place.old.st_mode)) {
      // A link stays a link: its target is what is written, reached from where it stands.
      if (!MayFollow(folder, place.old)) place.planted = true;
      const bool followed =
          !place.planted && ++links <= kLongestChain && ReadLinkAt(folder, place.name, path);
      if (!followed) {
        const int error = place.planted ? EACCES : links > kLongestChain ? ELOOP : errno;
        ::close(folder);
        return place.planted ? kAccessDenied : OpenError(error, hostPath);
      }
      from = folder;
      continue;
    } else {
      place.exists = true;
    }
    // Read access lets stale copies be listed and the folder synced; a folder without it is
    // still written in.
    const int readable = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable >= 0) {
      ::close(folder);
      place.folder = readable;
    } else {
      place.folder = folder;
    }
    return kOk;
  }
}

bool WritableBy(const struct stat& info) {
  if ((info.st_mode & S_IWUSR) == 0) return false;  // refused even where root could write
  const uid_t user = ::geteuid();
  if (user == 0 || info.st_uid == user) return true;
  bool inGroup = info.st_gid == ::getegid();
  gid_t groups[256];
  const int count = ::getgroups(256, groups);
  for (int i = 0; i < count && !inGroup; ++i) inGroup = groups[i] == info.st_gid;
  return (info.st_mode & (inGroup ? S_IWGRP : S_IWOTH)) != 0;
}

int OpenInPlace(const WritePlace& place, int flags) {
  const int fd = ::openat(place.folder, place.name.c_str(),
                          flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, kNewFileMode);
  // A name that became a link since it was looked at is not followed.
  if (fd < 0 && errno == ELOOP) errno = EACCES;
  return fd;
}

int OpenFolderToWrite(const std::string& hostPath, bool& planted) {
  std::string path = hostPath;
  while (path.size() > 1 && path.ends_with('/')) path.pop_back();
  planted = false;
  if (path == "/") return ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  WritePlace place;
  const int status = OpenWritePlace(path, place);
  planted = place.planted;
  if (status != kOk) {
    errno = planted ? EACCES : status == kFileNotFound || status == kPathNotFound ? ENOENT : EACCES;
    return -1;
  }
  int folder = -1;
  if (place.exists && S_ISDIR(place.old.st_mode)) {
    folder =
        ::openat(place.folder, place.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // A folder that may be written but not listed is still written in.
    if (folder < 0 && errno == EACCES) {
      folder =
          ::openat(place.folder, place.name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
  } else {
    errno = place.exists ? ENOTDIR : ENOENT;
  }
  const int error = errno;
  ::close(place.folder);
  errno = error;
  return folder;
}

bool MayFollowLinksOf(const std::string& hostPath) {
  WritePlace place;
  const int status = OpenWritePlace(hostPath, place);
  if (place.folder >= 0) ::close(place.folder);
  return status == kOk || !place.planted;
}

}  // namespace platform
