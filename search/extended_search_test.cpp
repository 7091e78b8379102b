#include "search/extended_search.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/arena.h"
#include "search/found_list_sink.h"
#include "test_support/books.h"

namespace search {
namespace {

using test_support::TempDir;
using test_support::Verses;

std::vector<std::string> Found(const TempDir& dir, const std::string& criterion, bool exactCase,
                               std::uint8_t n) {
  auto parsed = std::make_unique<extended::Criterion>();
  EXPECT_FALSE(extended::ParseCriterion(criterion, exactCase, *parsed).failed()) << criterion;
  FoundList head = memory::kNil;
  FoundListSink records(head);
  SearchExtended(test_support::LibraryIn(dir), test_support::SelectionOf({"GEN"}), *parsed, n,
                 SearchPlan(), records);
  std::vector<std::string> found = test_support::References(head);
  FreeFoundList(head);
  return found;
}

TEST(ExtendedSearch, EachTermOverTheVerseWindow) {
  platform::ConventionalMemory().Reset(platform::kConventionalBytes);
  TempDir dir;
  const std::string bytes =
      "\x1fGEN 1:1  I am the good shepherd: the good shepherd giveth his life for the\r\n"
      "sheep.\r\n"
      "\x1fGEN 1:2  The LORD is my shepherd; I shall not want. For the love of\r\n"
      "\x1fGEN 1:3  money is the root of all evil, said the Lord's servant\r\n";
  test_support::WriteBook(dir, "GEN", bytes);
  const struct {
    const char* criterion;
    bool exactCase;
    std::uint8_t n;
    std::vector<std::string> found;
  } kCases[] = {
      // A ! judges whole verses: the first verse has its sheep on its second line.
      {"shepherd & !sheep", false, 1, {"GEN 1:2"}},
      {"shepherd & !sheep", false, 2, {"GEN 1:2"}},  // verses 2 and 3, at the end
      {"shepherd & !sheep", false, 3, {}},
      {"!shepherd", false, 1, {"GEN 1:3"}},
      // Without one the window is judged at every line, as the plain criterion is.
      {"shepherd & sheep", false, 1, {"GEN 1:1"}},
      {"shepherd & sheep", false, 3, {"GEN 1:1"}},
      // A phrase across a verse end needs both verses in the window.
      {"\"love of money\"", false, 1, {}},
      {"\"love of money\"", false, 2, {"GEN 1:2"}},
      // Whole words: after an apostrophe, at a line start, before a verse end.
      {"=s", false, 1, {"GEN 1:3"}},
      {"=sheep", false, 1, {"GEN 1:1"}},
      {"=servant", false, 1, {"GEN 1:3"}},
      {"=the & *herd", false, 1, {"GEN 1:1", "GEN 1:2"}},
      // References are not text.
      {"gen | =1", false, 1, {}},
      // Case.
      {"=LORD", false, 1, {"GEN 1:2", "GEN 1:3"}},
      {"=LORD", true, 1, {"GEN 1:2"}},
      {"=Lord", true, 1, {"GEN 1:3"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Found(dir, c.criterion, c.exactCase, c.n), c.found)
        << c.criterion << (c.exactCase ? ", case" : "") << ", " << +c.n << " verses";
  }
  EXPECT_EQ(memory::LargestFreeBlock(), static_cast<std::int32_t>(platform::kConventionalBytes));
}

}  // namespace
}  // namespace search
