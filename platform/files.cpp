/*
 * Turns DOS names into open descriptors and moves bytes through them, answering DOS codes while
 * the File keeps the errno behind the first failure. OpenFile sends a name to the printer spool,
 * to a discarding device or to a host file, and the mode decides whether writes go straight to the
 * descriptor or gather in heldBytes. Held bytes reach the disk only in CloseFile, so a write that
 * answered kOk can still fail there and the close must be checked. TakeLock and ReleaseLock stand
 * apart: they pass a bare descriptor and errno instead of a File.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/devices.h"
#include "platform/disk_steps.h"
#include "platform/dos_names.h"
#include "platform/file_opening.h"
#include "platform/places.h"
#include "platform/replacing_writes.h"

namespace platform {
namespace {

// Keeps the errno of the first step that failed, and answers the DOS code.
int Failed(File& file, int dosError, int error = errno) {
  // The default `error` is read from errno at the call, so a caller that makes another system call
  // in between has to save errno and pass it.
  if (file.systemError == 0) file.systemError = error;
  return dosError;
}

int OpenHost(File& file, const std::string& hostPath, OpenMode mode) {
  if (mode == OpenMode::kCreate) return OpenForReplacing(file, hostPath);
  if (mode == OpenMode::kRead) {
    const int fd = OpenWithoutWaiting(hostPath, O_RDONLY);
    if (fd < 0) {
      const int error = errno;
      return Failed(file, OpenError(error, hostPath), error);
    }
    return Settle(file, fd, mode);
  }
  WritePlace place;
  // A refusal here leaves systemError at 0, so SystemError later goes by the DOS code alone.
  if (const int found = OpenWritePlace(hostPath, place); found != kOk) return found;
  // Only kAppend and kReadWrite get this far, and neither creates a missing file.
  const int fd = OpenInPlace(place, mode == OpenMode::kAppend ? O_WRONLY | O_APPEND : O_RDWR);
  // Taken before the close below, which may set errno itself.
  const int error = errno;
  ::close(place.folder);
  if (fd < 0) return Failed(file, OpenError(error, hostPath), error);
  const int status = Settle(file, fd, mode);
  if (status == kOk && mode == OpenMode::kAppend) HoldAppends(file);
  return status;
}

int OpenPrinter(File& file, OpenMode mode) {
  if (mode == OpenMode::kRead) {
    file.discard = true;
    return kOk;
  }
  const std::string spool = PrinterSpoolPath();
  if (spool.empty()) return kPathNotFound;
  // A spool whose path begins with the program's directory needs no folder made. For one
  // elsewhere, the folders up to the last slash are: /a/b/x.PRN makes /a/b.
  if (spool.compare(0, ProgramDirectory().size(), ProgramDirectory()) != 0) {
    MakeDirectories(spool.substr(0, spool.rfind('/')));
  }
  WritePlace place;
  if (const int found = OpenWritePlace(spool, place); found != kOk) return found;
  // Every mode but kRead comes here, so even kCreate adds to the spool rather than emptying it.
  const int fd = OpenInPlace(place, O_WRONLY | O_APPEND | O_CREAT);
  const int error = errno;
  ::close(place.folder);
  if (fd < 0) return Failed(file, OpenError(error, spool), error);
  const int status = Settle(file, fd, OpenMode::kAppend);
  if (status == kOk) HoldAppends(file);
  return status;
}

// A failed write is noted, so that a replacing copy is thrown away when it is closed.
int WriteAll(File& file, const char* data, std::size_t count) {
  while (count > 0) {
    // A write may take fewer bytes than asked: if 4 of 10 go, the next turn asks for 6 from data +
    // 4. After a failure the earlier part stays written, and undoing it is the caller's work.
    const ssize_t put = DiskWrite(file.fd, data, count);
    if (put < 0) {
      if (errno == EINTR) continue;
      file.writeFailed = true;
      // EBADF also comes from a descriptor opened without write access, such as a kRead file, so
      // it counts as a refusal and not a disk fault.
      return Failed(file, errno == EBADF ? kAccessDenied : kWriteFault);
    }
    data += put;
    count -= static_cast<std::size_t>(put);
  }
  return kOk;
}

// Other appenders of this program wait while one writes; one that holds the lock for long is
// not waited for without end.
bool LockForAppending(int fd) {
  // 200 tries with 10 ms between them give up after about two seconds.
  constexpr int kTries = 200;
  constexpr useconds_t kPauseMicroseconds = 10000;
  for (int i = 0; i < kTries; ++i) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    // EWOULDBLOCK means another holder, worth another try; an error other than these two would not
    // pass by waiting.
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    ::usleep(kPauseMicroseconds);
  }
  return false;
}

// The held lines in one write at the end of the file, under the lock; a failed one is cut
// back to the length it found, which only its own bytes passed.
int FinishAppend(File& file) {
  if (file.heldBytes.empty()) return kOk;
  if (!LockForAppending(file.fd)) return kAccessDenied;
  // Measured only under the lock: an earlier length could miss lines another appender added, and
  // cutting back would remove them. With 9 bytes before and 12 of 18 written, the file stands at
  // 21 and is cut to 9 again.
  struct stat before;
  int status = ::fstat(file.fd, &before) == 0 ? kOk : Failed(file, kWriteFault);
  if (status == kOk) status = WriteAll(file, file.heldBytes.data(), file.heldBytes.size());
  if (status != kOk && ::ftruncate(file.fd, before.st_size) != 0) {
    status = Failed(file, kWriteFault);
  }
  ::flock(file.fd, LOCK_UN);
  return status;
}

// A file that cannot be replaced is written in place only into room reserved for the whole of
// it first, so a full disk is found before a byte of it changes.
int FinishInPlace(File& file) {
  const std::string& bytes = file.heldBytes;
  if (DiskReserve(file.fd, bytes.size()) != 0 || ::lseek(file.fd, 0, SEEK_SET) != 0) {
    return Failed(file, kWriteFault);
  }
  int status = WriteAll(file, bytes.data(), bytes.size());
  // Cut only after the new bytes are in: 27 bytes written over 40 leave 13 old ones at the tail,
  // which this drops.
  if (status == kOk && ::ftruncate(file.fd, static_cast<off_t>(bytes.size())) != 0) {
    status = Failed(file, kWriteFault);
  }
  if (status == kOk && DiskSync(file.fd) != 0) status = Failed(file, kWriteFault);
  return status;
}

}  // namespace

int OpenFile(File& file, std::string_view dosName, OpenMode mode) {
  // An open File is closed first, so its held bytes are written and its descriptor is not leaked.
  // The answer of that close is dropped; a caller who needs it calls CloseFile itself.
  if (IsOpen(file)) CloseFile(file);
  // Clears what an earlier use left, systemError above all. After a failed open the File keeps its
  // new systemError for SystemError to read.
  file = File{};
  switch (DeviceNamed(dosName)) {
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

int CloseFile(File& file, std::error_code* why) {
  if (!IsOpen(file)) {
    // A File whose open failed may still hold that errno, and `why` then gives it instead of
    // EBADF.
    if (why != nullptr) *why = SystemError(file, kInvalidHandle);
    return kInvalidHandle;
  }
  int status = kOk;
  if (file.held == File::Held::kAppend) status = FinishAppend(file);
  if (file.held == File::Held::kInPlace) status = FinishInPlace(file);
  if (!file.replacement.empty()) {
    // FinishReplacement is told how the writes went and takes the place of the plain close below.
    status = FinishReplacement(file, status);
  } else if (file.fd >= 0 && ::close(file.fd) != 0 && errno != EINTR) {
    status = Failed(file, kWriteFault);
  }
  // Must come before the reset, which wipes systemError. The reset happens on failure too, so a
  // second CloseFile answers kInvalidHandle.
  if (why != nullptr) *why = status == kOk ? std::error_code() : SystemError(file, status);
  file = File{};
  return status;
}

void MappedBytes::Release() {
  // Unmapping needs the page-aligned start and full length, not data_ and size_, which may begin
  // inside the first page.
  if (map_ != nullptr) ::munmap(map_, mapSize_);
  map_ = nullptr;
  data_ = nullptr;
  size_ = mapSize_ = 0;
}

int MapBytes(const File& file, std::uint64_t at, std::size_t count, MappedBytes& bytes) {
  // Released first, so after any failure `bytes` is empty and not still showing the earlier
  // mapping. A mapping made here outlives the closing of `file`.
  bytes.Release();
  if (!IsOpen(file) || file.fd < 0) return kInvalidHandle;
  struct stat info;
  if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return kAccessDenied;
  const auto size = static_cast<std::uint64_t>(info.st_size);
  // Compared by subtraction, as at + count could overflow. With size 100 and at 90, a count of 20
  // exceeds the 10 left and is refused.
  if (at > size || count > size - at) return kReadFault;
  // mmap refuses a length of zero, so an empty range answers kOk with no mapping.
  if (count == 0) return kOk;
  const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  // mmap takes only offsets on a page boundary. With 4096-byte pages, at 5000 and count 100 give
  // from 4096, a mapSize of 1004, and data_ 904 bytes into the map.
  const std::uint64_t from = at - at % page;
  const auto mapSize = static_cast<std::size_t>(at - from + count);
  void* const map =
      ::mmap(nullptr, mapSize, PROT_READ, MAP_PRIVATE, file.fd, static_cast<off_t>(from));
  if (map == MAP_FAILED) return kReadFault;
  bytes.map_ = map;
  bytes.mapSize_ = mapSize;
  bytes.data_ = static_cast<const std::uint8_t*>(map) + (at - from);
  bytes.size_ = count;
  return kOk;
}

void AbandonFile(File& file) {
  // The held bytes are dropped before CloseFile, which would otherwise write them to the file.
  file.held = File::Held::kNone;
  file.heldBytes.clear();
  file.writeFailed = true;
  CloseFile(file);
}

std::error_code SystemError(const File& file, int dosError) {
  int error = file.systemError;
  // A recorded errno wins whatever `dosError` is; the table serves only refusals that recorded
  // none.
  if (error == 0) {
    switch (dosError) {
      case kOk:
        return {};
      case kFileNotFound:
      case kPathNotFound:
        error = ENOENT;
        break;
      case kTooManyOpenFiles:
        error = EMFILE;
        break;
      case kAccessDenied:
        error = EACCES;
        break;
      case kInvalidHandle:
        error = EBADF;
        break;
      default:
        error = EIO;
    }
  }
  return {error, std::generic_category()};
}

int FileSize(File& file, std::uint32_t& size) {
  size = 0;
  if (!IsOpen(file)) return kInvalidHandle;
  if (file.discard) return kOk;
  struct stat info;
  if (::fstat(file.fd, &info) != 0) return kAccessDenied;
  // Held bytes count as written.
  off_t bytes = info.st_size;
  // An append adds to what is on disk: 19 bytes there and 11 held make 30. Bytes held for writing
  // in place will replace the whole content, so they alone are the size.
  if (file.held == File::Held::kAppend) bytes += static_cast<off_t>(file.heldBytes.size());
  if (file.held == File::Held::kInPlace) bytes = static_cast<off_t>(file.heldBytes.size());
  constexpr off_t kLargest = 0xFFFFFFFF;
  // The answer has 32 bits, so a larger file reports 4294967295 rather than a wrapped, small
  // number.
  size = static_cast<std::uint32_t>(bytes > kLargest ? kLargest : bytes);
  return kOk;
}

int ReadBytes(File& file, void* data, std::size_t count, std::size_t& got) {
  got = 0;
  if (!IsOpen(file)) return kInvalidHandle;
  char* out = static_cast<char*>(data);
  const std::size_t buffered = std::min(count, file.end - file.begin);
  // Bytes the buffer already holds lie before the descriptor's position, so they are handed out
  // first to keep the file's order.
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
      return Failed(file, errno == EBADF ? kAccessDenied : kReadFault);
    }
    // The end is learned only from a read that gives nothing. Asking 900 of an 834-byte file gets
    // 834 and sets physicalEnd; asking exactly 834 does not.
    if (n == 0) {
      file.physicalEnd = true;
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  return kOk;
}

int ReadBytesAt(const File& file, std::uint64_t at, void* data, std::size_t count,
                std::size_t& got) {
  got = 0;
  if (!IsOpen(file)) return kInvalidHandle;
  if (file.discard) return kOk;
  char* out = static_cast<char*>(data);
  while (got < count) {
    // pread leaves the descriptor's position and the read buffer alone. As `file` is const, a
    // failure here records no errno in it.
    const ssize_t n = ::pread(file.fd, out + got, count - got, static_cast<off_t>(at + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == EBADF ? kAccessDenied : kReadFault;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return kOk;
}

int StampOf(const File& file, FileStamp& stamp) {
  stamp = {};
  if (!IsOpen(file)) return kInvalidHandle;
  if (file.discard) return kOk;
  struct stat info;
  if (::fstat(file.fd, &info) != 0) return kAccessDenied;
  // The size on disk: held bytes are not counted, unlike in FileSize.
  stamp.size = static_cast<std::uint64_t>(info.st_size);
  stamp.changed = static_cast<std::int64_t>(info.st_mtim.tv_sec);
  return kOk;
}

int StampOfFile(std::string_view dosName, FileStamp& stamp) {
  stamp = {};
  // Device names are settled before any path is looked at, as in OpenFile.
  if (DeviceNamed(dosName) != Device::kNone) return kAccessDenied;
  struct stat info;
  // A name that stands as given is stamped in one look.
  if (::stat(GivenPath(dosName).c_str(), &info) != 0 &&
      ::stat(HostPath(dosName).c_str(), &info) != 0) {
    return kFileNotFound;
  }
  if (!S_ISREG(info.st_mode)) return kAccessDenied;
  stamp.size = static_cast<std::uint64_t>(info.st_size);
  stamp.changed = static_cast<std::int64_t>(info.st_mtim.tv_sec);
  return kOk;
}

int WriteBytes(File& file, const void* data, std::size_t count) {
  if (!IsOpen(file)) return kInvalidHandle;
  if (file.discard) return kOk;
  if (file.held != File::Held::kNone) {
    // kOk here means only that the bytes are in memory; disk errors show at CloseFile.
    file.heldBytes.append(static_cast<const char*>(data), count);
    return kOk;
  }
  // Bytes read ahead into the buffer are given back, so writing goes where reading stopped.
  if (file.begin < file.end) {
    // With begin 10 and end 50, the descriptor is 40 bytes past what the caller has taken, so it
    // moves back 40.
    if (::lseek(file.fd, -static_cast<off_t>(file.end - file.begin), SEEK_CUR) < 0) {
      return Failed(file, kWriteFault);
    }
    file.begin = file.end = 0;
  }
  return WriteAll(file, static_cast<const char*>(data), count);
}

std::string OpenFailureReason(std::string_view dosName, int dosError) {
  const std::string host = HostPath(dosName);
  const int fd = OpenWithoutWaiting(host, O_RDONLY);
  if (fd < 0) return std::strerror(errno);
  struct stat info;
  // A directory or a FIFO can open here without error, so the type has to be asked for. The errno
  // is kept past the close.
  const int statError = ::fstat(fd, &info) != 0 ? errno : 0;
  ::close(fd);
  if (statError != 0) return std::strerror(statError);
  if (S_ISDIR(info.st_mode)) return "not a regular file (a directory)";
  if (S_ISFIFO(info.st_mode)) return "not a regular file (a FIFO)";
  if (S_ISSOCK(info.st_mode)) return "not a regular file (a socket)";
  if (!S_ISREG(info.st_mode)) return "not a regular file (a device)";
  return "DOS error " + std::to_string(dosError);
}

std::string ReadFailure(std::string_view dosName) {
  const std::string host = HostPath(dosName);
  // O_NONBLOCK keeps a FIFO without a writer from holding the open.
  const int fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return host + ": " + std::strerror(errno);
  struct stat info;
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  return regular ? std::string() : host + ": not a regular file";
}

int TakeLock(const std::string& hostPath) {
  WritePlace place;
  if (OpenWritePlace(hostPath, place) != kOk) {
    // A refusal that set no errno would leave the caller with -1 and no reason.
    if (errno == 0) errno = EACCES;
    return -1;
  }
  const int fd = OpenInPlace(place, O_RDWR | O_CREAT);
  const int error = errno;
  ::close(place.folder);
  if (fd < 0) {
    errno = error;
    return -1;
  }
  // Made blocking again, as the lock is waited for.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = EACCES;
    return -1;
  }
  // A signal only restarts the wait; after another error the descriptor is closed and errno put
  // back for the caller.
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      const int failed = errno;
      ::close(fd);
      errno = failed;
      return -1;
    }
  }
  return fd;
}

void ReleaseLock(int lock) {
  // Closing the descriptor is what gives up the flock. The -1 of a failed TakeLock is accepted and
  // ignored.
  if (lock >= 0) ::close(lock);
}

bool CanOpenToRead(std::string_view dosName) {
  File file;
  // A device name answers true, since NUL and the printer open for reading as empty.
  if (OpenFile(file, dosName, OpenMode::kRead) != kOk) return false;
  CloseFile(file);
  return true;
}

}  // namespace platform
