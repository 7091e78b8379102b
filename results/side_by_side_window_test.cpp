// The W window of the results browser: a match's verses in every listed translation.
#include "results/side_by_side_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

std::string Book(const std::string& title, const std::vector<std::string>& verses) {
  std::string text = title + "\r\n";
  for (const std::string& verse : verses) text += kMark + verse + "\r\n";
  return text;
}

// The text columns 30 to 76 of rows 5 to 21, as the T window has them.
constexpr int kLeft = 30;
constexpr int kWidth = 47;
constexpr int kTop = 5;
constexpr int kRows = 17;

// Luke in three translations; the second lacks LUK 17:36, as the World English Bible does.
class SideBySide : public ::testing::Test {
 protected:
  SideBySide() {
    dir_.Write("a/LUK.TXT", Book("Luke", {"LUK 17:35  Two women shall be grinding together.",
                                          "LUK 17:36  Two men shall be in the field.",
                                          "LUK 17:37  And they answered and said."}));
    dir_.Write("b/LUK.TXT", Book("Luke", {"LUK 17:35  There will be two grinding grain together.",
                                          "LUK 17:37  They, answering, asked him."}));
    dir_.Write("c/LUK.TXT", Book("Lucas", {"LUK 17:35  Dos mujeres moler\xA0n juntas.",
                                           "LUK 17:36  Dos estar\xA0n en el campo.",
                                           "LUK 17:37  Y respondiendo, le dicen."}));
    for (const char* name : {"a", "b", "c"}) {
      texts_.push_back(ListedText{std::string(1, static_cast<char>(name[0] - 'a' + 'x')),
                                  std::string("Text ") + name,
                                  text::Library(dir_.path().string() + "/" + name + "/")});
    }
  }

  // The pictures at each wait for a key of the run, over the `translations` listed, having
  // searched the first.
  std::vector<Page> Run(const std::vector<std::string>& references, const std::string& keys,
                        std::uint8_t verses, std::size_t translations,
                        const text::Library* searched = nullptr) {
    String255 viewer;
    screen_.Type(keys);
    platform::RunHeadless(screen_, [&] {
      test_support::FreshKit();
      test_support::StartKit();
      search::FoundList head = test_support::BuildList(references);
      FoundText found{head, searched ? searched : &texts_[0].library, verses, &foundBy_};
      found.translations = std::span<const ListedText>(texts_.data(), translations);
      BrowseResults(found, viewer);
      search::FreeFoundList(head);
      return 0;
    });
    return screen_.waits;
  }
  static std::vector<std::string> TextRows(const Page& p) {
    std::vector<std::string> rows;
    for (int r = kTop; r < kTop + kRows; ++r) {
      std::string row = p.Text(kLeft, r, kWidth);
      while (!row.empty() && row.back() == ' ') row.pop_back();
      rows.push_back(row);
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
  }

  TempDir dir_;
  std::vector<ListedText> texts_;
  // It holds in the verses the tests show: LUK 17:35 to 17:37 within 3 verses, each verse alone.
  search::FoundBy foundBy_ = search::FoundBy::Plain("two & answered | dos");
  RecordingBackend screen_;
};

// The folder searched is known among the listed ones however its path is written.
TEST_F(SideBySide, TheSearchedFolderIsKnownByAnotherSpellingOfItsPath) {
  const text::Library another(dir_.path().string() + "/b/../a/");
  const std::vector<Page> shots = Run({"LUK 17:36"}, "W<Esc><Esc>", 1, 3, &another);
  ASSERT_EQ(shots.size(), 3u);
  const std::vector<std::string> rows = TextRows(shots[1]);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "\x10 x  Text a");
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "Two men shall be in the field."), 1);
}

TEST_F(SideBySide, ThreeTranslationsOneUnderAnotherAndAMissingVerseSaysSo) {
  // Waits: W, then Esc in the window, then Esc in the list.
  const std::vector<Page> shots = Run({"LUK 17:36"}, "W<Esc><Esc>", 1, 3);
  ASSERT_EQ(shots.size(), 3u);
  const Page& p = shots[1];
  EXPECT_EQ(TextRows(p), (std::vector<std::string>{
                             "\x10 x  Text a",
                             "Two men shall be in the field.",
                             "",
                             "  y  Text b",
                             "LUK 17:36 is not in this translation.",
                             "",
                             "  z  Text c",
                             "Dos estar\xA0n en el campo.",
                         }));
  EXPECT_NE(p.Row(4).substr(27).find("LUK 17:36"), std::string::npos) << p.Row(4);
  // The headings in yellow, the criterion's words in yellow on red, as in the T window.
  EXPECT_EQ(p.Attr(kLeft, kTop), 0x1E);
  EXPECT_EQ(p.Attr(kLeft, kTop + 1), 0x4E);  // "Two"
  EXPECT_EQ(p.Attr(kLeft + 4, kTop + 1), 0x1F);
  EXPECT_EQ(p.Attr(kLeft, kTop + 7), 0x4E);  // "Dos"
  // Esc closes it to the identical page.
  EXPECT_EQ(shots[2], shots[0]);
}

