// The Reina-Valera's numbering against the imported texts: every verse the table moves is, by
// its length, the King James verse (or verses) it says, and better so than at its own number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "text/book_table.h"
#include "text/numbering.h"

namespace text {
namespace {

using Verses = std::map<std::pair<int, int>, std::size_t>;  // chapter and verse: text length

// The verses of a book file with the length of each one's text; empty when there is none.
Verses VersesOf(const std::filesystem::path& file) {
  Verses verses;
  std::ifstream in(file, std::ios::binary);
  std::pair<int, int> current{0, 0};
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with('\x1F')) {
      std::istringstream words(line.substr(5));
      char colon = 0;
      words >> current.first >> colon >> current.second;
      std::string text;
      std::getline(words, text);
      verses[current] = text.size() - std::min(text.size(), text.find_first_not_of(' '));
    } else if (current.first != 0) {
      verses[current] += line.size() + 1;
    }
  }
  return verses;
}

// How far a Spanish text's length is from the English one's (the two run about as long).
double Distance(std::size_t spanish, std::size_t english) {
  return std::abs(
      std::log((static_cast<double>(spanish) + 1.0) / (static_cast<double>(english) + 1.0)));
}

TEST(ReinaValeraNumbering, HoldsOnTheImportedTexts) {
  const std::filesystem::path root = VERADYNE_TRANSLATIONS;
  if (!std::filesystem::exists(root / "rv1909" / "JON.TXT")) {
    GTEST_SKIP() << "The Reina-Valera is not imported (Debian package sword-text-sparv).";
  }
  int lacking = 0;
  std::vector<std::string_view> books;
  for (const Renumbering& run : ReinaValeraRenumbering()) {
    if (std::find(books.begin(), books.end(), run.book) == books.end()) books.push_back(run.book);
  }
  for (const std::string_view code : books) {
    const int book = BookWithCode(code);
    const Verses english = VersesOf(root / "kjv" / (std::string(code) + ".TXT"));
    const Verses spanish = VersesOf(root / "rv1909" / (std::string(code) + ".TXT"));
    // The English verses each Spanish one holds by the table, and those it moves.
    std::map<std::pair<int, int>, std::size_t> held;
    std::vector<std::pair<int, int>> targets;
    double unmoved = 0;
    for (const auto& [number, length] : english) {
      const VerseNumber place =
          Renumbered(VerseNumber{book, static_cast<std::uint16_t>(number.first),
                                 static_cast<std::uint16_t>(number.second)},
                     Numbering::kKingJames, Numbering::kReinaValera);
      const std::pair<int, int> at{place.chapter, place.verse};
      held[at] += length;
      if (at == number) continue;
      ASSERT_TRUE(spanish.contains(at)) << VerseText(place);
      targets.push_back(at);
      const auto same = spanish.find(number);
      if (same == spanish.end() || same->second == 0) {
        ++lacking;
        unmoved += 10;
      } else {
        unmoved += Distance(same->second, length);
      }
    }
    double moved = 0;
    std::sort(targets.begin(), targets.end());
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    for (const auto& at : targets) {
      const double distance = Distance(spanish.at(at), held.at(at));
      EXPECT_LT(distance, std::log(1.8)) << code << " " << at.first << ":" << at.second;
      moved += distance;
    }
    EXPECT_LT(moved, unmoved / 3) << code;
  }
  EXPECT_EQ(lacking, 18) << "the King James verses the Reina-Valera lacks at their own number";
}

}  // namespace
}  // namespace text
