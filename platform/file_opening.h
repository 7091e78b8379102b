// Inside the file layer only: how a host file is opened and checked, shared by the plain opens
// and the replacing ones.
#pragma once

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

}  // namespace platform