// The characters of a row of the window drawn as marked, the others as blanks.
std::string MarkedOn(const Page& page, int row) {
  std::string chars;
  for (int c = kLeft; c < kLeft + kWidth; ++c) {
    chars += page.Attr(c, row) == 0x4E ? page.Text(c, row, 1) : std::string(" ");
  }
  while (!chars.empty() && chars.back() == ' ') chars.pop_back();
  return chars;
}

TEST_F(SideBySide, AnExtendedCriterionsPlacesAreMarkedInEachTranslation) {
  foundBy_ = search::FoundBy::Extended("\"grinding grain\" | =two | !women", false);
  const std::vector<Page> shots = Run({"LUK 17:35"}, "W<Esc><Esc>", 1, 3);
  ASSERT_EQ(shots.size(), 3u);
  const auto marked = [&](int row) { return MarkedOn(shots[1], row); };
  EXPECT_EQ(TextRows(shots[1])[1], "Two women shall be grinding together.");
  EXPECT_EQ(marked(kTop + 1), "Two");
  EXPECT_EQ(TextRows(shots[1])[4], "There will be two grinding grain together.");
  EXPECT_EQ(marked(kTop + 4), "              two grinding grain");
  EXPECT_EQ(marked(kTop + 7), "");
}

TEST_F(SideBySide, CHandsOnALineForEachTranslationThatHoldsTheVerses) {
  const TempDir work(TempDir::Use::kWorkingDirectory);
  Run({"LUK 17:36"}, "WC<Esc><Esc>", 1, 3);
  const std::vector<std::string> copied = {
      "Two men shall be in the field. (LUK 17:36 X)\n"
      "Dos estar\u00e1n en el campo. (LUK 17:36 Z)"};
  EXPECT_EQ(screen_.clipboard(), copied);
  EXPECT_EQ(work.Read("MYVERSES"), copied[0] + "\n");
}

// A listed translation on a path far longer than a book name of the searcher holds is read as
// any other; the searched one is known by its folder, however its path is written.
TEST_F(SideBySide, ALongPathIsReadAndTheSearchedFolderIsKnownHoweverWritten) {
  const std::string deep =
      std::string(100, 'd') + "/" + std::string(100, 'e') + "/" + std::string(100, 'f') + "/";
  dir_.Write(deep + "LUK.TXT", Book("Luke", {"LUK 17:36  Two far away."}));
  texts_[1].library = text::Library(dir_.path().string() + "/" + deep);
  ASSERT_GT(texts_[1].library.DataPath().size(), 300u);
  const text::Library searched(std::filesystem::relative(dir_.path() / "a").string() + "//");
  const std::vector<Page> shots = Run({"LUK 17:36"}, "W<Esc><Esc>", 1, 2, &searched);
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(TextRows(shots[1]), (std::vector<std::string>{
                                    "\x10 x  Text a",
                                    "Two men shall be in the field.",
                                    "",
                                    "  y  Text b",
                                    "Two far away.",
                                }));
}

TEST_F(SideBySide, ATextWithStrongsNumbersShowsItsWordsOnly) {
  dir_.Write("b/LUK.TXT", Book("Luke", {"LUK 17:36  Two <G1417> men <G1417> shall be <G2071> in "
                                        "the field <G0068>."}));
  const std::vector<Page> shots = Run({"LUK 17:36"}, "W<Esc><Esc>", 1, 2);
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(TextRows(shots[1]),
            (std::vector<std::string>{"\x10 x  Text a", "Two men shall be in the field.", "",
                                      "  y  Text b", "Two men shall be in the field."}));
}

// Each translation's side data marks its own verse: the words of Christ in light red, the
// translators' words in light cyan, placed in the text as shown (Strong's tags hidden).
TEST_F(SideBySide, EachTranslationsWordsOfChristAndAddedWordsInTheirColours) {
  dir_.Write("b/LUK.TXT", Book("Luke", {"LUK 17:36  Two <G1417> men <G1417> shall be <G2071> in "
                                        "the field <G0068>."}));
  text::SideDataWriter searched;
  searched.Verse({42, 17, 36}).spans = {{text::SpanKind::kRed, 0, 30}};
  text::SideDataWriter other;
  other.Verse({42, 17, 36}).spans = {{text::SpanKind::kAdded, 24, 5}};  // "shall"
  std::string problem;
  ASSERT_FALSE(searched.Write(dir_.Name("a/SIDE.DAT"), problem)) << problem;
  ASSERT_FALSE(other.Write(dir_.Name("b/SIDE.DAT"), problem)) << problem;
  const std::vector<Page> shots = Run({"LUK 17:36"}, "W<Esc><Esc>", 1, 2);
  ASSERT_EQ(shots.size(), 3u);
  const Page& p = shots[1];
  EXPECT_EQ(p.Attr(kLeft, kTop + 1), 0x4E);  // "Two", the criterion's word
  EXPECT_EQ(p.Attr(kLeft + 4, kTop + 1), 0x1C);
  EXPECT_EQ(p.Attr(kLeft + 29, kTop + 1), 0x1C);
  EXPECT_EQ(p.Attr(kLeft + 8, kTop + 4), 0x1B);  // "shall" in "Two men shall"
  EXPECT_EQ(p.Attr(kLeft + 12, kTop + 4), 0x1B);
  EXPECT_EQ(p.Attr(kLeft + 14, kTop + 4), 0x1F);
}

