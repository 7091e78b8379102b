// The T window of the results browser: the verses of a match read back from the book file.
#include "results/verse_text_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory/blocks.h"
#include "platform/arena.h"
#include "results/browse_results.h"
#include "test_support/books.h"
#include "test_support/fresh_kit.h"
#include "test_support/recording_backend.h"
#include "text/side_data.h"

namespace results {
namespace {

using test_support::Page;
using test_support::RecordingBackend;
using test_support::TempDir;

const std::string kMark(1, '\x1f');

// Genesis with a heading and a verse of two lines.
const std::string kGenesis =
    "The First Book of Moses\r\n" + kMark +
    "GEN 1:1  In the beginning God created the heaven and the earth.\r\n" + kMark +
    "GEN 1:2  And the earth was without form, and void; and darkness was upon\r\n" +
    "the face of the deep. And the Spirit of God moved upon the face of the waters.\r\n" + kMark +
    "GEN 1:3  And God said, Let there be light: and there was light.\r\n";

// The window spans columns 28 to 78 and rows 3 to 22; its text columns 30 to 76 of rows 5 to
// 21.
constexpr int kLeft = 30;
constexpr int kWidth = 47;
constexpr int kTop = 5;
constexpr int kRows = 17;

class TextWindow : public ::testing::Test {
 protected:
  TextWindow() : library_(DosForm(dir_.path()) + "\\DATA\\") {
    std::filesystem::create_directories(dir_.path() / "data");
    dir_.Write("data/gen.txt", kGenesis);
  }
  static std::string DosForm(const std::filesystem::path& host) {
    std::string dos = "C:" + host.string();
    for (char& c : dos) {
      if (c == '/') c = '\\';
    }
    return dos;
  }
  std::vector<Page> Run(const std::vector<std::string>& references, const std::string& keys,
                        std::uint8_t verses, const std::string& criterion) {
    return Run(references, keys, verses, search::FoundBy::Plain(criterion));
  }
  std::vector<Page> Run(const std::vector<std::string>& references, const std::string& keys,
                        std::uint8_t verses, const search::FoundBy& words) {
    String255 viewer;
    screen_.Type(keys);
    platform::RunHeadless(screen_, [&] {
      test_support::FreshKit();
      test_support::StartKit();
      search::FoundList head = test_support::BuildList(references);
      BrowseResults({head, &library_, verses, &words}, viewer);
      search::FreeFoundList(head);
      return 0;
    });
    return BeforeKeys(keys);
  }
  // The picture before each key of the run (an extended key is read as two bytes).
  std::vector<Page> BeforeKeys(const std::string& keys) const {
    std::vector<Page> pictures;
    std::size_t wait = 0;
    for (std::size_t i = 0; i < keys.size() && wait < screen_.waits.size(); ++i) {
      pictures.push_back(screen_.waits[wait]);
      std::size_t bytes = 1;
      if (keys[i] == '<') {
        const std::size_t end = keys.find('>', i);
        const std::string name = keys.substr(i, end - i + 1);
        bytes = name == "<Esc>" || name == "<Enter>" ? 1 : 2;
        i = end;
      }
      wait += bytes;
    }
    return pictures;
  }
  // The text rows of a picture, each cut to the text columns.
  static std::vector<std::string> TextRows(const Page& p) {
    std::vector<std::string> rows;
    for (int r = kTop; r < kTop + kRows; ++r) {
      std::string row = p.Text(kLeft, r, kWidth);
      while (!row.empty() && row.back() == ' ') row.pop_back();
      rows.push_back(row);
    }
    return rows;
  }
  // The characters of a text row in the criterion words' colours (yellow on red).
  static std::string Marked(const Page& p, int row) {
    std::string marked;
    for (int c = kLeft; c < kLeft + kWidth; ++c) {
      marked += p.Attr(c, row) == 0x4E ? p.Text(c, row, 1) : std::string(" ");
    }
    while (!marked.empty() && marked.back() == ' ') marked.pop_back();
    return marked;
  }
  static std::vector<std::string> Rows(std::vector<std::string> rows) {
    rows.resize(kRows);
    return rows;
  }

