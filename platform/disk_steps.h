// The steps by which the file layer puts bytes on the disk, each as the host takes it or, for
// tests, failing as a full disk would.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace platform {

// From now on, writes fail as on a full disk once `bytes` more have been written; for tests.
void LimitWrites(std::size_t bytes);
void UnlimitWrites();

// write(2), or a full disk after the bytes LimitWrites allows.
ssize_t DiskWrite(int fd, const char* data, std::size_t count);

}  // namespace platform
