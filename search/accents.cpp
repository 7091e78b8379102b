/*
 * Answers from the word index when it knows; otherwise reads the books in number order, a piece at
 * a time, stopping at the first letter found.
 */
#include "search/accents.h"

#include <algorithm>
#include <vector>

#include "platform/files.h"
#include "search/extended_criterion.h"

namespace search {
namespace {

bool IsLetterBeyondAscii(char c) {
  // Where char is signed, byte 0xE9 is -23; the cast makes it 233, so it passes.
  return static_cast<unsigned char>(c) >= 128 && extended::IsLetter(c);
}

bool BookHoldsLetterBeyondAscii(const std::string& name) {
  platform::File file;
  // A book that cannot be opened counts as holding none, and the next is tried.
  if (platform::OpenFile(file, name, platform::OpenMode::kRead) != platform::kOk) return false;
  std::vector<char> piece(std::size_t{1} << 16);
  bool found = false;
  for (std::size_t got = 0; !found;) {
    if (platform::ReadBytes(file, piece.data(), piece.size(), got) != platform::kOk || got == 0) {
      break;
    }
    // Only the bytes just read count: past them the piece may keep an earlier read's.
    found = std::any_of(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got),
                        IsLetterBeyondAscii);
  }
  platform::CloseFile(file);
  return found;
}

}  // namespace

bool HoldsLettersBeyondAscii(const text::Library& library, const WordIndex* index) {
  if (index != nullptr) {
    if (const std::optional<bool> held = index->LettersBeyondAscii(); held.has_value()) {
      return *held;
    }
  }
  for (int book = 1; book <= text::kBooks; ++book) {
    if (BookHoldsLetterBeyondAscii(library.FileOf(book))) return true;
  }
  return false;
}

}  // namespace search
