// veradyne-find over two copies of the King James text, every book twice in its file: more
// references than the searcher's found list holds. The tool prints every one of them, as the
// plain search counts them; the searcher's list stops at its memory guard.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/arena.h"
#include "platform/headless.h"
#include "search/found_list_sink.h"
#include "search/plain_search.h"
#include "search/search_run.h"
#include "test_support/temp_dir.h"
#include "text/library.h"
#include "tools/find/find.h"

namespace find {
namespace {

std::filesystem::path KjvDir() {
  const char* build = std::getenv("VERADYNE_BUILD");
  return std::filesystem::path(build != nullptr ? build : "build") / "kjv";
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(FindOverTwoCopies, PrintsEveryReferenceThePlainSearchCounts) {
  ASSERT_TRUE(std::filesystem::exists(KjvDir() / "GEN.TXT")) << KjvDir();
  test_support::TempDir dir;
  std::vector<std::vector<std::string>> books;
  for (int book = 1; book <= text::kBooks; ++book) {
    const std::string name = text::BookCatalogue()[book].Code.str() + ".TXT";
    const std::string text = ReadAll(KjvDir() / name);
    dir.Write(name, text + text);
    books.push_back(search::plain::ReadLines((dir.path() / name).string()));
  }
  const std::size_t expected = search::plain::Search(books, "e", 1).size();

  platform::HeadlessBackend screen;
  std::size_t printed = 0;
  std::string error;
  const int code = platform::RunHeadless(screen, [&] {
    platform::ResetArenas();
    OutputStream output([&](std::string_view bytes) {
      for (const char c : bytes) printed += c == '\n' ? 1 : 0;
      return std::string();
    });
    OutputStream errors([&](std::string_view bytes) {
      error.append(bytes);
      return std::string();
    });
    return FindReferences({"-d", dir.path().string(), "e"}, output, errors);
  });
  EXPECT_EQ(code, kFound);
  EXPECT_EQ(error, "");
  EXPECT_EQ(printed, expected);
  std::printf("e over two copies: %zu references\n", printed);

  // The searcher's found list, in the memory the searcher has, holds fewer and says so.
  platform::RunHeadless(screen, [&] {
    platform::ResetArenas();
    text::BookSelection all;
    for (auto& flag : all.flag) flag = 1;
    search::FoundList head = memory::kNil;
    search::FoundListSink records(head);
    const search::SearchResult result =
        search::SearchCriterion(text::Library((dir.path() / "").string()), all, String255("e"), 1,
                                search::SearchPlan(), records);
    EXPECT_EQ(result.outcome, search::SearchOutcome::kSearched);
    EXPECT_TRUE(result.matchesLeftOut);
    EXPECT_LT(static_cast<std::size_t>(search::CountFound(head)), expected);
    search::FreeFoundList(head);
    return 0;
  });
}

}  // namespace
}  // namespace find
