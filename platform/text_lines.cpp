#include "platform/text_lines.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/file_opening.h"

namespace platform {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::size_t kLineCapacity = 255;
constexpr char kEndOfText = 26;
constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;

// Makes bytes available in the buffer; false at the physical end or on a read error.
bool Refill(File& file) {
  file.begin = 0;
  file.end = 0;
  if (file.physicalEnd) return false;
  if (file.discard || file.fd < 0) {
    file.physicalEnd = true;
    return false;
  }
  if (file.buffer.size() != kBufferSize) file.buffer.resize(kBufferSize);
  ssize_t got;
  do {
    got = ::read(file.fd, file.buffer.data(), kBufferSize);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    if (got < 0 && file.readError == kOk)
      file.readError = errno == EBADF ? kAccessDenied : kReadFault;
    file.physicalEnd = true;
    return false;
  }
  file.end = static_cast<std::size_t>(got);
  return true;
}

bool EndsLine(char c) {
  return c == kCarriageReturn || c == kLineFeed || c == kEndOfText;
}

// Sixteen bytes at a time; GCC and Clang give plain vector instructions for these.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Halves16 = std::uint64_t __attribute__((vector_size(16)));
constexpr std::uint64_t kHighs = 0x8080808080808080ull;

// The first CR, LF or character 26 in [p, end), or end. Bytes up to 26 are picked out sixteen
// at a time, and the few that are not line stops (a tab, say) looked at one by one.
const char* FindLineStop(const char* p, const char* end) {
  while (end - p >= 16) {
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    const Halves16 low = reinterpret_cast<Halves16>(v <= kEndOfText);
    if ((low[0] | low[1]) == 0) {
      p += 16;
      continue;
    }
    for (int h = 0; h < 2; ++h) {
      for (std::uint64_t bits = low[h] & kHighs; bits != 0; bits &= bits - 1) {
        const char* at = p + 8 * h + std::countr_zero(bits) / 8;
        if (EndsLine(*at)) return at;
      }
    }
    p += 16;
  }
  while (p < end && !EndsLine(*p)) ++p;
  return p;
}

// Passes over the line end at stop, where FindLineStop stopped short of the buffer's end: CR,
// CR LF or LF, or character 26, which ends the text and stays.
void PassLineEnd(File& file, const char* stop) {
  const char c = *stop;
  file.begin = static_cast<std::size_t>(stop - file.buffer.data());
  if (c == kEndOfText) {
    file.textEnd = true;
    return;
  }
  ++file.begin;
  if (c == kCarriageReturn && (file.begin < file.end || Refill(file)) &&
      file.buffer[file.begin] == kLineFeed) {
    ++file.begin;
  }
}

int ReadError(File& file) {
  const int status = file.readError;
  file.readError = kOk;
  return status;
}

}  // namespace

int WriteTextLine(File& file, std::string_view line) {
  // One write per line where it fits, so a device gets each line whole.
  char joined[512];
  if (line.size() + 2 <= sizeof joined) {
    std::memcpy(joined, line.data(), line.size());
    joined[line.size()] = kCarriageReturn;
    joined[line.size() + 1] = kLineFeed;
    return WriteBytes(file, joined, line.size() + 2);
  }
  if (const int status = WriteBytes(file, line.data(), line.size()); status != kOk) return status;
  return WriteBytes(file, "\r\n", 2);
}

bool AtEndOfText(File& file) {
  if (file.textEnd) return true;
  if (file.begin == file.end && !Refill(file)) return true;
  file.textEnd = file.buffer[file.begin] == kEndOfText;
  return file.textEnd;
}

int ReadTextLine(File& file, char* out, std::uint8_t& length) {
  length = 0;
  if (!IsOpen(file)) return kInvalidHandle;
  std::size_t kept = 0;
  while (!file.textEnd) {
    if (file.begin == file.end && !Refill(file)) break;
    const char* start = file.buffer.data() + file.begin;
    const char* limit = file.buffer.data() + file.end;
    const char* stop = FindLineStop(start, limit);
    const std::size_t take = std::min(static_cast<std::size_t>(stop - start), kLineCapacity - kept);
    std::memcpy(out + kept, start, take);
    kept += take;
    file.begin += static_cast<std::size_t>(stop - start);
    if (stop == limit) continue;
    PassLineEnd(file, stop);
    break;
  }
  length = static_cast<std::uint8_t>(kept);
  return ReadError(file);
}

}  // namespace platform
