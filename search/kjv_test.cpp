// The engine against the plain search on the imported King James text, all 66 books.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/arena.h"
#include "search/book_table.h"
#include "search/plain_search.h"
#include "search/search_run.h"

namespace search {
namespace {

// VERADYNE_KJV_DIR, else the kjv folder of the build (VERADYNE_BUILD, set by CTest).
std::filesystem::path KjvDir() {
  if (const char* dir = std::getenv("VERADYNE_KJV_DIR")) return dir;
  if (const char* build = std::getenv("VERADYNE_BUILD"))
    return std::filesystem::path(build) / "kjv";
  return {};
}

TEST(Kjv, TheEngineGivesThePlainSearchesAnswers) {
  const std::filesystem::path dir = KjvDir();
  if (dir.empty() || !std::filesystem::exists(dir / "GEN.TXT")) {
    GTEST_SKIP() << "No imported King James text (GEN.TXT) in '" << dir.string()
                 << "': run veradyne-import or set VERADYNE_KJV_DIR";
  }
  platform::ConventionalMemory().Reset(platform::kConventionalBytes);
  BookTable table = BookCatalogue();
  std::vector<std::vector<std::string>> books;
  for (int i = 1; i <= kBooks; ++i) {
    const std::string path = (dir / (table[i].FileName.str() + ".TXT")).string();
    ASSERT_LE(path.size(), 79u) << path;
    table[i].FileName.Assign(path);
    books.push_back(plain::ReadLines(path));
  }
  const char* const criteria[] = {
      "love",
      "Melchisedec",
      "the",
      "love & (brother | sister)",
      "(faith | hope) & charity",
      "faith | hope | charity | grace | mercy | peace | truth | light | life | joy",
      "LORD & God & Israel",
  };
  for (const char* criterion : criteria) {
    for (const std::uint8_t n : {1, 2, 5, 9}) {
      FoundList head = memory::kNil;
      ASSERT_EQ(SearchCriterion(table, String255(criterion), n, head, false),
                SearchOutcome::kSearched);
      std::vector<std::string> found;
      for (FoundList node = head; node != memory::kNil; node = NodeAt(node)->Next) {
        found.push_back(NodeAt(node)->Reference.str());
      }
      FreeFoundList(head);
      const std::vector<std::string> expected = plain::Search(books, criterion, n);
      EXPECT_EQ(found.size(), expected.size()) << criterion << " at " << +n;
      EXPECT_TRUE(found == expected) << criterion << " at " << +n;
      if (n == 1) std::printf("%-76s %6zu\n", criterion, found.size());
    }
  }
}

}  // namespace
}  // namespace search
