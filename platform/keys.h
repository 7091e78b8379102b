// Terminal input to PC key codes: 1 to 255 for an ordinary key, an extended key as 0 and then
// its scan code. Pure over bytes; the time is handed in, so the Esc delay needs no clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// How long a lone Esc waits for the rest of an escape sequence.
inline constexpr std::uint64_t kEscDelayMilliseconds = 35;

// The key at the front of the terminal's bytes.
struct DecodedKey {
  std::size_t consumed = 0;  // bytes taken; 0 when more must arrive to tell what they are
  std::uint8_t length = 0;   // key bytes: 0 (dropped), 1, or 2 (0 and a scan code)
  std::uint8_t bytes[2] = {};
};

// How the terminal sends the letters beyond ASCII: UTF-8, or a byte each in Latin-1.
enum class TypedCharset : std::uint8_t { kUtf8, kLatin1 };

// Pre: `input` is not empty. `settled` means no more bytes are coming to complete a sequence,
// so an unfinished one is taken as it stands (a lone Esc is the Esc key).
DecodedKey DecodeKey(std::string_view input, bool settled,
                     TypedCharset charset = TypedCharset::kUtf8);

// Collects bytes as they arrive and hands out key bytes one at a time.
class KeyReader {
 public:
  // Bytes that arrived at `now` milliseconds.
  void Feed(std::string_view bytes, std::uint64_t now);
  // The next key byte, if one can be told at `now`.
  std::optional<std::uint8_t> Next(std::uint64_t now);
  // How long to wait for more bytes before a pending sequence settles; -1 when none is pending.
  int WaitMilliseconds(std::uint64_t now) const;
  // The terminal's letters beyond ASCII, UTF-8 until told.
  void SetCharset(TypedCharset charset) { charset_ = charset; }

 private:
  TypedCharset charset_ = TypedCharset::kUtf8;
  std::string pending_;
  std::deque<std::uint8_t> ready_;
  std::uint64_t lastArrival_ = 0;
};

}  // namespace platform
