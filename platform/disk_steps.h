// The steps by which the file layer puts bytes on the disk, each as the host takes it or, for
// tests, failing where a test says: writes, and the sync, rename and sync of the folder by
// which a replacing save puts its copy in place.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform {

enum class DiskStep : std::uint8_t {
  kWrite,       // write(2) of some bytes
  kSync,        // fsync(2) of a written copy
  kRename,      // renameat(2) of the copy over the file it replaces
  kSyncFolder,  // fsync(2) of the folder that holds the renamed file
  kReserve,     // fallocate(2) of the room a file written in place will take
};

// From now on, writes fail as on a full disk once `bytes` more have been written; for tests.
void LimitWrites(std::size_t bytes);
void UnlimitWrites();
// From now on, every step is shown to `watch` before it is taken; one it answers false for is
// not taken and fails as an I/O error of the host would (EIO). For tests.
void WatchDiskSteps(std::function<bool(DiskStep)> watch);
void UnwatchDiskSteps();

// The steps as the host calls go: -1 with errno on failure.
ssize_t DiskWrite(int fd, const char* data, std::size_t count);
int DiskSync(int fd);
// Renames `from` over `to`, both in the open `folder`.
int DiskRename(int folder, const char* from, const char* to);
int DiskSyncFolder(int folderFd);
// Reserves room for the first `count` bytes of the file without changing its size; under
// LimitWrites, more than the bytes left fail as on a full disk.
int DiskReserve(int fd, std::size_t count);

}  // namespace platform
