#include "platform/standard_streams.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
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

}  // namespace platform
