#include "platform/disk_steps.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace platform {
namespace {

struct DiskState {
  std::optional<std::size_t> writesLeft;  // set by LimitWrites
};
DiskState gDisk;

}  // namespace

void LimitWrites(std::size_t bytes) {
  gDisk.writesLeft = bytes;
}

void UnlimitWrites() {
  gDisk.writesLeft.reset();
}

ssize_t DiskWrite(int fd, const char* data, std::size_t count) {
  if (!gDisk.writesLeft) return ::write(fd, data, count);
  if (*gDisk.writesLeft == 0) {
    errno = ENOSPC;
    return -1;
  }
  const ssize_t put = ::write(fd, data, std::min(count, *gDisk.writesLeft));
  if (put > 0) *gDisk.writesLeft -= static_cast<std::size_t>(put);
  return put;
}

}  // namespace platform
