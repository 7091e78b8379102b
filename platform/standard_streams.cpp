#include "platform/standard_streams.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// Whether standard output is a pipe or socket whose reader has gone.
bool ReaderGone() {
  struct stat info {};
  if (::fstat(kStandardOutput, &info) != 0 || !(S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))) {
    return false;
  }
  pollfd out{kStandardOutput, POLLOUT, 0};
  return ::poll(&out, 1, 0) == 1 && (out.revents & (POLLERR | POLLHUP)) != 0;
}

}  // namespace

std::string WriteStandardStream(int stream, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(stream, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      if (errno == EPIPE) return std::string(kReaderGone);
      return std::strerror(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return {};
}

int FinishStandardOutput(std::string_view program, int status) {
  errno = 0;
  const bool flushFailed = std::fflush(stdout) != 0;
  const int error = errno;
  if (!flushFailed && std::ferror(stdout) == 0) return status;
  // A reader of a pipe that went away is not a fault to report, as grep has it.
  if (error == EPIPE || ReaderGone()) return status;
  // An earlier flush failed and its reason is gone: a write of nothing often tells it again.
  int reason = flushFailed ? error : 0;
  if (reason == 0 && ::write(kStandardOutput, "", 0) < 0) reason = errno;
  const std::string why = reason != 0 ? std::strerror(reason) : "write error";
  std::fprintf(stderr, "%.*s: standard output: %s\n", static_cast<int>(program.size()),
               program.data(), why.c_str());
  return status == 0 ? 2 : status;
}

std::string ReadStandardInput(std::string& bytes) {
  char piece[65536];
  for (;;) {
    const ssize_t got = ::read(0, piece, sizeof piece);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::strerror(errno);
    }
    if (got == 0) return {};
    bytes.append(piece, static_cast<std::size_t>(got));
  }
}

void IgnoreBrokenPipe() {
  std::signal(SIGPIPE, SIG_IGN);
}

namespace {

constexpr unsigned char kC1Lead = 0xC2;

bool IsControl(unsigned char b) {
  return (b < 0x20 && b != '\t' && b != '\n') || b == 0x7F;
}

bool IsC1Follower(unsigned char b) {
  return b >= 0x80 && b <= 0x9F;
}

void AppendEscaped(std::string& out, unsigned char b) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[b >> 4];
  out += kDigits[b & 0x0F];
}

// Appends one byte escaped where it is (or ends) a control character; `heldLead` carries a
// 0xC2 over to the next byte.
void AppendShown(std::string& out, unsigned char b, bool& heldLead) {
  if (heldLead) {
    heldLead = false;
    if (IsC1Follower(b)) {
      AppendEscaped(out, kC1Lead);
      AppendEscaped(out, b);
      return;
    }
    out += static_cast<char>(kC1Lead);
  }
  if (b == kC1Lead) {
    heldLead = true;
  } else if (IsControl(b)) {
    AppendEscaped(out, b);
  } else {
    out += static_cast<char>(b);
  }
}

}  // namespace

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool heldLead = false;
  for (const char c : text) AppendShown(out, static_cast<unsigned char>(c), heldLead);
  if (heldLead) out += static_cast<char>(kC1Lead);
  return out;
}

ControlEscapingBuffer::int_type ControlEscapingBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize ControlEscapingBuffer::xsputn(const char* bytes, std::streamsize count) {
  std::string out;
  for (std::streamsize i = 0; i < count; ++i) {
    AppendShown(out, static_cast<unsigned char>(bytes[i]), heldLead_);
  }
  const auto size = static_cast<std::streamsize>(out.size());
  return target_->sputn(out.data(), size) == size ? count : 0;
}

ControlEscapingBuffer::~ControlEscapingBuffer() {
  if (heldLead_) target_->sputc(static_cast<char>(kC1Lead));
}

// A held 0xC2 stays held: a flush between two pieces of a line must not let a C1 control
// through.
int ControlEscapingBuffer::sync() {
  return target_->pubsync();
}

int StandardOutputColumns() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  if (const char* columns = std::getenv("COLUMNS")) {
    char* end = nullptr;
    const long n = std::strtol(columns, &end, 10);
    if (end != columns && *end == '\0' && n > 0 && n < 10000) return static_cast<int>(n);
  }
  return 80;
}

}  // namespace platform
