#include "platform/integrity.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

#include "platform/files.h"

namespace platform {
namespace {

constexpr std::size_t kMarkerSize = 32;
constexpr std::size_t kSumSize = 8;

struct Stamp {
  char marker[kMarkerSize];
  std::uint8_t sum[kSumSize];
};
static_assert(sizeof(Stamp) == kMarkerSize + kSumSize);

// The stamp tool fills `sum` in the file after linking. Const and not volatile, so that it lies
// in a read-only segment among the bytes the checksum covers; `used` keeps it in every
// executable that asks for the check.
[[gnu::used]] const Stamp kStamp = {"veradyne:integrity:stamp", {}};

// The stamp as the loaded image holds it. The compiler sees only a pointer it cannot follow,
// so it reads these bytes and never folds in the zeros it compiled.
const Stamp& LoadedStamp() {
  const Stamp* stamp = &kStamp;
  asm("" : "+r"(stamp));
  return *stamp;
}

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

// A loadable segment that is never written: its bytes in memory are its bytes in the file.
struct Segment {
  const std::uint8_t* bytes;
  std::size_t size;
};

// A file mapped read-only, or with its mapping failed (bytes empty, status the DOS code).
class MappedFile {
 public:
  explicit MappedFile(const std::string& hostPath) {
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      status_ = HostError(errno);
      return;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      status_ = kAccessDenied;
    } else if (info.st_size > 0) {
      void* at =
          ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (at == MAP_FAILED) {
        status_ = kReadFault;
      } else {
        bytes_ = {static_cast<const std::uint8_t*>(at), static_cast<std::size_t>(info.st_size)};
      }
    }
    ::close(fd);
  }
  ~MappedFile() {
    if (!bytes_.empty()) ::munmap(const_cast<std::uint8_t*>(bytes_.data()), bytes_.size());
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  int status() const { return status_; }
  std::span<const std::uint8_t> bytes() const { return bytes_; }

 private:
  int status_ = kOk;
  std::span<const std::uint8_t> bytes_;
};

bool IsReadOnlyLoad(const ElfW(Phdr) & header) {
  return header.p_type == PT_LOAD && (header.p_flags & PF_W) == 0;
}

// The read-only loadable segments of an ELF file image, as the loader maps them; empty when
// the image is no ELF file of this machine's class.
std::vector<Segment> FileSegments(std::span<const std::uint8_t> file) {
  ElfW(Ehdr) header;
  if (file.size() < sizeof header) return {};
  std::memcpy(&header, file.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
      header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phoff > file.size() ||
      (file.size() - header.e_phoff) / sizeof(ElfW(Phdr)) < header.e_phnum) {
    return {};
  }
  std::vector<Segment> segments;
  for (std::size_t i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) program;
    std::memcpy(&program, file.data() + header.e_phoff + i * sizeof program, sizeof program);
    if (!IsReadOnlyLoad(program)) continue;
    if (program.p_offset > file.size() || file.size() - program.p_offset < program.p_filesz) {
      return {};
    }
    segments.push_back({file.data() + program.p_offset, program.p_filesz});
  }
  return segments;
}

// The read-only loadable segments of the running program, where the loader mapped them.
std::vector<Segment> LoadedSegments() {
  std::vector<Segment> segments;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto& found = *static_cast<std::vector<Segment>*>(data);
        for (std::size_t i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& program = info->dlpi_phdr[i];
          if (!IsReadOnlyLoad(program)) continue;
          // The loader gives the program's base as a number.
          const auto* bytes =
              reinterpret_cast<const std::uint8_t*>(  // NOLINT(performance-no-int-to-ptr)
                  info->dlpi_addr + program.p_vaddr);
          found.push_back({bytes, program.p_filesz});
        }
        return 1;  // the program itself comes first; its libraries are not ours to check
      },
      &segments);
  return segments;
}

// A stretch of the segments that the checksum takes as zero bytes.
struct Hole {
  const std::uint8_t* begin;
  std::size_t size;
};

// What stripping and splitting off debug symbols may change in the loaded bytes: where the
// section headers lie and how many there are (ELF header fields), and the stamp's own sum.
std::vector<Hole> Holes(const std::vector<Segment>& segments, const std::uint8_t* sum) {
  std::vector<Hole> holes;
  for (const Segment& segment : segments) {
    if (segment.size >= sizeof(ElfW(Ehdr)) && std::memcmp(segment.bytes, ELFMAG, SELFMAG) == 0) {
      holes.push_back({segment.bytes + offsetof(ElfW(Ehdr), e_shoff), sizeof(ElfW(Off))});
      holes.push_back({segment.bytes + offsetof(ElfW(Ehdr), e_shnum), 2 * sizeof(ElfW(Half))});
    }
  }
  holes.push_back({sum, kSumSize});
  std::sort(holes.begin(), holes.end(),
            [](const Hole& a, const Hole& b) { return a.begin < b.begin; });
  return holes;
}

