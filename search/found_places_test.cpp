// The places a window's marks are made from: found by the one matcher, on the lines as the
// search reads them.
#include "search/found_places.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "search/plain_criterion.h"
#include "search/tokenizer.h"

namespace search {
namespace {

const std::string kMark(1, '\x1f');

// Each place as "line:from-to".
std::vector<std::string> Places(const extended::Criterion& criterion,
                                const std::vector<std::string>& lines) {
  std::vector<ReadLine> read;
  read.reserve(lines.size());
  for (const std::string& line : lines) read.push_back({line, line.starts_with(kMark)});
  std::vector<std::string> places;
  ForEachFoundPlace(criterion, read, [&](std::size_t line, std::size_t from, std::size_t to) {
    places.push_back(std::to_string(line) + ":" + std::to_string(from) + "-" + std::to_string(to));
  });
  return places;
}

std::unique_ptr<extended::Criterion> Plain(const std::string& typed) {
  TokenList tokens;
  TokenizeCriterion(String255(typed), tokens);
  auto criterion = std::make_unique<extended::Criterion>();
  PlainAsExtended(tokens, *criterion);
  return criterion;
}

std::unique_ptr<extended::Criterion> Extended(const std::string& typed, bool exactCase = false) {
  auto criterion = std::make_unique<extended::Criterion>();
  EXPECT_FALSE(extended::ParseCriterion(typed, exactCase, *criterion).failed()) << typed;
  return criterion;
}

TEST(FoundPlaces, APlainCriterionsWordsArePartsOfWordsInTheLinesWholeUpToColumn80) {
  const std::string longLine =
      std::string(76, 'x') + " the end";  // "the" at 77 to 79, "end" past 80
  const std::vector<std::string> lines = {kMark + "GEN 1:1  In THE beginning", "then " + longLine};
  // The reference is read as the plain language reads it; case aside; a word cut at column 80
  // is not in the line.
  EXPECT_EQ(Places(*Plain("gen | the | end"), lines),
            (std::vector<std::string>{"0:1-4", "0:13-16", "1:0-3"}));
  EXPECT_EQ(Places(*Plain("(xend | the) & beginning"), lines),
            (std::vector<std::string>{"0:13-16", "1:0-3", "0:17-26"}));
}

TEST(FoundPlaces, AnExtendedCriterionsTermsStandInTheVerseTextAsItsKindsSay) {
  const std::vector<std::string> lines = {kMark + "GEN 1:1  And God said, Let", "there be light",
                                          kMark + "GEN 1:2  and there was God"};
  // The reference is not text; whole words, starts, a phrase across lines on each line; the
  // terms under a ! are not marked; case counts when asked.
  EXPECT_EQ(Places(*Extended("=gen | =God"), lines),
            (std::vector<std::string>{"0:14-17", "2:24-27"}));
  EXPECT_EQ(Places(*Extended("ther* & !said"), lines),
            (std::vector<std::string>{"1:0-4", "2:14-18"}));
  EXPECT_EQ(Places(*Extended("\"said let there\""), lines),
            (std::vector<std::string>{"0:18-27", "1:0-5"}));
  EXPECT_EQ(Places(*Extended("and", true), lines), (std::vector<std::string>{"2:10-13"}));
}

}  // namespace
}  // namespace search
