// What a results screen shows: the list found, the library it was found in, and the search
// that found it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/short_string.h"
#include "search/extended_criterion.h"
#include "search/found_list.h"
#include "text/library.h"

namespace results {

// A translation the side-by-side window shows: its short name, its title, its books.
struct ListedText {
  std::string name;
  std::string title;  // in code page 437
  text::Library library;
};

struct FoundText {
  search::FoundList head = memory::kNil;
  const text::Library* library = nullptr;         // where the books of the references are
  std::uint8_t verses = 1;                        // the verse count of the search, 1 to 9
  const String255* criterion = nullptr;           // its words are highlighted; nullptr: none
  std::span<const ListedText> translations = {};  // every listed translation, for W
  // The extended criterion that found the list: its places are highlighted in place of the
  // words of `criterion`.
  const search::extended::Criterion* extended = nullptr;
  // Read from a saved list: the lines of its file the list could not hold (0: none).
  std::int32_t unreadLines = 0;
  // Whether T shows the words of Christ and the translators' words in their colours; M switches
  // it. nullptr: shown, and M switches it for the window alone.
  bool* markupShown = nullptr;
};

}  // namespace results