constexpr std::uint64_t kMultiplier = 0xff51afd7ed558ccdull;

// Each step is one-to-one in (sum ^ word), so changing any one word always changes the result.
std::uint64_t Mix(std::uint64_t sum, std::uint64_t word) {
  sum ^= word;
  sum *= kMultiplier;
  return sum ^ (sum >> 32);
}

// An eight-byte word at any address, loaded as one.
using UnalignedWord [[gnu::may_alias, gnu::aligned(1)]] = std::uint64_t;

// The loaded image is read whole, the address sanitizer's red zones between globals included:
// those reads are meant, so they are not checked (the attribute in the form GCC and Clang both
// know).
__attribute__((no_sanitize("address"))) std::uint64_t SumPiece(std::uint64_t sum,
                                                               const std::uint8_t* bytes,
                                                               std::size_t size) {
  const std::uint8_t* const end = bytes + size;
  for (; end - bytes >= 8; bytes += 8)
    sum = Mix(sum, *reinterpret_cast<const UnalignedWord*>(bytes));
  std::uint64_t tail = 0;
  for (int shift = 0; bytes < end; ++bytes, shift += 8) {
    tail |= static_cast<std::uint64_t>(*bytes) << shift;
  }
  return Mix(Mix(sum, tail), size);
}

// Checksum of the segments' bytes, each hole counted by its size alone.
std::uint64_t Checksum(const std::vector<Segment>& segments, const std::vector<Hole>& holes) {
  std::uint64_t sum = 0x9e3779b97f4a7c15ull ^ segments.size();
  for (const Segment& segment : segments) {
    const std::uint8_t* at = segment.bytes;
    const std::uint8_t* const end = segment.bytes + segment.size;
    for (const Hole& hole : holes) {
      if (hole.begin < at || hole.begin + hole.size > end) continue;
      sum = Mix(SumPiece(sum, at, static_cast<std::size_t>(hole.begin - at)), hole.size);
      at = hole.begin + hole.size;
    }
    sum = Mix(SumPiece(sum, at, static_cast<std::size_t>(end - at)), segment.size);
  }
  return sum;
}

std::uint64_t LittleEndian(const std::uint8_t* bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = kSumSize; i-- > 0;) value = value << 8 | bytes[i];
  return value;
}

// Where the stamp's sum lies in a file image: behind the one copy of the marker inside a
// read-only segment. Null when there is none.
const std::uint8_t* FindSum(const std::vector<Segment>& segments) {
  std::uint8_t marker[kMarkerSize];
  for (std::size_t i = 0; i < kMarkerSize; ++i) {
    marker[i] = static_cast<std::uint8_t>(LoadedStamp().marker[i]);
  }
  const std::boyer_moore_horspool_searcher searcher(marker, marker + kMarkerSize);
  for (const Segment& segment : segments) {
    const std::uint8_t* const end = segment.bytes + segment.size;
    const std::uint8_t* found = std::search(segment.bytes, end, searcher);
    if (found != end && end - found >= static_cast<std::ptrdiff_t>(sizeof(Stamp))) {
      return found + kMarkerSize;
    }
  }
  return nullptr;
}

}  // namespace

bool FileIsIntact(const std::string& hostPath) {
  const MappedFile file(hostPath);
  const std::vector<Segment> segments = FileSegments(file.bytes());
  const std::uint8_t* const sum = FindSum(segments);
  if (sum == nullptr) return false;
  return LittleEndian(sum) == Checksum(segments, Holes(segments, sum));
}

int StampFile(const std::string& hostPath) {
  std::uint64_t sum = 0;
  off_t sumOffset = 0;
  {
    const MappedFile file(hostPath);
    if (file.status() != kOk) return file.status();
    const std::vector<Segment> segments = FileSegments(file.bytes());
    const std::uint8_t* const at = FindSum(segments);
    if (at == nullptr) return kNoStamp;
    sum = Checksum(segments, Holes(segments, at));
    sumOffset = static_cast<off_t>(at - file.bytes().data());
  }
  std::uint8_t field[kSumSize];
  for (std::uint8_t& byte : field) {
    byte = static_cast<std::uint8_t>(sum);
    sum >>= 8;
  }
  const int fd = ::open(hostPath.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return HostError(errno);
  const bool written = ::pwrite(fd, field, kSumSize, sumOffset) == static_cast<ssize_t>(kSumSize);
  const bool closed = ::close(fd) == 0;
  return written && closed ? kOk : kWriteFault;
}

bool ExecutableIsIntact() {
  if (!State().enabled) return true;
  const std::vector<Segment> segments = LoadedSegments();
  const std::uint8_t* const sum = LoadedStamp().sum;
  return LittleEndian(sum) == Checksum(segments, Holes(segments, sum));
}

void SetIntegrityCheckForTesting(bool enabled) {
  State().enabled = enabled;
}

}  // namespace platform
