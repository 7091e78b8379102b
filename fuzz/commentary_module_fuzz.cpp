// A commentary module's New Testament files from the input: a mode byte (bit 0: the entries of
// 12 bytes, of a 4-byte size, and the files .cz*; else of 10 bytes and .bz*), then the block
// index and the compressed text, each after its length in two bytes, the lowest first; the rest
// is the verse index, repeated or cut to the size the versification gives it. The reading must
// refuse the files or give entries of storable ranges, each within the New Testament.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "tools/import/commentary_module.h"

namespace {

// The New Testament's places in the King James versification, its introductions included.
constexpr std::size_t kPlaces = 8246;

std::string_view Take(std::string_view& rest) {
  if (rest.size() < 2) {
    rest = {};
    return {};
  }
  const std::size_t length = static_cast<std::uint8_t>(rest[0]) |
                             static_cast<std::size_t>(static_cast<std::uint8_t>(rest[1])) << 8;
  rest.remove_prefix(2);
  const std::string_view field = rest.substr(0, length);
  rest.remove_prefix(field.size());
  return field;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  if (rest.empty()) return 0;
  const bool wide = (static_cast<std::uint8_t>(rest[0]) & 1) != 0;
  rest.remove_prefix(1);
  const std::string_view blocks = Take(rest);
  const std::string_view text = Take(rest);
  std::string index(kPlaces * (wide ? 12 : 10), '\0');
  for (std::size_t i = 0; !rest.empty() && i < index.size(); ++i) index[i] = rest[i % rest.size()];

  const std::filesystem::path& dir = fuzz::PrivateDirectory();
  const std::string letters = wide ? "nt.cz" : "nt.bz";
  fuzz::WriteFile(dir / (letters + "s"), blocks);
  fuzz::WriteFile(dir / (letters + "z"), text);
  fuzz::WriteFile(dir / (letters + "v"), index);
  importer::CommentaryRead read;
  std::string error;
  if (importer::ReadCommentaryEntries(dir.string(), read, error)) {
    for (const importer::CommentaryEntry& entry : read.entries) {
      const text::VerseRange& range = entry.range;
      fuzz::Require(text::IsStorable(range.first) && text::IsStorable(range.last) &&
                        !(range.last < range.first) && range.first.book >= 40,
                    "an entry's range is not one of the New Testament's", [&] {
                      return std::to_string(range.first.book) + " " +
                             std::to_string(range.first.chapter) + ":" +
                             std::to_string(range.first.verse);
                    });
    }
  }
  for (const char last : {'s', 'z', 'v'}) std::filesystem::remove(dir / (letters + last));
  return 0;
}
