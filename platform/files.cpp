#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/ascii.h"
#include "platform/places.h"
#include "platform/platform.h"

namespace platform {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::size_t kLineCapacity = 255;
constexpr char kEndOfText = 26;
constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;

struct FilesState {
  std::optional<std::size_t> writesLeft;  // set by LimitWrites
};
FilesState gFiles;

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

enum class Device : std::uint8_t { kNone, kPrinter, kNull };

// Devices are known by the base name of the last component, with or without an extension.
Device DeviceOf(std::string_view dosName) {
  if (dosName.empty() || IsSeparator(dosName.back())) return Device::kNone;
  std::size_t start = dosName.size();
  while (start > 0 && !IsSeparator(dosName[start - 1]) && dosName[start - 1] != ':') --start;
  std::string_view base = dosName.substr(start);
  base = base.substr(0, base.find('.'));
  if (SameIgnoringCase(base, "PRN") || SameIgnoringCase(base, "LPT1")) return Device::kPrinter;
  if (SameIgnoringCase(base, "NUL")) return Device::kNull;
  return Device::kNone;
}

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

// What a file may be for the mode: a directory is never opened as a file, nor is anything but
// a regular file (a FIFO, a device, a socket) read, which could block or never end; with write
// access a file whose owner-write bit is clear is refused even where the host would allow it
// (as it does for root).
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

// Opens without waiting, so that a FIFO or a device cannot hold the program in the open.
int OpenWithoutWaiting(const std::string& path, int flags, mode_t newFileMode = 0) {
  return ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, newFileMode);
}

// Checks what was opened, then lets its reads and writes wait again; the file is closed when
// the check fails.
int Settle(File& file, int fd, OpenMode mode) {
  const int status = CheckOpened(fd, mode);
  if (status != kOk || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return status != kOk ? status : kAccessDenied;
  }
  file.fd = fd;
  return kOk;
}

constexpr mode_t kNewFileMode = 0666;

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

// Create mode. A regular file is replaced whole or not at all: the lines go to a copy beside it
// that CloseFile renames over it once they are all on the disk. Where no copy can be made, and
// for a file with other names (hard links) that a rename would part from it, the file is
// emptied and written in place; a device is written as it is.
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

// Appending notes the length before, so that an append that fails part-way can be cut back.
void NoteAppendStart(File& file) {
  struct stat info;
  if (::fstat(file.fd, &info) == 0 && S_ISREG(info.st_mode)) file.appendedFrom = info.st_size;
}

int OpenHost(File& file, const std::string& hostPath, OpenMode mode) {
  if (mode == OpenMode::kCreate) return OpenForReplacing(file, hostPath);
  int flags = O_RDONLY;
  if (mode == OpenMode::kReadWrite) flags = O_RDWR;
  if (mode == OpenMode::kAppend) flags = O_WRONLY | O_APPEND;
  const int fd = OpenWithoutWaiting(hostPath, flags);
  if (fd < 0) return OpenError(errno, hostPath);
  const int status = Settle(file, fd, mode);
  if (status == kOk && mode == OpenMode::kAppend) NoteAppendStart(file);
  return status;
}

int OpenPrinter(File& file, OpenMode mode) {
  if (mode == OpenMode::kRead) {
    file.discard = true;
    return kOk;
  }
  const std::string spool = PrinterSpoolPath();
  if (spool.empty()) return kPathNotFound;
  if (spool.compare(0, ProgramDirectory().size(), ProgramDirectory()) != 0) {
    MakeDirectories(spool.substr(0, spool.rfind('/')));
  }
  const int fd = OpenWithoutWaiting(spool, O_WRONLY | O_APPEND | O_CREAT, kNewFileMode);
  if (fd < 0) return OpenError(errno, spool);
  const int status = Settle(file, fd, OpenMode::kAppend);
  if (status == kOk) NoteAppendStart(file);
  return status;
}

bool IsOpen(const File& file) {
  return file.fd >= 0 || file.discard;
}