  TempDir dir_{TempDir::Use::kWorkingDirectory};
  text::Library library_;
  RecordingBackend screen_;
};

TEST_F(TextWindow, OneVerseFramedTitledWrappedAndItsWordsHighlighted) {
  const std::vector<Page> shots = Run({"GEN 1:2"}, "T<Esc><Esc>", 1, "(EARTH | spirit) & deep");
  ASSERT_EQ(shots.size(), 3u);
  const Page& p = shots[1];
  // Blank frame and interior in white on blue, the title in white on light grey.
  for (int c = 28; c <= 78; ++c) {
    EXPECT_EQ(p.Attr(c, 3), 0x1F) << c;
    EXPECT_EQ(p.Attr(c, 22), 0x1F) << c;
  }
  EXPECT_EQ(p.Text(28, 3, 51), std::string(51, ' '));
  EXPECT_EQ(p.Text(29, 4, 49), std::string(21, ' ') + "GEN 1:2" + std::string(21, ' '));
  EXPECT_TRUE(p.AllAttr(29, 4, 49, 0x7F));
  // The half-block shadow in the results screen's red.
  for (int r = 4; r <= 22; ++r) EXPECT_EQ(p.Attr(79, r), 0x40) << r;
  EXPECT_EQ(p.Text(29, 23, 51), std::string(51, '\xdf'));
  EXPECT_EQ(p.Attr(29, 23) & 0x0F, 0x04);
  // The heading marks the recorded verse, in the list's yellow; the text wraps at blanks.
  EXPECT_EQ(TextRows(p), Rows({"\x10 GEN 1:2", "And the earth was without form, and void; and",
                               "darkness was upon the face of the deep. And the",
                               "Spirit of God moved upon the face of the", "waters."}));
  EXPECT_TRUE(p.AllAttr(kLeft, kTop, 9, 0x1E));
  EXPECT_EQ(Marked(p, kTop + 1), "        earth");
  EXPECT_EQ(Marked(p, kTop + 2), std::string(34, ' ') + "deep");
  EXPECT_EQ(Marked(p, kTop + 3), "Spirit");
  EXPECT_EQ(p.Attr(kLeft, kTop + 1), 0x1F);
  // All the text fits: no arrows in the bottom frame.
  EXPECT_EQ(p.Text(28, 22, 51), std::string(51, ' '));
  EXPECT_EQ(p.Picture(28, 3, 80, 23), R"(

                      GEN 1:2
  ► GEN 1:2
  And the earth was without form, and void; and
  darkness was upon the face of the deep. And the
  Spirit of God moved upon the face of the
  waters.













 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
}

// A list that took every byte of memory still leaves T what it needs to read its verses.
TEST_F(TextWindow, ThePlacesMarkedAreThoseTheSearchFoundInTheLinesItRead) {
  // The verse's line runs past column 80: its last "light" was not read.
  dir_.Write("data/gen.txt", kMark +
                                 "GEN 1:1  Let there be light: and there was light, and God saw "
                                 "the light, and it was good light.\r\n");
  struct Case {
    search::FoundBy criterion;
    std::vector<std::string> marked;  // the text rows
  };
  const std::vector<Case> cases = {
      {search::FoundBy::Plain("light"),
       {std::string(13, ' ') + "light" + std::string(16, ' ') + "light",
        std::string(12, ' ') + "light"}},
      {search::FoundBy::Plain("THE"), {"    the" + std::string(17, ' ') + "the", "        the"}},
      {search::FoundBy::Extended("=the", false), {"", "        the"}},
      {search::FoundBy::Extended("=The", true), {"", ""}},
      {search::FoundBy::Extended("\"saw the\" | !there", false), {"", "    saw the"}},
  };
  for (const Case& c : cases) {
    screen_.waits.clear();
    const std::vector<Page> shots = Run({"GEN 1:1"}, "T<Esc><Esc>", 1, c.criterion);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(TextRows(shots[1])[1], "Let there be light: and there was light, and");
    EXPECT_EQ(TextRows(shots[1])[2], "God saw the light, and it was good light.");
    EXPECT_EQ(Marked(shots[1], kTop + 1), c.marked[0]) << c.criterion.criterion();
    EXPECT_EQ(Marked(shots[1], kTop + 2), c.marked[1]) << c.criterion.criterion();
  }
}

TEST_F(TextWindow, AListThatFilledTheMemoryStillShowsItsVerses) {
  const search::FoundBy words = search::FoundBy::Plain("light");
  String255 viewer;
  screen_.Type("T<Esc><Esc>");
  std::int32_t listed = 0;
  platform::RunHeadless(screen_, [&] {
    test_support::FreshKit();
    test_support::StartKit();
    search::FoundList head = memory::kNil;
    search::FoundList tail = memory::kNil;
    while (search::AppendReference("GEN 1:3", head, tail)) ++listed;
    BrowseResults({head, &library_, 1, &words}, viewer);
    search::FreeFoundList(head);
    return 0;
  });
  EXPECT_EQ(listed, static_cast<std::int32_t>(platform::kConventionalBytes / 16));
  ASSERT_EQ(screen_.waits.size(), 3u);
  EXPECT_EQ(TextRows(screen_.waits[1]),
            Rows({"\x10 GEN 1:3", "And God said, Let there be light: and there was", "light."}));
}

TEST_F(TextWindow, CAndFHandTheVersesShownOnWithTheirReferenceAfterOrFirst) {
  const std::vector<Page> shots = Run({"GEN 1:2"}, "Tc<Down>F<Esc><Esc>", 2, "");
  ASSERT_EQ(shots.size(), 6u);
  const std::string verses =
      "And the earth was without form, and void; and darkness was upon the face of the deep. And "
      "the Spirit of God moved upon the face of the waters. And God said, Let there be light: and "
      "there was light.";
  const std::vector<std::string> copied = {verses + " (GEN 1:2-3 DATA)",
                                           "GEN 1:2-3 DATA " + verses};
  EXPECT_EQ(screen_.clipboard(), copied);
  EXPECT_EQ(dir_.Read("MYVERSES"), copied[0] + "\n" + copied[1] + "\n");
  // The title says so until the next key, then names the reference again.
  EXPECT_TRUE(shots[2].Text(29, 4, 49).find("Copied, and added to MYVERSES") != std::string::npos);
  EXPECT_EQ(shots[3].Text(29, 4, 49), std::string(21, ' ') + "GEN 1:2" + std::string(21, ' '));
}

TEST_F(TextWindow, ThreeVerseMatchShowsEachVerseUnderItsReference) {
  const std::vector<Page> shots = Run({"GEN 1:1"}, "T<Esc><Esc>", 3, "light");
  ASSERT_EQ(shots.size(), 3u);
  const Page& p = shots[1];
  EXPECT_EQ(p.Text(29, 4, 49), std::string(21, ' ') + "GEN 1:1" + std::string(21, ' '));
  EXPECT_EQ(TextRows(p),
            Rows({"\x10 GEN 1:1", "In the beginning God created the heaven and the", "earth.", "",
                  "  GEN 1:2", "And the earth was without form, and void; and",
                  "darkness was upon the face of the deep. And the",
                  "Spirit of God moved upon the face of the", "waters.", "", "  GEN 1:3",
                  "And God said, Let there be light: and there was", "light."}));
  EXPECT_EQ(Marked(p, kTop + 11), std::string(27, ' ') + "light");
  EXPECT_EQ(Marked(p, kTop + 12), "light");
  // The headings of the verses that follow are not marked.
  EXPECT_TRUE(p.AllAttr(kLeft, kTop + 4, 9, 0x1E));
}

TEST_F(TextWindow, ArrowsAndPagesScrollALongText) {
  // A verse of 31 lines: 32 window lines with the heading, 15 more than the 17 rows.
  std::string book = kMark + "GEN 1:1  line01";
  for (int i = 2; i <= 31; ++i) {
    book += "\r\n" + std::string(44, 'x') + (i < 10 ? " 0" : " ") + std::to_string(i);
  }
  dir_.Write("data/gen.txt", book + "\r\n");
  const std::vector<Page> shots =
      Run({"GEN 1:1"}, "T<Down><Down><PgDn><PgDn><Up><PgUp><Home><End><Esc><Esc>", 1, "");
  ASSERT_EQ(shots.size(), 11u);
  // The first text row after each key.
  const std::string x(44, 'x');
  const std::string heading = "\x10 GEN 1:1";
  const std::vector<std::string> tops = {heading,   "line01", x + " 02", x + " 15", x + " 15",
                                         x + " 14", heading,  heading,   x + " 15"};
  for (std::size_t i = 0; i < tops.size(); ++i) {
    EXPECT_EQ(TextRows(shots[i + 1])[0], tops[i]) << "after key " << i;
  }
  EXPECT_EQ(TextRows(shots[9])[16], x + " 31");
  // Arrows in the bottom frame: more below at first, above and below, then only above.
  EXPECT_EQ(shots[1].Text(74, 22, 3), "  \x19");
  EXPECT_EQ(shots[3].Text(74, 22, 3), "\x18 \x19");
  EXPECT_EQ(shots[9].Text(74, 22, 3), "\x18  ");
}

// The references heading the verses of a picture, the recorded one behind its mark.
std::vector<std::string> Headings(const std::vector<std::string>& rows) {
  std::vector<std::string> headings;
  for (const std::string& row : rows) {
    if (row.starts_with("\x10 GEN") || row.starts_with("  GEN")) headings.push_back(row);
  }
  return headings;
}

TEST_F(TextWindow, PagesPastTheVersesShownReadOnInTheBook) {
  // Each run: the keys after T, and the verses shown after each of them.
  struct Case {
    std::string reference;
    std::string keys;
    std::vector<std::vector<std::string>> shown;
  };
  const std::vector<Case> cases = {
      // PgDn past the match reads the verses after it; at the book's end it stays.
      {"GEN 1:1",
       "<PgDn><PgDn><PgUp>",
       {{"  GEN 1:2", "  GEN 1:3"}, {"  GEN 1:2", "  GEN 1:3"}, {"\x10 GEN 1:1"}}},
      // PgUp before the first verse reads back; at the book's start it stays.
      {"GEN 1:3", "<PgUp><PgUp>", {{"  GEN 1:1", "  GEN 1:2"}, {"  GEN 1:1", "  GEN 1:2"}}},
      // A (or a) shows the chapter from its verse 1, the recorded verse marked.
      {"GEN 1:3", "a", {{"  GEN 1:1", "  GEN 1:2", "\x10 GEN 1:3"}}},
      {"GEN 1:2", "<PgDn>A", {{"  GEN 1:3"}, {"  GEN 1:1", "\x10 GEN 1:2", "  GEN 1:3"}}},
  };
  for (const Case& c : cases) {
    screen_.waits.clear();
    const std::string keys = "T" + c.keys + "<Esc><Esc>";
    const std::vector<Page> shots = Run({c.reference}, keys, 1, "earth");
    ASSERT_EQ(shots.size(), c.shown.size() + 3) << keys;
    EXPECT_EQ(Headings(TextRows(shots[1])), std::vector<std::string>{"\x10 " + c.reference});
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      EXPECT_EQ(Headings(TextRows(shots[i + 2])), c.shown[i]) << keys << " after key " << i;
    }
  }
}

// The words are marked as the search finds them: without regard to case or accents, a
// ligature standing for its two letters, a word typed with an accent in that form only.
TEST_F(TextWindow, FoldedWordsAreMarkedInEveryForm) {
  dir_.Write("data/gen.txt",
             kMark + "GEN 1:1  C\x91sar vio al NI\xa5O; su coraz\xa2n, su corazon.\r\n");
  const std::vector<Page> shots = Run(
      {"GEN 1:1"}, "T<Esc><Esc>", 1, search::FoundBy::Plain("caesar & ni\xa4o & coraz\xa2n", true));
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(Marked(shots[1], kTop + 1), "C\x91sar        NI\xa5O     coraz\xa2n");
}

TEST_F(TextWindow, TheVersesShownAreThoseTheMatchRead) {
  // The verses from the recorded one to the one that completed the match, the book read again
  // with what found the list; all n for a list no criterion found, or where the book no longer
  // gives the match.
  struct Case {
    std::string reference;
    std::uint8_t n;
    search::FoundBy criterion;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"GEN 1:1", 3, search::FoundBy::Plain("beginning"), {"\x10 GEN 1:1"}},
      {"GEN 1:1", 3, search::FoundBy::Plain("spirit & beginning"), {"\x10 GEN 1:1", "  GEN 1:2"}},
      {"GEN 1:1",
       3,
       search::FoundBy::Plain("gen & light"),
       {"\x10 GEN 1:1", "  GEN 1:2", "  GEN 1:3"}},
      {"GEN 1:1", 3, search::FoundBy::Extended("=earth & !light", false), {"\x10 GEN 1:1"}},
      {"GEN 1:1",
       3,
       search::FoundBy::Extended("\"earth and\"", false),
       {"\x10 GEN 1:1", "  GEN 1:2"}},
      // The window that held slid past GEN 1:1, whose "beginning" kept it from holding sooner:
      // GEN 1:2 alone would hold, but the search judged GEN 1:2 and 1:3.
      {"GEN 1:2",
       2,
       search::FoundBy::Extended("=earth & !beginning", false),
       {"\x10 GEN 1:2", "  GEN 1:3"}},
      {"GEN 1:1", 3, search::FoundBy(), {"\x10 GEN 1:1", "  GEN 1:2", "  GEN 1:3"}},
      {"GEN 1:1", 3, search::FoundBy::Plain("zebra"), {"\x10 GEN 1:1", "  GEN 1:2", "  GEN 1:3"}},
  };
  for (const Case& c : cases) {
    screen_.waits.clear();
    const std::vector<Page> shots = Run({c.reference}, "TN<Esc><Esc>", c.n, c.criterion);
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(Headings(TextRows(shots[1])), c.shown) << c.criterion.criterion();
    // Read again (N), the same verses.
    EXPECT_EQ(shots[2], shots[1]) << c.criterion.criterion();
  }
}

TEST_F(TextWindow, ReadOnTheMatchsWordsStayMarked) {
  const std::vector<Page> shots = Run({"GEN 1:1"}, "T<PgDn><Esc><Esc>", 1, "earth");
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_EQ(TextRows(shots[2])[1], "And the earth was without form, and void; and");
  EXPECT_EQ(Marked(shots[2], kTop + 1), "        earth");
}

TEST_F(TextWindow, LeftAndRightMoveTheListAndTheTextFollows) {
  const std::vector<Page> shots =
      Run({"GEN 1:1", "GEN 1:2", "GEN 1:3"}, "T<Right><Right><Right><Left><Esc><Esc>", 1, "");
  ASSERT_EQ(shots.size(), 7u);
  const char* titles[] = {"GEN 1:1", "GEN 1:2", "GEN 1:3", "GEN 1:3", "GEN 1:2"};
  for (std::size_t i = 0; i < 5; ++i) {
    const Page& p = shots[i + 1];
    EXPECT_EQ(p.Text(50, 4, 7), titles[i]) << i;
    EXPECT_EQ(TextRows(p)[0], std::string("\x10 ") + titles[i]) << i;
    // The list's highlight (yellow on red) stands on the same reference.
    const int listRow = (titles[i][6] - '0') + 6;
    EXPECT_EQ(p.Text(10, listRow, 7), titles[i]) << i;
    EXPECT_EQ(p.Attr(10, listRow), 0x4E) << i;
  }
  // Esc closes the text window on the moved highlight.
  EXPECT_EQ(shots[6].Attr(10, 8), 0x4E);
  EXPECT_EQ(shots[6].Attr(10, 7), 0x1E);
}

TEST_F(TextWindow, EscOrTClosesBackToTheScreenAsItWas) {
  for (const char* close : {"<Esc>", "T", "t"}) {
    screen_.waits.clear();
    const std::vector<Page> shots =
        Run({"GEN 1:1", "GEN 1:2"}, std::string("<Down>T<PgDn>") + close + "<Esc>", 2, "earth");
    ASSERT_EQ(shots.size(), 5u) << close;
    EXPECT_EQ(shots[4].Rows(), shots[1].Rows()) << close;
    EXPECT_EQ(shots[4].Attrs(), shots[1].Attrs()) << close;
    EXPECT_NE(shots[2].Rows(), shots[1].Rows()) << close;
  }
}

TEST_F(TextWindow, AMissingOrChangedBookFileIsToldInTheWindow) {
  const std::vector<Page> shots = Run({"EXO 1:1", "GEN 9:9"}, "T<Right><Esc><Esc>", 1, "");
  ASSERT_EQ(shots.size(), 4u);
  const std::vector<std::string> missing = TextRows(shots[1]);
  EXPECT_EQ(missing[0], "The book file cannot be opened:");
  EXPECT_EQ(missing[1], DosForm(dir_.path()) + "\\DATA\\EXO.TXT");
  EXPECT_EQ(shots[1].Text(50, 4, 7), "EXO 1:1");
  const std::vector<std::string> changed = TextRows(shots[2]);
  EXPECT_EQ(changed[0], "The book file no longer holds this verse; it");
  EXPECT_EQ(changed[1], "has changed since the search.");
  // The list goes on in its own colours.
  EXPECT_EQ(shots[3].Attr(10, 8), 0x4E);
}

// John with Strong's numbers after its words, and a lexicon beside it.
const std::string kTaggedJohn =
    "John\r\n" + kMark +
    "JOH 3:16  For <G1063> God <G2316> so <G3779> loved <G0025> the world\r\n" +
    "<G2889>, that <G5620> he gave <G1325>\r\n";
const std::string kLexicon =
    "G0025\t\xCE\xB1\tagap\xC3\xA1\xC5\x8D\tag-ap-ah'-o\tto love (in a social or moral sense)\t\n"
    "G1063\t\xCE\xB3\tg\xC3\xA1r\tgar\tproperly, \xCE\xB8\xCE\xAD\xCF\x89 the\xC5\x8D assigning a "
    "reason\t\n";

TEST_F(TextWindow, StrongsNumbersAreHiddenShownWithNAndListedWithL) {
  dir_.Write("data/joh.txt", kTaggedJohn);
  dir_.Write("data/STRONGS.LEX", kLexicon);
  const std::vector<Page> shots = Run({"JOH 3:16"}, "TNNL<Down>L<Esc><Esc>", 1, "<G0025> & world");
  ASSERT_EQ(shots.size(), 8u);
  // Hidden: the words alone; the searched number marks the word it follows.
  EXPECT_EQ(TextRows(shots[1]),
            Rows({"\x10 JOH 3:16", "For God so loved the world, that he gave"}));
  EXPECT_EQ(Marked(shots[1], kTop + 1), "           loved     world");
  // N shows them, the number itself marked as a word of the criterion; N again hides them.
  EXPECT_EQ(TextRows(shots[2]),
            Rows({"\x10 JOH 3:16", "For <G1063> God <G2316> so <G3779> loved",
                  "<G0025> the world <G2889>, that <G5620> he gave", "<G1325>"}));
  EXPECT_EQ(Marked(shots[2], kTop + 1), std::string(35, ' ') + "loved");
  EXPECT_EQ(Marked(shots[2], kTop + 2), "<G0025>     world");
  EXPECT_EQ(TextRows(shots[3]), TextRows(shots[1]));
  // L: each number of the verse with its transliteration and definition, the searched ones
  // first, the others in the verse's order.
  const Page& lexicon = shots[4];
  EXPECT_EQ(lexicon.Text(29, 4, 49),
            std::string(17, ' ') + "Strong's Numbers" + std::string(16, ' '));
  EXPECT_EQ(TextRows(lexicon),
            Rows({"G0025 agap\xA0o", "  to love (in a social or moral sense)", "G1063 g\xA0r",
                  "  properly, theo assigning a reason", "G2316 not in the lexicon",
                  "G3779 not in the lexicon", "G2889 not in the lexicon",
                  "G5620 not in the lexicon", "G1325 not in the lexicon"}));
  EXPECT_EQ(lexicon.Attr(kLeft, kTop), 0x1E);
  // L (or Esc) from the lexicon is the text window again; Esc from it the list as it was.
  EXPECT_EQ(shots[6], shots[1]);
  EXPECT_EQ(shots[7], shots[0]);
}

TEST_F(TextWindow, TheLexiconWindowSaysWhatIsMissing) {
  dir_.Write("data/joh.txt", kTaggedJohn);
  const std::vector<Page> without = Run({"JOH 3:16"}, "TL<Esc><Esc><Esc>", 1, "world");
  ASSERT_GE(without.size(), 3u);
  EXPECT_EQ(TextRows(without[2])[0], "No lexicon beside the book files (STRONGS.LEX).");
  EXPECT_EQ(TextRows(without[2])[1], "G1063");
}

// The characters of a text row in the colours `attr`, blanks elsewhere.
std::string InColours(const Page& p, int row, std::uint16_t attr) {
  std::string shown;
  for (int c = kLeft; c < kLeft + kWidth; ++c) {
    shown += p.Attr(c, row) == attr ? p.Text(c, row, 1) : std::string(" ");
  }
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown;
}

// The side data beside the books: the words of Christ in light red, the translators' words in
// light cyan also inside them (M switches both), headings above the verse, a verse with notes
// marked, and O lists its notes.
TEST_F(TextWindow, ShowsWhatTheSideDataKeepsOfTheVerses) {
  text::SideDataWriter writer;
  text::VerseSide& first = writer.Verse({1, 1, 1});
  first.spans = {{text::SpanKind::kRed, 0, 20}, {text::SpanKind::kAdded, 17, 3}};
  first.headings = {"The Creation"};
  first.notes = {{text::NoteKind::kNote, "Heb. first", 7, 9},
                 {text::NoteKind::kCrossReference, "Joh 1:1", 0, 0}};
  std::string problem;
  ASSERT_FALSE(writer.Write(dir_.Name("data/SIDE.DAT"), problem)) << problem;

  const std::vector<Page> shots = Run({"GEN 1:1"}, "TMMO<Esc>M<Esc><Esc>", 2, "heaven & deep");
  ASSERT_EQ(shots.size(), 8u);
  const Page& p = shots[1];
  EXPECT_EQ(TextRows(p), Rows({"   The Creation", "\x10 GEN 1:1 *",
                               "In the beginning God created the heaven and the", "earth.", "",
                               "  GEN 1:2", "And the earth was without form, and void; and",
                               "darkness was upon the face of the deep. And the",
                               "Spirit of God moved upon the face of the", "waters."}));
  EXPECT_EQ(p.Attr(kLeft + 3, kTop), 0x1A);
  EXPECT_EQ(InColours(p, kTop + 2, 0x1C), "In the beginning");
  EXPECT_EQ(InColours(p, kTop + 2, 0x1B), "                 God");
  EXPECT_EQ(Marked(p, kTop + 2), std::string(33, ' ') + "heaven");
  // M shows the words in the verses' white, M again in their colours.
  EXPECT_EQ(InColours(shots[2], kTop + 2, 0x1C), "");
  EXPECT_EQ(InColours(shots[2], kTop + 2, 0x1B), "");
  EXPECT_EQ(shots[3], p);
  // O: the notes of the verses shown, each led by its word; Esc back to the text.
  EXPECT_EQ(TextRows(shots[4]), Rows({"GEN 1:1", "  beginning: Heb. first", "  See Joh 1:1"}));
  EXPECT_EQ(shots[4].Text(29, 4, 49), std::string(22, ' ') + "Notes" + std::string(22, ' '));
  EXPECT_EQ(shots[5], p);
}

// A field's term is marked only inside its field's words; one that stands beside the text, in
// the notes, marks nothing.
TEST_F(TextWindow, AFieldsTermIsMarkedOnlyInsideItsField) {
  text::SideDataWriter writer;
  text::VerseSide& first = writer.Verse({1, 1, 1});
  first.spans = {{text::SpanKind::kRed, 0, 16}};  // "In the beginning"
  first.notes = {{text::NoteKind::kNote, "Heb. heaven", 0, 0}};
  std::string problem;
  ASSERT_FALSE(writer.Write(dir_.Name("data/SIDE.DAT"), problem)) << problem;

  const std::vector<Page> shots =
      Run({"GEN 1:1"}, "T<Esc><Esc>", 1,
          search::FoundBy::Extended("red:=the | note:heaven | =earth", false));
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(TextRows(shots[1])[1], "In the beginning God created the heaven and the");
  EXPECT_EQ(Marked(shots[1], kTop + 1), "   the");
  EXPECT_EQ(Marked(shots[1], kTop + 2), "earth");
}

TEST_F(TextWindow, AVerseWithoutNumbersListsNone) {
  const std::vector<Page> shots = Run({"GEN 1:1"}, "TL<Esc><Esc><Esc>", 1, "earth");
  ASSERT_GE(shots.size(), 3u);
  EXPECT_EQ(TextRows(shots[2])[0], "The verses shown hold no Strong's numbers.");
  EXPECT_EQ(TextRows(shots[1]),
            Rows({"\x10 GEN 1:1", "In the beginning God created the heaven and the", "earth."}));
}

}  // namespace
}  // namespace results
