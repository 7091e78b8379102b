// Files with their DOS meaning on POSIX: drive letters, backslashes, names matched without
// regard to case, the read-only attribute, the printer device. Every operation answers with a
// DOS error code instead of aborting.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// DOS error codes the operations answer with.
inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kWriteFault = 29;
inline constexpr int kReadFault = 30;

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
  off_t appendedFrom = -1;  // appending: the length before, to cut back to after a failed write
  std::string replacement;  // creating: the copy being written, renamed over `replaced` at close
  std::string replaced;
};

// The host path a DOS name stands for (case-insensitive lookup of each existing component).
std::string HostPath(std::string_view dosName);

// Opening never waits: anything but a regular file (a FIFO, a device) is refused for reading.
// Creating replaces a regular file whole at CloseFile, or leaves it as it was when a write
// failed; appending that fails part-way is cut back to the length before it.
int OpenFile(File& file, std::string_view dosName, OpenMode mode);
// For a created file: kOk only when every byte reached the disk and replaced the old file.
int CloseFile(File& file);
// Size in bytes of an open file.
int FileSize(File& file, std::uint32_t& size);
// Reads up to `count` bytes; `got` tells how many came.
int ReadBytes(File& file, void* data, std::size_t count, std::size_t& got);
int WriteBytes(File& file, const void* data, std::size_t count);
// Writes `line` followed by CR LF.
int WriteTextLine(File& file, std::string_view line);
// True when no more text can be read: physical end, or character 26 next.
bool AtEndOfText(File& file);
// Reads one text line into out (at most 255 characters kept; the rest of a longer line is
// passed over). Pre: !AtEndOfText(file).
int ReadTextLine(File& file, char* out, std::uint8_t& length);
// Why the file does not open for reading now, in the system's words ("No such file or
// directory", "Permission denied", "not a regular file (a FIFO)"); for a file that opens now,
// the DOS error code an earlier open answered with.
std::string OpenFailureReason(std::string_view dosName, int dosError);

// From now on, writes fail as on a full disk once `bytes` more have been written; for tests.
void LimitWrites(std::size_t bytes);
void UnlimitWrites();

// Whether the file opens now for reading.
bool CanOpenToRead(std::string_view dosName);
// Why the file does not open for reading now, in the system's words ("No such file or
// directory", or that it is not a regular file), after its host path and a colon; empty when
// it opens.
std::string ReadFailure(std::string_view dosName);

// Standard output and standard error of the process, by their file descriptors.
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;
// Writes all of bytes to one of them; empty when done, else why not in the system's words
// ("No space left on device"), or kReaderGone when the reader of a pipe has gone.
std::string WriteStandardStream(int stream, std::string_view bytes);
inline constexpr std::string_view kReaderGone = "Broken pipe";
// A reader of the standard output that goes away makes writes fail with kReaderGone instead
// of ending the process, so a tool can end with its own code.
void IgnoreBrokenPipe();

// The printer spool beside the program at `executablePath`: that path with ".PRN" in place of
// a four-character extension, or appended when its file name has none.
std::string PrinterSpoolNameFor(std::string executablePath);
// The printer spool: beside the program, or, for an installed program or one whose directory
// the user may not write, the same name in the user's state directory.
std::string PrinterSpoolPath();

}  // namespace platform
