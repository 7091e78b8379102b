// Inside the file layer only: how a host file is opened and checked, shared by the plain opens
// and the replacing ones.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "platform/files.h"

namespace platform {

inline constexpr mode_t kNewFileMode = 0666;

inline bool IsOpen(const File& file) {
  return file.fd >= 0 || file.discard;
}

// The DOS code of a failed open(2) of `hostPath`.
int OpenError(int error, const std::string& hostPath);
// What a file may be for the mode: a directory is never opened as a file, nor is anything but
// a regular file (a FIFO, a device, a socket) read, which could block or never end; with write
// access a file whose owner-write bit is clear is refused even where the host would allow it
// (as it does for root).
int CheckOpened(int fd, OpenMode mode);
// Opens without waiting, so that a FIFO or a device cannot hold the program in the open.
int OpenWithoutWaiting(const std::string& path, int flags, mode_t newFileMode = 0);
// Checks what was opened, then lets its reads and writes wait again; the file is closed when
// the check fails.
int Settle(File& file, int fd, OpenMode mode);
// Appending to a regular file holds the bytes for the one write at CloseFile.
void HoldAppends(File& file);

// Where a write goes: the folder that holds the file, open, and its name there. Every link on
// the way is followed by descriptor, one name at a time, and only where the kernel's
// protected_symlinks would follow it; the file's own link is followed the same way, so `name`
// is never a link when it was looked at.
struct WritePlace {
  int folder = -1;
  std::string name;
  bool exists = false;
  struct stat old {};    // the name's state as it was looked at, not followed: all that is used
  bool planted = false;  // refused for a link another user made in a shared folder
};
// kOk with the folder open (the caller closes it), or the DOS code: access denied for a planted
// link.
int OpenWritePlace(const std::string& hostPath, WritePlace& place);
// Whether this user may write the file `info` describes, by its mode bits alone; a file whose
// owner-write bit is clear is refused even to root.
bool WritableBy(const struct stat& info);
// Opens the place's name with `flags`, never following a link it has become since.
int OpenInPlace(const WritePlace& place, int flags);

}  // namespace platform
