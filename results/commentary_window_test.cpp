// X and K of the text window: a verse's cross references, Enter showing one, and the
// commentaries' entries on it; each closing to the page as it was.
#include "results/commentary_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/arena.h"
#include "results/browse_results.h"
#include "test_support/books.h"
#include "test_support/fresh_kit.h"
#include "test_support/recording_backend.h"
#include "text/commentaries.h"
#include "text/side_data.h"
#include "text/topics.h"

namespace results {
namespace {

using test_support::Page;
using test_support::RecordingBackend;
using test_support::TempDir;

const std::string kMark(1, '\x1f');
const std::string kGenesis = "The First Book of Moses\r\n" + kMark +
                             "GEN 1:1  In the beginning God created the heaven and the earth.\r\n" +
                             kMark + "GEN 1:2  And the earth was without form, and void.\r\n" +
                             kMark +
                             "GEN 1:3  And God said, Let there be light: and there was light.\r\n";

// The text rows of the passage frame: columns 30 to 76 of rows 5 to 21, the title on row 4.
constexpr int kLeft = 30;
constexpr int kWidth = 47;

std::vector<std::string> TextRows(const Page& p, int rows) {
  std::vector<std::string> text;
  for (int r = 5; r < 5 + rows; ++r) {
    std::string row = p.Text(kLeft, r, kWidth);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    text.push_back(row);
  }
  return text;
}

std::string Title(const Page& p) {
  std::string title = p.Text(29, 4, 49);
  title.erase(0, title.find_first_not_of(' '));
  title.erase(title.find_last_not_of(' ') + 1);
  return title;
}

// Genesis, whose side data has GEN 1:3 cite GEN 1:1; commentaries in comments/ on GEN 1:1-3.
class ExplainedVerse : public ::testing::Test {
 protected:
  ExplainedVerse() : library_(dir_.Name("data/")) {
    dir_.Write("data/GEN.TXT", kGenesis);
    text::SideDataWriter side("gen");
    side.Verse({1, 1, 3}).links.push_back({{1, 1, 1}, {1, 1, 1}});
    Write(side, text::SideDataFile(dir_.Name("data/")));
    AddCommentary("ONE", "The first words of the book.");
  }
  void AddCommentary(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(dir_.path() / "comments");
    text::SideDataWriter commentary("The " + name + " Commentary");
    commentary.AddEntry({{{1, 1, 1}, {1, 1, 3}}, text});
    commentary.Verse({1, 1, 2}).links.push_back({{1, 1, 3}, {1, 1, 3}});
    Write(commentary, text::CommentaryFile(dir_.Name("comments/"), name));
  }
  static void Write(const text::SideDataWriter& writer, const std::string& file) {
    std::string problem;
    ASSERT_FALSE(writer.Write(file, problem)) << problem;
  }
  // The page before each key: a key of one byte each (no extended keys).
  std::vector<Page> Run(const std::string& reference, const std::string& keys) {
    String255 viewer;
    screen_.Type(keys);
    platform::RunHeadless(screen_, [&] {
      test_support::FreshKit();
      test_support::StartKit();
      search::FoundList head = test_support::BuildList({reference});
      FoundText found{head, &library_, 1, nullptr};
      found.commentaries = dir_.Name("comments/");
      BrowseResults(found, viewer);
      search::FreeFoundList(head);
      return 0;
    });
    return screen_.waits;
  }

