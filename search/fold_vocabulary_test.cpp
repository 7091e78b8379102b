// Folding against the exact searches it stands for, over the whole vocabulary of the imported
// King James text and Reina-Valera: a whole word typed without accents finds exactly the verses
// of its spellings in the text, each searched with its accents exact.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/letter_fold.h"
#include "search/book_reader.h"
#include "search/extended_criterion.h"
#include "search/plain_search.h"
#include "search/word_index.h"
#include "test_support/books.h"
#include "text/book_table.h"
#include "text/library.h"

namespace search {
namespace {

std::filesystem::path BuildDir() {
  const char* build = std::getenv("VERADYNE_BUILD");
  return build != nullptr ? std::filesystem::path(build) : std::filesystem::path();
}

text::BookSelection AllBooks() {
  text::BookSelection all;
  for (auto& flag : all.flag) flag = 1;
  return all;
}

// The words of the verse text of every book, case folded, each once.
std::set<std::string> Vocabulary(const text::Library& library) {
  std::set<std::string> words;
  for (int book = 1; book <= text::kBooks; ++book) {
    for (const std::string& line : plain::ReadLines(library.FileOf(book))) {
      const bool start = !line.empty() && line[0] == text::VerseMark;
      const std::string_view verse = extended::VerseText(line, start);
      std::string word;
      for (std::size_t i = 0; i <= verse.size(); ++i) {
        if (i < verse.size() && extended::IsLetter(verse[i])) {
          word += base::CaseFold(verse[i]);
        } else if (!word.empty()) {
          words.insert(word);
          word.clear();
        }
      }
    }
  }
  return words;
}

// The word as typed without accents: its bare letters, a ligature as its two.
std::string Bare(const std::string& word) {
  std::string bare;
  for (const char c : word) {
    const char letter = base::CaseFold(base::BareLetter(c));
    if (letter == base::CaseFold('\x91')) {
      bare += "AE";
    } else {
      bare += letter;
    }
  }
  return bare;
}

class Folding {
 public:
  explicit Folding(const std::filesystem::path& dir) : library_((dir / "").string()) {
    std::string problem;
    index_ = WordIndex::Open(library_, problem);
  }
  bool Indexed() const { return index_ != nullptr; }
  const text::Library& library() const { return library_; }

  // The verses of the whole word, its accents folded or not.
  std::set<std::string> Verses(const std::string& word, bool accentsFolded) {
    const auto criterion = std::make_unique<extended::Criterion>();
    EXPECT_FALSE(extended::ParseCriterion("=" + word, false, *criterion, accentsFolded).failed());
    const SearchPlan plan{.narrow = true};
    const std::vector<std::string> found = test_support::PooledSearch(
        library_, AllBooks(), 1,
        [&](BookReader& reader) { PrepareExtendedReader(reader, *criterion, 1, plan); },
        index_.get());
    return {found.begin(), found.end()};
  }

 private:
  text::Library library_;
  std::unique_ptr<const WordIndex> index_;
};

void ExpectFoldingIsTheUnionOfItsSpellings(const std::filesystem::path& dir, int leastClasses) {
  if (!std::filesystem::exists(dir / "GEN.TXT")) GTEST_SKIP() << "no text in " << dir;
  Folding folding(dir);
  ASSERT_TRUE(folding.Indexed()) << dir;
  std::map<std::string, std::vector<std::string>> spellings;  // by the word typed bare
  for (const std::string& word : Vocabulary(folding.library())) {
    spellings[Bare(word)].push_back(word);
  }
  int classes = 0;
  for (const auto& [bare, forms] : spellings) {
    // A word alone in its class is the same typed either way: one in fifty is searched.
    const bool several = forms.size() > 1 || forms.front() != bare;
    if (!several && std::hash<std::string>()(bare) % 50 != 0) continue;
    std::set<std::string> expected;
    for (const std::string& form : forms) {
      const std::set<std::string> exact = folding.Verses(form, false);
      expected.insert(exact.begin(), exact.end());
    }
    EXPECT_EQ(folding.Verses(bare, true), expected) << bare;
    if (several) ++classes;
  }
  EXPECT_GE(classes, leastClasses) << "words with accented spellings";
}

TEST(FoldingVocabulary, KingJamesVersion) {
  ExpectFoldingIsTheUnionOfItsSpellings(BuildDir() / "kjv", 6);
}

TEST(FoldingVocabulary, ReinaValera) {
  ExpectFoldingIsTheUnionOfItsSpellings(BuildDir() / "translations" / "rv1909", 700);
}

}  // namespace
}  // namespace search
