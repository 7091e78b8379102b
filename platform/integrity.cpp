#include "platform/integrity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/files.h"
#include "platform/platform.h"

namespace platform {
namespace {

constexpr std::size_t kMarkerSize = 32;
constexpr std::size_t kSumSize = 8;

struct Stamp {
  char marker[kMarkerSize];
  std::uint8_t sum[kSumSize];
};
static_assert(sizeof(Stamp) == kMarkerSize + kSumSize);

// The stamp tool fills `sum` in the file after linking. Volatile, so that reading the marker
// always reads these bytes of the image and never a copy folded into the code; `used` and the
// reference from FindStamp keep it in every executable that asks for the check.
[[gnu::used]] volatile const Stamp kStamp = {"veradyne:integrity:stamp", {}};

struct IntegrityState {
  bool enabled = true;
};

IntegrityState& State() {
  static IntegrityState state;
  return state;
}

int HostError(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    default:
      return kAccessDenied;
  }
}

int ReadWholeFile(const std::string& hostPath, std::vector<std::uint8_t>& bytes) {
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return HostError(errno);
  struct stat info;
  int status = kOk;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    status = kAccessDenied;
  } else {
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        status = kReadFault;
        break;
      }
      got += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  return status;
}

// Offset of the checksum field in `bytes`, or npos when the marker is not there.
std::size_t FindStamp(const std::vector<std::uint8_t>& bytes) {
  std::uint8_t marker[kMarkerSize];
  for (std::size_t i = 0; i < kMarkerSize; ++i)
    marker[i] = static_cast<std::uint8_t>(kStamp.marker[i]);
  const auto found = std::search(bytes.begin(), bytes.end(),
                                 std::boyer_moore_horspool_searcher(marker, marker + kMarkerSize));
  if (found == bytes.end() || bytes.end() - found < static_cast<std::ptrdiff_t>(sizeof(Stamp))) {
    return std::string::npos;
  }
  return static_cast<std::size_t>(found - bytes.begin()) + kMarkerSize;
}

std::uint64_t LittleEndian(const std::uint8_t* bytes, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = count; i-- > 0;) value = value << 8 | bytes[i];
  return value;
}

constexpr std::uint64_t kMultiplier = 0xff51afd7ed558ccdull;

// Each step is one-to-one in (sum ^ word), so changing any one word always changes the result.
std::uint64_t Mix(std::uint64_t sum, std::uint64_t word) {
  sum ^= word;
  sum *= kMultiplier;
  return sum ^ (sum >> 32);
}

// Checksum of the whole file; the caller has set the checksum field to zero.
std::uint64_t Checksum(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t sum = 0x9e3779b97f4a7c15ull ^ bytes.size();
  std::size_t at = 0;
  for (; bytes.size() - at >= 8; at += 8) sum = Mix(sum, LittleEndian(bytes.data() + at, 8));
  sum = Mix(sum, LittleEndian(bytes.data() + at, bytes.size() - at));
  return Mix(sum, bytes.size());
}

// Takes the stored checksum out of the file's bytes, leaving zero in its place.
std::uint64_t TakeStoredSum(std::vector<std::uint8_t>& bytes, std::size_t sumOffset) {
  const std::uint64_t stored = LittleEndian(bytes.data() + sumOffset, kSumSize);
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(sumOffset), kSumSize, 0);
  return stored;
}

}  // namespace

bool FileIsIntact(const std::string& hostPath) {
  std::vector<std::uint8_t> bytes;
  if (ReadWholeFile(hostPath, bytes) != kOk) return false;
  const std::size_t sumOffset = FindStamp(bytes);
  if (sumOffset == std::string::npos) return false;
  const std::uint64_t stored = TakeStoredSum(bytes, sumOffset);
  return stored == Checksum(bytes);
}

int StampFile(const std::string& hostPath) {
  std::vector<std::uint8_t> bytes;
  if (const int status = ReadWholeFile(hostPath, bytes); status != kOk) return status;
  const std::size_t sumOffset = FindStamp(bytes);
  if (sumOffset == std::string::npos) return kNoStamp;
  TakeStoredSum(bytes, sumOffset);
  std::uint64_t sum = Checksum(bytes);
  std::uint8_t field[kSumSize];
  for (std::uint8_t& byte : field) {
    byte = static_cast<std::uint8_t>(sum);
    sum >>= 8;
  }
  const int fd = ::open(hostPath.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return HostError(errno);
  const bool written = ::pwrite(fd, field, kSumSize, static_cast<off_t>(sumOffset)) ==
                       static_cast<ssize_t>(kSumSize);
  const bool closed = ::close(fd) == 0;
  return written && closed ? kOk : kWriteFault;
}

bool ExecutableIsIntact() {
  if (!State().enabled) return true;
  return FileIsIntact(ExecutablePath());
}

void SetIntegrityCheckForTesting(bool enabled) {
  State().enabled = enabled;
}

}  // namespace platform