  TempDir dir_{TempDir::Use::kWorkingDirectory};
  text::Library library_;
  RecordingBackend screen_;
};

// In T on GEN 1:3, X lists GEN 1:1 that it cites and GEN 1:2 whose commentary cites it; Enter
// opens the results browser on GEN 1:1, whose T shows it; Esc or Backspace gives back the list,
// Esc the text.
TEST_F(ExplainedVerse, XListsTheCrossReferencesAndEnterBrowsesOne) {
  for (const char* back : {"\x1b", "\b"}) {
    screen_.waits.clear();
    const std::vector<Page> shots =
        Run("GEN 1:3", std::string("TX\rT\x1b") + back + "\x1b\x1b\x1b");
    ASSERT_EQ(shots.size(), 9u);
    const Page& list = shots[2];
    EXPECT_EQ(Title(list), "Topics and cross references of GEN 1:3");
    EXPECT_EQ(TextRows(list, 3), (std::vector<std::string>{"GEN 1:1         cited     text",
                                                           "GEN 1:2         cites it  ONE", ""}));
    EXPECT_TRUE(list.AllAttr(kLeft, 5, kWidth, list.Attr(kLeft, 5)));
    EXPECT_NE(list.Attr(kLeft, 5), list.Attr(kLeft, 6)) << "the first line is highlighted";
    const Page& browser = shots[3];
    EXPECT_EQ(browser.Text(5, 3, 21), shots[1].Text(5, 3, 21)) << "1 Found, as the first list";
    EXPECT_EQ(shots[0].Text(10, 7, 8), "GEN 1:3 ");
    EXPECT_EQ(browser.Text(10, 7, 8), "GEN 1:1 ");
    EXPECT_EQ(Title(shots[4]), "GEN 1:1");
    EXPECT_EQ(TextRows(shots[4], 2),
              (std::vector<std::string>{"\x10 GEN 1:1",
                                        "In the beginning God created the heaven and the"}));
    EXPECT_EQ(shots[5].Rows(), browser.Rows());
    EXPECT_EQ(shots[6].Rows(), list.Rows()) << (*back == '\b' ? "Backspace" : "Esc");
    EXPECT_EQ(shots[7].Rows(), shots[1].Rows());
    EXPECT_EQ(shots[7].Attrs(), shots[1].Attrs());
  }
}

// The browser X opens searches nothing inside its list: I and X are passed over there.
TEST_F(ExplainedVerse, TheBrowserOnACrossReferenceSearchesNothing) {
  const std::vector<Page> shots = Run("GEN 1:3", "TX\rIX\b\x1b\x1b\x1b");
  ASSERT_EQ(shots.size(), 9u);
  EXPECT_EQ(shots[4].Rows(), shots[3].Rows());
  EXPECT_EQ(shots[5].Rows(), shots[3].Rows());
  EXPECT_EQ(shots[6].Rows(), shots[2].Rows());
}

// With topics beside the books, X lists those citing the verse first; Enter browses a topic's
// verses in its order.
TEST_F(ExplainedVerse, XListsTheTopicsFirstAndEnterBrowsesOne) {
  std::vector<text::NamedList> topics{
      {"LIGHT", {{"", {{{1, 1, 3}, {1, 1, 3}}, {{1, 1, 1}, {1, 1, 1}}}}}},
      {"DARKNESS", {{"", {{{1, 1, 2}, {1, 1, 2}}}}}},
  };
  std::string problem;
  long distinct = 0;
  ASSERT_FALSE(text::WriteTopics(text::TopicsFileIn(dir_.Name("data/")), "topics", topics, problem,
                                 distinct))
      << problem;
  const std::vector<Page> shots = Run("GEN 1:3", "TX\r\x1b\x1b\x1b\x1b");
  ASSERT_EQ(shots.size(), 7u);
  EXPECT_EQ(TextRows(shots[2], 3),
            (std::vector<std::string>{"LIGHT           topic", "GEN 1:1         cited     text",
                                      "GEN 1:2         cites it  ONE"}));
  EXPECT_EQ(shots[3].Text(10, 7, 8), "GEN 1:3 ");
  EXPECT_EQ(shots[3].Text(10, 8, 8), "GEN 1:1 ");
  EXPECT_EQ(shots[4].Rows(), shots[2].Rows());
}

// K with one commentary opens its entry, titled with the range; with two a list comes first.
TEST_F(ExplainedVerse, KShowsTheCommentarysEntryWithItsRange) {
  std::vector<Page> shots = Run("GEN 1:2", "TK\x1b\x1b\x1b");
  ASSERT_GE(shots.size(), 4u);
  EXPECT_EQ(Title(shots[2]), "ONE on GEN 1:1-3");
  EXPECT_EQ(TextRows(shots[2], 2), (std::vector<std::string>{"The first words of the book.", ""}));
  EXPECT_EQ(shots[3].Rows(), shots[1].Rows());

  AddCommentary("TWO", "Another word on the beginning.");
  screen_.waits.clear();
  // Down is read as two bytes.
  shots = Run("GEN 1:2", "TK<Down><Enter><Esc><Esc><Esc><Esc>");
  ASSERT_GE(shots.size(), 9u);
  EXPECT_EQ(Title(shots[2]), "Commentaries");
  EXPECT_EQ(TextRows(shots[2], 2),
            (std::vector<std::string>{"ONE  The ONE Commentary", "TWO  The TWO Commentary"}));
  EXPECT_EQ(Title(shots[5]), "TWO on GEN 1:1-3");
  EXPECT_EQ(TextRows(shots[5], 1), std::vector<std::string>{"Another word on the beginning."});
  EXPECT_EQ(shots[6].Rows(), shots[4].Rows());
  EXPECT_EQ(shots[7].Rows(), shots[1].Rows());
}

}  // namespace
}  // namespace results