// Makes bytes available in the buffer; false at the physical end or on a read error.
bool Refill(File& file) {
  file.begin = 0;
  file.end = 0;
  if (file.physicalEnd) return false;
  if (file.discard || file.fd < 0) {
    file.physicalEnd = true;
    return false;
  }
  if (file.buffer.size() != kBufferSize) file.buffer.resize(kBufferSize);
  ssize_t got;
  do {
    got = ::read(file.fd, file.buffer.data(), kBufferSize);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    if (got < 0 && file.readError == kOk)
      file.readError = errno == EBADF ? kAccessDenied : kReadFault;
    file.physicalEnd = true;
    return false;
  }
  file.end = static_cast<std::size_t>(got);
  return true;
}

bool EndsLine(char c) {
  return c == kCarriageReturn || c == kLineFeed || c == kEndOfText;
}

// Sixteen bytes at a time; GCC and Clang give plain vector instructions for these.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Halves16 = std::uint64_t __attribute__((vector_size(16)));
constexpr std::uint64_t kHighs = 0x8080808080808080ull;

// The first CR, LF or character 26 in [p, end), or end. Bytes up to 26 are picked out sixteen
// at a time, and the few that are not line stops (a tab, say) looked at one by one.
const char* FindLineStop(const char* p, const char* end) {
  while (end - p >= 16) {
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    const Halves16 low = reinterpret_cast<Halves16>(v <= kEndOfText);
    if ((low[0] | low[1]) == 0) {
      p += 16;
      continue;
    }
    for (int h = 0; h < 2; ++h) {
      for (std::uint64_t bits = low[h] & kHighs; bits != 0; bits &= bits - 1) {
        const char* at = p + 8 * h + std::countr_zero(bits) / 8;
        if (EndsLine(*at)) return at;
      }
    }
    p += 16;
  }
  while (p < end && !EndsLine(*p)) ++p;
  return p;
}

// Passes over the line end at stop, where FindLineStop stopped short of the buffer's end: CR,
// CR LF or LF, or character 26, which ends the text and stays.
void PassLineEnd(File& file, const char* stop) {
  const char c = *stop;
  file.begin = static_cast<std::size_t>(stop - file.buffer.data());
  if (c == kEndOfText) {
    file.textEnd = true;
    return;
  }
  ++file.begin;
  if (c == kCarriageReturn && (file.begin < file.end || Refill(file)) &&
      file.buffer[file.begin] == kLineFeed) {
    ++file.begin;
  }
}

int ReadError(File& file) {
  const int status = file.readError;
  file.readError = kOk;
  return status;
}

// A write as the host makes it, or as a disk that fills after the bytes LimitWrites allows.
ssize_t HostWrite(int fd, const char* data, std::size_t count) {
  if (!gFiles.writesLeft) return ::write(fd, data, count);
  if (*gFiles.writesLeft == 0) {
    errno = ENOSPC;
    return -1;
  }
  const ssize_t put = ::write(fd, data, std::min(count, *gFiles.writesLeft));
  if (put > 0) *gFiles.writesLeft -= static_cast<std::size_t>(put);
  return put;
}

// A failed write leaves nothing of itself behind: an append is cut back to where it began, and
// a replacing copy is thrown away when it is closed.
int WriteAll(File& file, const char* data, std::size_t count) {
  while (count > 0) {
    const ssize_t put = HostWrite(file.fd, data, count);
    if (put < 0) {
      if (errno == EINTR) continue;
      const int status = errno == EBADF ? kAccessDenied : kWriteFault;
      file.writeFailed = true;
      if (file.appendedFrom >= 0 && ::ftruncate(file.fd, file.appendedFrom) == 0) {
        file.appendedFrom = -1;
      }
      return status;
    }
    data += put;
    count -= static_cast<std::size_t>(put);
  }
  return kOk;
}

