// Files with their DOS meaning on POSIX: opened by DOS names (dos_names.h), devices among them
// (devices.h), the read-only attribute kept, read in bytes or in text lines (text_lines.h).
// Every operation answers with a DOS error code instead of aborting.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/dos_errors.h"

namespace platform {

enum class OpenMode : std::uint8_t {
  kRead,       // existing file, read only
  kReadWrite,  // existing file, read and write (fails on a read-only file)
  kCreate,     // create, or empty an existing file; write only
  kAppend,     // existing file, writing at its end
};

// An open file. Reading is buffered; text lines end at CR, CR LF or LF, and character 26
// ends the text.
struct File {
  int fd = -1;
  bool discard = false;  // NUL, or the printer opened for reading: nothing in, nothing kept
  std::string buffer;    // read buffer; bytes begin..end are read from the file but not taken
  std::size_t begin = 0;
  std::size_t end = 0;
  bool physicalEnd = false;
  bool textEnd = false;  // character 26 is next
  int readError = kOk;   // the first failed read, reported by the next ReadTextLine
  bool writeFailed = false;
  // Appending to a regular file, or writing in place one that cannot be replaced: the bytes
  // are held, and CloseFile writes them at once.
  enum class Held : std::uint8_t { kNone, kAppend, kInPlace };
  Held held = Held::kNone;
  std::string heldBytes;
  // Creating: the copy being written, renamed over `replaced` at close, both names in the
  // folder open as `folder`.
  int folder = -1;
  std::string replacement;
  std::string replaced;
  int systemError = 0;  // errno of the first step that failed, for the system's own words
};

// Opening never waits: anything but a regular file (a FIFO, a device) is refused for reading.
// Creating replaces a regular file whole at CloseFile, or leaves it as it was when a write
// failed. Appending writes at CloseFile in one write, holding a lock on the file that other
// appenders wait for; one that fails is cut back to where it began, so other writers' lines
// stay. Writing works inside the file's folder by descriptor, so that no name changed meanwhile
// redirects it, and a symbolic link that another user planted in a sticky folder anyone may
// write is not followed for writing (as the kernel's protected_symlinks has it): access denied.
int OpenFile(File& file, std::string_view dosName, OpenMode mode);
// For a created file: kOk only when every byte reached the disk and replaced the old file.
// `why`, when given, gets the system's error of the first step that failed (SystemError).
int CloseFile(File& file, std::error_code* why = nullptr);
// For a created file: closes it, leaving the file it would replace as it was.
void AbandonFile(File& file);
// Size in bytes of an open file.
int FileSize(File& file, std::uint32_t& size);
// Reads up to `count` bytes; `got` tells how many came.
int ReadBytes(File& file, void* data, std::size_t count, std::size_t& got);
// Reads up to `count` bytes from byte `at` of a regular file, whatever was read before; `got`
// tells how many came (fewer at its end). Several threads may read one file so at once.
int ReadBytesAt(const File& file, std::uint64_t at, void* data, std::size_t count,
                std::size_t& got);

// Bytes of a regular file mapped to be read, for as long as the value lives: no copy is made,
// and only the pages looked at are read. The file must not be cut short meanwhile (files here
// are replaced whole, never cut).
class MappedBytes {
 public:
  MappedBytes() = default;
  MappedBytes(const MappedBytes&) = delete;
  MappedBytes& operator=(const MappedBytes&) = delete;
  ~MappedBytes() { Release(); }
  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  void Release();

 private:
  friend int MapBytes(const File& file, std::uint64_t at, std::size_t count, MappedBytes& bytes);
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  void* map_ = nullptr;
  std::size_t mapSize_ = 0;
};
// Maps `count` bytes from byte `at` of a regular file, all of which it holds.
int MapBytes(const File& file, std::uint64_t at, std::size_t count, MappedBytes& bytes);

// What tells one version of a file from another without reading it: its size and the time of
// its last change.
struct FileStamp {
  std::uint64_t size = 0;
  // Seconds since the epoch: what copies, installs and archives keep of it.
  std::int64_t changed = 0;
  bool operator==(const FileStamp&) const = default;
};
int StampOf(const File& file, FileStamp& stamp);
// The stamp of the regular file of that name, without opening it; a device has none.
int StampOfFile(std::string_view dosName, FileStamp& stamp);
int WriteBytes(File& file, const void* data, std::size_t count);
// The system's error behind a DOS code that an open, read, write or close of `file` answered:
// the errno of the step that failed ("No space left on device", "Read-only file system"), or
// for a refusal of the layer's own the nearest errno (access denied: EACCES).
std::error_code SystemError(const File& file, int dosError);

// Why the file does not open for reading now, in the system's words ("No such file or
// directory", "Permission denied", "not a regular file (a FIFO)"); for a file that opens now,
// the DOS error code an earlier open answered with.
std::string OpenFailureReason(std::string_view dosName, int dosError);

// Whether every symbolic link on `hostPath` may be followed to write: none planted by another
// user in a sticky folder anyone may write, unless that user owns the folder.
bool MayFollowLinksOf(const std::string& hostPath);

// Opens the folder `hostPath` names, to write in it by descriptor, reached as the writes above
// reach theirs: -1 with errno, EACCES with `planted` for a link another user made in a shared
// folder.
int OpenFolderToWrite(const std::string& hostPath, bool& planted);

// Takes an exclusive lock on the lock file at `hostPath`, made when missing and never written,
// waiting while another process holds it: the lock to release, or -1 with errno. A lock file
// beside a file that is read, changed and replaced keeps a second writer from starting on the
// old version.
int TakeLock(const std::string& hostPath);
void ReleaseLock(int lock);

// Whether the file opens now for reading.
bool CanOpenToRead(std::string_view dosName);
// Why the file does not open for reading now, in the system's words ("No such file or
// directory", or that it is not a regular file), after its host path and a colon; empty when
// it opens.
std::string ReadFailure(std::string_view dosName);

}  // namespace platform
