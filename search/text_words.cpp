/*
 * Narrows a word's possible forms to those the text holds, with two passes over text::WordForms:
 * the first accepts every form to gather candidates, the second keeps the held ones. Between the
 * passes a word index tells which are held, or else a scan of the book files. The function
 * returned carries its own copy of the library but only a pointer to the index.
 */
#include "search/text_words.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/files.h"
#include "text/book_table.h"
#include "text/word_forms.h"

namespace search {
namespace {

// Those of the wanted words that the book files hold.
std::unordered_set<std::string> HeldInBooks(const text::Library& library,
                                            const std::unordered_set<std::string>& wanted) {
  std::unordered_set<std::string> held;
  std::vector<char> text;
  // Ends early once every wanted word is found; merge adds no word twice, so the sizes compare
  // distinct words.
  for (int book = 1; book <= text::kBooks && held.size() < wanted.size(); ++book) {
    platform::File file;
    if (platform::OpenFile(file, library.FileOf(book), platform::OpenMode::kRead) !=
        platform::kOk) {
      continue;
    }
    std::uint32_t size = 0;
    std::size_t got = 0;
    if (platform::FileSize(file, size) == platform::kOk) {
      text.resize(size);
      if (platform::ReadBytes(file, text.data(), size, got) == platform::kOk) {
        held.merge(HeldAmong(text.data(), got, wanted));
      }
    }
    platform::CloseFile(file);
  }
  return held;
}

}  // namespace

extended::FormsOf FormsIn(const text::Library& library, const WordIndex* index) {
  return [library, index](std::string_view word) {
    // Every form the rules give, then those the text holds.
    const std::vector<std::string> candidates =
        text::WordForms(word, [](std::string_view) { return true; });
    const std::unordered_set<std::string> wanted(candidates.begin(), candidates.end());
    std::unique_ptr<const WordIndex> opened;
    const WordIndex* reading = index;
    if (reading == nullptr) {
      std::string problem;
      // Without a caller's index, one is opened at each call and closed after it; a failure's
      // reason is dropped because the books can still answer.
      opened = WordIndex::Open(library, problem);
      reading = opened.get();
    }
    std::optional<std::unordered_set<std::string>> held;
    if (reading != nullptr) held = reading->WordsHeld(wanted);
    // Reached with no index or with one that gave no answer; an empty set is an answer and starts
    // no scan.
    if (!held) held = HeldInBooks(library, wanted);
    return text::WordForms(
        word, [&held](std::string_view form) { return held->count(std::string(form)) != 0; });
  };
}

}  // namespace search
