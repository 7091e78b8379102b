/*
 * Passes each disk step to the host call unless a test has made it fail. The watch and the write
 * limit live in gDisk, shared by the whole process, so they stay in force until UnwatchDiskSteps
 * and UnlimitWrites clear them. The watch is asked first, and only a step it lets through meets
 * the limit.
 */
#include "platform/disk_steps.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>

namespace platform {
namespace {

struct DiskState {
  std::optional<std::size_t> writesLeft;  // set by LimitWrites
  std::function<bool(DiskStep)> watch;    // set by WatchDiskSteps
};
DiskState gDisk;

// Whether the step goes ahead; when it does not, errno says why.
bool Allowed(DiskStep step) {
  if (!gDisk.watch || gDisk.watch(step)) return true;
  errno = EIO;
  return false;
}

}  // namespace

void LimitWrites(std::size_t bytes) {
  gDisk.writesLeft = bytes;
}

void UnlimitWrites() {
  gDisk.writesLeft.reset();
}

void WatchDiskSteps(std::function<bool(DiskStep)> watch) {
  gDisk.watch = std::move(watch);
}

void UnwatchDiskSteps() {
  gDisk.watch = nullptr;
}

ssize_t DiskWrite(int fd, const char* data, std::size_t count) {
  if (!Allowed(DiskStep::kWrite)) return -1;
  if (!gDisk.writesLeft) return ::write(fd, data, count);
  if (*gDisk.writesLeft == 0) {
    errno = ENOSPC;
    return -1;
  }
  // Cut to what is left, as on a disk filling up: with 5 bytes left, a write of 8 puts at most 5,
  // and once none are left the next call fails with ENOSPC.
  const ssize_t put = ::write(fd, data, std::min(count, *gDisk.writesLeft));
  if (put > 0) *gDisk.writesLeft -= static_cast<std::size_t>(put);
  return put;
}

int DiskSync(int fd) {
  return Allowed(DiskStep::kSync) ? ::fsync(fd) : -1;
}

int DiskRename(int folder, const char* from, const char* to) {
  return Allowed(DiskStep::kRename) ? ::renameat(folder, from, folder, to) : -1;
}

int DiskSyncFolder(int folderFd) {
  return Allowed(DiskStep::kSyncFolder) ? ::fsync(folderFd) : -1;
}

int DiskReserve(int fd, std::size_t count) {
  if (!Allowed(DiskStep::kReserve)) return -1;
  // Checked against the limit but not taken from it, since the writes that follow are counted
  // themselves.
  if (gDisk.writesLeft && count > *gDisk.writesLeft) {
    errno = ENOSPC;
    return -1;
  }
  // fallocate refuses a length of 0 with EINVAL, though reserving nothing is no failure.
  if (count == 0) return 0;
  return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(count));
}

}  // namespace platform
