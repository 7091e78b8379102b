// The key decoder on any terminal bytes: a split pattern, then the bytes. Each key must be
// told the same whether the bytes come at once or in pieces inside the Esc delay, and the
// decoder's own rules must hold for every step.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/keys.h"

namespace {

// Every key byte the reader gives out from its bytes, read until it has none left at `now`.
void Drain(platform::KeyReader& reader, std::uint64_t now, std::vector<std::uint8_t>& keys) {
  while (const auto key = reader.Next(now)) keys.push_back(*key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t split = input.Byte();
  const std::string_view bytes = input.Rest();

  for (std::string_view rest = bytes; !rest.empty();) {
    for (const bool settled : {false, true}) {
      const platform::DecodedKey key = platform::DecodeKey(rest, settled);
      fuzz::Require(key.consumed <= rest.size() && key.length <= 2, "a step's size",
                    [&] { return fuzz::Quoted(rest); });
      fuzz::Require(!settled || key.consumed > 0, "settled bytes left undecoded",
                    [&] { return fuzz::Quoted(rest); });
      fuzz::Require(key.length < 2 || key.bytes[0] == 0, "an extended key without its 0",
                    [&] { return fuzz::Quoted(rest); });
      fuzz::Require(key.length != 1 || key.bytes[0] != 0, "a lone 0",
                    [&] { return fuzz::Quoted(rest); });
      if (settled) rest.remove_prefix(key.consumed);
    }
  }

  const std::uint64_t later = platform::kEscDelayMilliseconds * 10;
  platform::KeyReader whole;
  whole.Feed(bytes, 0);
  std::vector<std::uint8_t> atOnce;
  Drain(whole, later, atOnce);

  // Pieces of 1 to 8 bytes, one millisecond apart, read between arrivals as a terminal would.
  platform::KeyReader pieces;
  std::vector<std::uint8_t> inPieces;
  std::uint64_t now = 0;
  unsigned pattern = split;
  for (std::size_t at = 0; at < bytes.size(); ++now) {
    const std::size_t length = 1 + (pattern & 7);
    pattern = pattern >> 3 | (pattern & 7) << 5;
    pieces.Feed(bytes.substr(at, length), now);
    at += length;
    Drain(pieces, now, inPieces);
  }
  Drain(pieces, now + later, inPieces);
  fuzz::Require(atOnce == inPieces, "keys differ when the bytes come in pieces",
                [&] { return fuzz::Quoted(bytes); });
  return 0;
}
