// What the fuzz targets share: reading an input as fields, a private directory, and a check
// that stops the run with a message when an expectation fails.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace fuzz {

// The input taken from the front, field by field; past its end every field is empty or 0.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  std::uint8_t Byte() {
    if (rest_.empty()) return 0;
    const auto b = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return b;
  }
  // Bytes up to the next `stop` (which is passed over), or the rest.
  std::string_view Until(char stop) {
    const std::size_t at = rest_.find(stop);
    const std::string_view field = rest_.substr(0, at);
    rest_.remove_prefix(at == std::string_view::npos ? rest_.size() : at + 1);
    return field;
  }
  std::string_view Rest() {
    const std::string_view field = rest_;
    rest_ = {};
    return field;
  }

 private:
  std::string_view rest_;
};

// A directory of this process's own, in memory when the system has /dev/shm, made at the first
// call and left for the system's clean-up of temporary files (libFuzzer ends a process without
// running destructors).
inline const std::filesystem::path& PrivateDirectory() {
  static const std::filesystem::path dir = [] {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "veradyne-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return dir;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Stops the run, so that the fuzzer keeps the input, when `holds` is false; `detail` gives
// the message's second line, made only then.
template <typename Detail>
void Require(bool holds, const char* what, Detail detail) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, std::string(detail()).c_str());
  std::abort();
}
inline void Require(bool holds, const char* what) {
  Require(holds, what, [] { return ""; });
}

// The bytes as a C string literal, for messages.
inline std::string Quoted(std::string_view bytes) {
  std::string out = "\"";
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 32 && b < 127 && c != '"' && c != '\\') {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
    }
  }
  return out + "\"";
}

}  // namespace fuzz