// Puts a written replacing copy in place of the file it replaces, on the disk before the old
// one goes; a copy that is not whole is removed and the old file stays as it was.
int FinishReplacement(File& file, int status) {
  bool whole = status == kOk && !file.writeFailed && ::fsync(file.fd) == 0;
  whole = ::close(file.fd) == 0 && whole;
  file.fd = -1;
  if (whole && ::rename(file.replacement.c_str(), file.replaced.c_str()) == 0) {
    // The rename itself reaches the disk with its directory.
    const std::size_t slash = file.replaced.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : file.replaced.substr(0, slash + 1);
    if (const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
      ::fsync(dirFd);
      ::close(dirFd);
    }
    return kOk;
  }
  ::unlink(file.replacement.c_str());
  return kWriteFault;
}

}  // namespace

std::string HostPath(std::string_view dosName) {
  bool absolute = false;
  if (dosName.size() >= 2 && dosName[1] == ':' &&
      ((dosName[0] >= 'A' && dosName[0] <= 'Z') || (dosName[0] >= 'a' && dosName[0] <= 'z'))) {
    dosName.remove_prefix(2);
    absolute = true;
  } else if (!dosName.empty() && IsSeparator(dosName.front())) {
    absolute = true;
  }
  const std::vector<std::string_view> parts = Components(dosName);
  // A path that stands as given has every component as given: one look settles it.
  std::string path = absolute ? "/" : "";
  for (const std::string_view part : parts) path = Join(path, part);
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

int OpenFile(File& file, std::string_view dosName, OpenMode mode) {
  if (IsOpen(file)) CloseFile(file);
  file = File{};
  switch (DeviceOf(dosName)) {
    case Device::kPrinter:
      return OpenPrinter(file, mode);
    case Device::kNull:
      file.discard = true;
      return kOk;
    case Device::kNone:
      break;
  }
  return OpenHost(file, HostPath(dosName), mode);
}

int CloseFile(File& file) {
  if (!IsOpen(file)) return kInvalidHandle;
  int status = kOk;
  if (!file.replacement.empty()) {
    status = FinishReplacement(file, status);
  } else if (file.fd >= 0 && ::close(file.fd) != 0 && errno != EINTR) {
    status = kWriteFault;
  }
  file = File{};
  return status;
}

int FileSize(File& file, std::uint32_t& size) {
  size = 0;
  if (!IsOpen(file)) return kInvalidHandle;
  if (file.discard) return kOk;
  struct stat info;
  if (::fstat(file.fd, &info) != 0) return kAccessDenied;
  constexpr off_t kLargest = 0xFFFFFFFF;
  size = static_cast<std::uint32_t>(info.st_size > kLargest ? kLargest : info.st_size);
  return kOk;
}

int ReadBytes(File& file, void* data, std::size_t count, std::size_t& got) {
  got = 0;
  if (!IsOpen(file)) return kInvalidHandle;
  char* out = static_cast<char*>(data);
  const std::size_t buffered = std::min(count, file.end - file.begin);
  if (buffered > 0) {
    std::memcpy(out, file.buffer.data() + file.begin, buffered);
    file.begin += buffered;
    got = buffered;
  }
  if (file.discard) return kOk;
  while (got < count) {
    const ssize_t n = ::read(file.fd, out + got, count - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == EBADF ? kAccessDenied : kReadFault;
    }
    if (n == 0) {
      file.physicalEnd = true;
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  return kOk;
}

int WriteBytes(File& file, const void* data, std::size_t count) {
  if (!IsOpen(file)) return kInvalidHandle;
  if (file.discard) return kOk;
  // Bytes read ahead into the buffer are given back, so writing goes where reading stopped.
  if (file.begin < file.end) {
    if (::lseek(file.fd, -static_cast<off_t>(file.end - file.begin), SEEK_CUR) < 0) {
      return kWriteFault;
    }
    file.begin = file.end = 0;
  }
  return WriteAll(file, static_cast<const char*>(data), count);
}

int WriteTextLine(File& file, std::string_view line) {
  // One write per line where it fits, so a device gets each line whole.
  char joined[512];
  if (line.size() + 2 <= sizeof joined) {
    std::memcpy(joined, line.data(), line.size());
    joined[line.size()] = kCarriageReturn;
    joined[line.size() + 1] = kLineFeed;
    return WriteBytes(file, joined, line.size() + 2);
  }
  if (const int status = WriteBytes(file, line.data(), line.size()); status != kOk) return status;
  return WriteBytes(file, "\r\n", 2);
}

bool AtEndOfText(File& file) {
  if (file.textEnd) return true;
  if (file.begin == file.end && !Refill(file)) return true;
  file.textEnd = file.buffer[file.begin] == kEndOfText;
  return file.textEnd;
}

int ReadTextLine(File& file, char* out, std::uint8_t& length) {
  length = 0;
  if (!IsOpen(file)) return kInvalidHandle;
  std::size_t kept = 0;
  while (!file.textEnd) {
    if (file.begin == file.end && !Refill(file)) break;
    const char* start = file.buffer.data() + file.begin;
    const char* limit = file.buffer.data() + file.end;
    const char* stop = FindLineStop(start, limit);
    const std::size_t take = std::min(static_cast<std::size_t>(stop - start), kLineCapacity - kept);
    std::memcpy(out + kept, start, take);
    kept += take;
    file.begin += static_cast<std::size_t>(stop - start);
    if (stop == limit) continue;
    PassLineEnd(file, stop);
    break;
  }
  length = static_cast<std::uint8_t>(kept);
  return ReadError(file);
}

std::string OpenFailureReason(std::string_view dosName, int dosError) {
  const std::string host = HostPath(dosName);
  const int fd = OpenWithoutWaiting(host, O_RDONLY);
  if (fd < 0) return std::strerror(errno);
  struct stat info;
  const int statError = ::fstat(fd, &info) != 0 ? errno : 0;
  ::close(fd);
  if (statError != 0) return std::strerror(statError);
  if (S_ISDIR(info.st_mode)) return "not a regular file (a directory)";
  if (S_ISFIFO(info.st_mode)) return "not a regular file (a FIFO)";
  if (S_ISSOCK(info.st_mode)) return "not a regular file (a socket)";
  if (!S_ISREG(info.st_mode)) return "not a regular file (a device)";
  return "DOS error " + std::to_string(dosError);
}

void LimitWrites(std::size_t bytes) {
  gFiles.writesLeft = bytes;
}

void UnlimitWrites() {
  gFiles.writesLeft.reset();
}

std::string ReadFailure(std::string_view dosName) {
  const std::string host = HostPath(dosName);
  const int fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return host + ": " + std::strerror(errno);
  struct stat info;
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  return regular ? std::string() : host + ": not a regular file";
}

std::string WriteStandardStream(int stream, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(stream, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      if (errno == EPIPE) return std::string(kReaderGone);
      return std::strerror(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return {};
}

void IgnoreBrokenPipe() {
  std::signal(SIGPIPE, SIG_IGN);
}

bool CanOpenToRead(std::string_view dosName) {
  File file;
  if (OpenFile(file, dosName, OpenMode::kRead) != kOk) return false;
  CloseFile(file);
  return true;
}

// Named like the configuration file: ".PRN" replaces an extension of a dot and three
// characters, and is appended to a name without one ("prog.1.2" gives "prog.1.2.PRN"). Kept
// where the settings are, with the user's state in place of their configuration.
std::string PrinterSpoolNameFor(std::string path) {
  if (path.empty()) return path;
  const std::size_t n = path.size();
  const bool extension =
      n >= 4 && path[n - 4] == '.' && path.find_first_of("./\\", n - 3) == std::string::npos;
  if (extension) path.resize(n - 4);
  return path + ".PRN";
}

std::string PrinterSpoolPath() {
  const std::string beside = PrinterSpoolNameFor(ExecutablePath());
  return beside.empty() ? beside : OwnFilePath(beside, UserStateDirectory());
}

}  // namespace platform