// A field's term is marked in each translation inside that translation's own spans.
TEST_F(SideBySide, AFieldsTermIsMarkedInsideEachTranslationsOwnSpans) {
  text::SideDataWriter searched;
  searched.Verse({42, 17, 35}).spans = {{text::SpanKind::kRed, 0, 9}};  // "Two women"
  text::SideDataWriter other;
  other.Verse({42, 17, 35}).spans = {{text::SpanKind::kRed, 14, 12}};  // "two grinding"
  std::string problem;
  ASSERT_FALSE(searched.Write(dir_.Name("a/SIDE.DAT"), problem)) << problem;
  ASSERT_FALSE(other.Write(dir_.Name("b/SIDE.DAT"), problem)) << problem;
  foundBy_ = search::FoundBy::Extended("red:=two | red:grinding", false);
  const std::vector<Page> shots = Run({"LUK 17:35"}, "W<Esc><Esc>", 1, 2);
  ASSERT_EQ(shots.size(), 3u);
  const auto marked = [&](int row) { return MarkedOn(shots[1], row); };
  EXPECT_EQ(marked(kTop + 1), "Two");
  EXPECT_EQ(marked(kTop + 4), "              two grinding");
}

// The Reina-Valera numbers Jonah's great fish JON 2:1, the King James JON 1:17: each
// translation's verse is the same verse, under its own reference where that differs.
TEST_F(SideBySide, AVerseNumberedOtherwiseStandsUnderItsOwnReference) {
  dir_.Write("a/JON.TXT", Book("Jonah", {"JON 1:17  Now the LORD had prepared a great fish.",
                                         "JON 2:1  Then Jonah prayed."}));
  dir_.Write("c/JON.TXT",
             Book("Jonas", {"JON 1:16  Y temieron.", "JON 2:1  MAS Jehov\xA0 un gran pez.",
                            "JON 2:2  Y or\xA2 Jon\xA0s."}));
  texts_[1] = ListedText{"rv1909", "Reina Valera", texts_[2].library};
  // Waits: W, Right (two), Esc in the window, Esc in the list.
  const std::vector<Page> shots = Run({"JON 1:17", "JON 2:1"}, "W<Right><Esc><Esc>", 1, 2);
  ASSERT_EQ(shots.size(), 5u);
  EXPECT_EQ(TextRows(shots[1]),
            (std::vector<std::string>{"\x10 x  Text a", "Now the LORD had prepared a great fish.",
                                      "", "  rv1909  Reina Valera", "JON 2:1",
                                      "MAS Jehov\xA0 un gran pez."}));
  EXPECT_EQ(TextRows(shots[3]),
            (std::vector<std::string>{"\x10 x  Text a", "Then Jonah prayed.", "",
                                      "  rv1909  Reina Valera", "JON 2:2", "Y or\xA2 Jon\xA0s."}));
}

// Two verses of the match that stand in one verse of the Reina-Valera show that verse each.
TEST_F(SideBySide, VersesThatStandInOneVerseOfAnotherShowItEach) {
  dir_.Write("a/JOB.TXT", Book("Job", {"JOB 39:28  She dwelleth on the rock.",
                                       "JOB 39:29  From thence she seeketh the prey."}));
  dir_.Write("c/JOB.TXT", Book("Job", {"JOB 39:30  Ella habita en la roca."}));
  texts_[1] = ListedText{"rv1909", "Reina Valera", texts_[2].library};
  const std::vector<Page> shots = Run({"JOB 39:28"}, "W<Esc><Esc>", 2, 2);
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(TextRows(shots[1]),
            (std::vector<std::string>{
                "\x10 x  Text a", "JOB 39:28", "She dwelleth on the rock.", "JOB 39:29",
                "From thence she seeketh the prey.", "", "  rv1909  Reina Valera", "JOB 39:30",
                "Ella habita en la roca.", "JOB 39:30", "Ella habita en la roca."}));
}

