#include "search/text_words.h"

#include <utility>
#include <vector>

#include "base/letter_fold.h"
#include "platform/files.h"
#include "text/book_table.h"
#include "text/word_forms.h"

namespace search {

std::unordered_set<std::string> WordsOfText(const text::Library& library, const WordIndex* index) {
  if (index != nullptr) {
    if (std::optional<std::unordered_set<std::string>> words = index->Words(); words) {
      return std::move(*words);
    }
  }
  std::unordered_set<std::string> words;
  std::vector<char> piece(std::size_t{1} << 16);
  for (int book = 1; book <= text::kBooks; ++book) {
    platform::File file;
    if (platform::OpenFile(file, library.FileOf(book), platform::OpenMode::kRead) !=
        platform::kOk) {
      continue;
    }
    std::string word;
    std::size_t got = 0;
    while (platform::ReadBytes(file, piece.data(), piece.size(), got) == platform::kOk &&
           got != 0) {
      for (std::size_t i = 0; i < got; ++i) {
        if (extended::IsLetter(piece[i])) {
          word += base::CaseFold(piece[i]);
        } else if (!word.empty()) {
          words.insert(word);
          word.clear();
        }
      }
    }
    if (!word.empty()) words.insert(word);
    platform::CloseFile(file);
  }
  return words;
}

extended::FormsOf FormsAmong(std::shared_ptr<const std::unordered_set<std::string>> words) {
  return [words = std::move(words)](std::string_view word) {
    return text::WordForms(
        word, [&words](std::string_view form) { return words->count(std::string(form)) != 0; });
  };
}

extended::FormsOf FormsIn(const text::Library& library) {
  auto forms = std::make_shared<extended::FormsOf>();
  return [library, forms](std::string_view word) {
    if (!*forms) {
      std::string problem;
      const std::unique_ptr<const WordIndex> index = WordIndex::Open(library, problem);
      *forms = FormsAmong(std::make_shared<const std::unordered_set<std::string>>(
          WordsOfText(library, index.get())));
    }
    return (*forms)(word);
  };
}

}  // namespace search
