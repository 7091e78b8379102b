#include "platform/standard_streams.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace platform {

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