TEST_F(SideBySide, CCopiesAVerseNumberedOtherwiseByItsOwnReference) {
  const TempDir work(TempDir::Use::kWorkingDirectory);
  dir_.Write("a/JON.TXT", Book("Jonah", {"JON 2:1  Then Jonah prayed."}));
  dir_.Write("c/JON.TXT",
             Book("Jonas", {"JON 2:1  MAS Jehov\xA0 un gran pez.", "JON 2:2  Y or\xA2 Jon\xA0s."}));
  texts_[1] = ListedText{"rv1909", "Reina Valera", texts_[2].library};
  Run({"JON 2:1"}, "WC<Esc><Esc>", 1, 2);
  EXPECT_EQ(screen_.clipboard(),
            (std::vector<std::string>{"Then Jonah prayed. (JON 2:1 X)\n"
                                      "Y or\u00f3 Jon\u00e1s. (JON 2:2 RV1909)"}));
}

TEST_F(SideBySide, TwoTranslationsAMatchOfSeveralVersesAndTheListFollowed) {
  // Waits: W, Right (two), W again in the window, Esc in the list.
  const std::vector<Page> shots = Run({"LUK 17:35", "LUK 17:37"}, "W<Right>W<Esc>", 2, 2);
  ASSERT_EQ(shots.size(), 5u);
  EXPECT_EQ(TextRows(shots[1]), (std::vector<std::string>{
                                    "\x10 x  Text a",
                                    "LUK 17:35",
                                    "Two women shall be grinding together.",
                                    "LUK 17:36",
                                    "Two men shall be in the field.",
                                    "",
                                    "  y  Text b",
                                    "LUK 17:35",
                                    "There will be two grinding grain together.",
                                    "LUK 17:36",
                                    "LUK 17:36 is not in this translation.",
                                }));
  // Right moves the list's highlight to the second reference and the window follows; the
  // match runs past the book's end, so it has one verse, named as in a match of two.
  EXPECT_EQ(TextRows(shots[3]), (std::vector<std::string>{
                                    "\x10 x  Text a",
                                    "LUK 17:37",
                                    "And they answered and said.",
                                    "",
                                    "  y  Text b",
                                    "LUK 17:37",
                                    "They, answering, asked him.",
                                }));
  EXPECT_EQ(shots[3].Text(8, 8, 11), "  LUK 17:37") << shots[3].Row(8);
  EXPECT_EQ(shots[3].Attr(8, 8), 0x4E);
  // W closes it, to the list as it stands with the new highlight.
  EXPECT_EQ(shots[4].Row(4), shots[0].Row(4));
  EXPECT_EQ(shots[4].Attr(8, 8), 0x4E);
  EXPECT_EQ(shots[4].Row(10), shots[0].Row(10));
}

// A verse another translation lacks in the middle of a match leaves the verses behind it shown.
TEST_F(SideBySide, AVerseLackingInTheMiddleOfAMatchSaysSoInItsPlace) {
  const std::vector<Page> shots = Run({"LUK 17:35"}, "W<Esc><Esc>", 3, 2);
  ASSERT_EQ(shots.size(), 3u);
  const std::vector<std::string> rows = TextRows(shots[1]);
  ASSERT_GE(rows.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 8, rows.end()),
            (std::vector<std::string>{
                "  y  Text b",
                "LUK 17:35",
                "There will be two grinding grain together.",
                "LUK 17:36",
                "LUK 17:36 is not in this translation.",
                "LUK 17:37",
                "They, answering, asked him.",
            }));
}

TEST_F(SideBySide, ScrollsWithUpDownPgUpPgDnAndSaysWhereMoreLies) {
  // Seven translations of one verse take 20 rows, more than the window's 17.
  for (int i = 0; i < 4; ++i) texts_.push_back(texts_[static_cast<std::size_t>(i % 3)]);
  const std::vector<Page> shots = Run({"LUK 17:35"}, "W<Down><PgDn><PgUp><Up><Esc><Esc>", 1, 7);
  ASSERT_EQ(shots.size(), 11u);
  const std::vector<std::string> top = TextRows(shots[1]);
  ASSERT_GE(top.size(), 2u);
  EXPECT_EQ(top[0], "\x10 x  Text a");
  EXPECT_EQ(shots[1].Text(74, 22, 3), "  \x19");
  EXPECT_EQ(TextRows(shots[3])[0], "Two women shall be grinding together.");  // Down: one line
  EXPECT_EQ(shots[5].Text(74, 22, 3), "\x18  ");                              // PgDn: the last
  EXPECT_EQ(TextRows(shots[7]), top);  // PgUp: back to the top
  EXPECT_EQ(TextRows(shots[9]), top);  // Up at the top: nothing
  EXPECT_EQ(shots[10], shots[0]);
}

}  // namespace
}  // namespace results
