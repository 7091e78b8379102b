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
  int laterError = kOk;  // a failed read of BufferRestOfFile, due when the bytes before it are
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
// Reads the rest of the file into the read buffer in one go, so that the lines TakeTextLine
// gives stay in place until the file is closed; rest is then every byte not yet taken. A read
// error is kept for the line that runs into it, as ReadTextLine would meet it.
int BufferRestOfFile(File& file, std::string_view& rest);
// As ReadTextLine, but the line (at most 255 characters of it) is left where it stands in the
// read buffer. Pre: !AtEndOfText(file), and the rest of the file buffered by BufferRestOfFile.
int TakeTextLine(File& file, std::string_view& line);
// Why the file does not open for reading now, in the system's words ("No such file or
// directory", "Permission denied", "not a regular file (a FIFO)"); for a file that opens now,
// the DOS error code an earlier open answered with.
std::string OpenFailureReason(std::string_view dosName, int dosError);

// From now on, writes fail as on a full disk once `bytes` more have been written; for tests.
void LimitWrites(std::size_t bytes);
void UnlimitWrites();

// Size of an open regular file; kAccessDenied for anything else (a device, a pipe).
int RegularFileSize(File& file, std::uint64_t& size);
// A read-only view of part of an open regular file, in place of reading it.
struct FileView {
  const char* data = nullptr;  // the first byte asked for
  void* base = nullptr;
  std::size_t mapped = 0;
};
// The granule of views: a view begins at a multiple of it.
std::size_t ViewGranule();
// Maps [offset, offset + length) of an open regular file; offset is a multiple of
// ViewGranule(). Bytes past the file's end up to the end of its last granule read as zero.
int MapFilePart(File& file, std::uint64_t offset, std::size_t length, FileView& view);
void ReleaseFileView(FileView& view);
// Moves the reading position of a file opened for reading; what was buffered is dropped.
int SeekFile(File& file, std::uint64_t offset);
// Whether the file opens now for reading.
bool CanOpenToRead(std::string_view dosName);
// Why the file does not open for reading now, in the system's words ("No such file or
// directory", or that it is not a regular file), after its host path and a colon; empty when
// it opens.
std::string ReadFailure(std::string_view dosName);

// The printer spool beside the program at `executablePath`: that path with ".PRN" in place of
// a four-character extension, or appended when its file name has none.
std::string PrinterSpoolNameFor(std::string executablePath);
// The printer spool: beside the program, or, for an installed program or one whose directory
// the user may not write, the same name in the user's state directory.
std::string PrinterSpoolPath();

}  // namespace platform
