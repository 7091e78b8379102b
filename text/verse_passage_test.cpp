// Reading a found reference's verses back from its book file.
#include "text/verse_passage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "test_support/book_files.h"
#include "text/verse_line.h"

namespace text {
namespace {

using test_support::TempDir;
using test_support::WriteBook;

// A string and not a char, because it is joined with literals by +: a char plus a literal would
// move a pointer instead of joining text.
const std::string kMark(1, VerseMark);

// Heading, a verse of three lines (one of them empty), two one-line verses, a last verse.
const std::string kBook = "Heading\r\n" + kMark + "TST 1:1  In the beginning   \r\n" +
                          "  was the\r\n\r\nWord.\r\n" + kMark + "TST 1:2  Second.\r\n" + kMark +
                          "TST 1:3  Third.\r\n" + kMark + "TST 1:4  Last.\r\n";

// Owns copies of what a test compares, so a result stays whole when the next read overwrites the
// passage it came from.
struct Verse {
  std::string reference;
  std::uint32_t line;
  std::string text;
};

// gtest builds a new fixture for each test, so no test sees another's book files. The passage
// lives on the heap because nine verses, each with 2000 bytes of text and 40 line heads of 80
// characters, take over 46,000 bytes.
class Passage : public ::testing::Test {
 protected:
  // The code picks the file, so "NOB" asks for NOB.TXT, which no test writes. Each call reuses
  // passage_: take Verses() before reading again.
  PassageOutcome Read(const std::string& reference, std::uint8_t n,
                      const std::string& code = "TST") {
    return ReadPassage((dir_.path() / (code + ".TXT")).string(), reference, n, *passage_);
  }
  // Goes by VerseCount alone, so entries beyond it, perhaps left by an earlier and longer read,
  // don't enter the comparison.
  std::vector<Verse> Verses() const {
    std::vector<Verse> verses;
    for (int i = 0; i < passage_->VerseCount; ++i) {
      const PassageVerse& v = passage_->Verses[i];
      verses.push_back({v.Reference.str(), v.LineNumber, std::string(v.text())});
    }
    return verses;
  }

  TempDir dir_;
  std::unique_ptr<VersePassage> passage_ = std::make_unique<VersePassage>();
};

// Stands in the namespace of Verse so that comparing two vectors of Verse finds it by
// argument-dependent lookup.
bool operator==(const Verse& a, const Verse& b) {
  return a.reference == b.reference && a.line == b.line && a.text == b.text;
}
// gtest finds this by the type of its argument and prints a failed comparison as, for example, TST
// 1:2 @6 'Second.'.
void PrintTo(const Verse& v, std::ostream* out) {
  *out << v.reference << " @" << v.line << " '" << v.text << "'";
}

TEST_F(Passage, EachVerseKeepsItsLinesAsTheFileHoldsThemAndWhereTheirWordsWent) {
  // A line of 85 characters: its first 80 are kept.
  const std::string longLine = "\t" + std::string(83, 'x') + " ";
  WriteBook(dir_, "TST",
            kMark + "TST 1:1   In the beginning   \r\n" + longLine + "\r\n\r\n" + kMark +
                "TST 1:2  Second.\r\n");
  ASSERT_EQ(Read("TST 1:1", 2), PassageOutcome::kFound);
  const PassageVerse& first = passage_->Verses[0];
  // The empty line before the next mark still belongs to this verse, so it is counted although it
  // adds no words.
  ASSERT_EQ(first.LineCount, 3);
  // Each line: its head, where its words begin in it, where they went in the text, how many.
  const auto line = [](const PassageLine& l) {
    return std::string(l.Head, l.Length) + "|" + std::to_string(l.From) + "|" +
           std::to_string(l.At) + "|" + std::to_string(+l.Count);
  };
  // The words begin at 11: one mark, seven characters of reference, three blanks. The head keeps
  // the trailing blanks, but the count of 16 leaves them out.
  EXPECT_EQ(line(first.Lines[0]), kMark + "TST 1:1   In the beginning   |11|0|16");
  // The tab puts the words at 1. They go to 17 in the text, after 16 characters and the joining
  // blank. The count is of words in the text, not in the head, so 83 may exceed the 80 characters
  // kept.
  EXPECT_EQ(line(first.Lines[1]), longLine.substr(0, 80) + "|1|17|83");
  EXPECT_EQ(line(first.Lines[2]), "|0|0|0");
  EXPECT_EQ(first.text(), "In the beginning " + std::string(83, 'x'));
  EXPECT_EQ(passage_->Verses[1].LineCount, 1);
  // A reader of the text alone keeps no lines.
  const ShortString<11> reference("TST 1:1");
  // With a single reference one slot is enough, so the fixture's passage serves as the whole slots
  // array.
  ReadPassages((dir_.path() / "TST.TXT").string(), std::span(&reference, 1), 1, passage_.get(),
               [](std::string_view, PassageOutcome, const VersePassage& passage) {
                 EXPECT_EQ(passage.Verses[0].LineCount, 0);
               },
               false);
}

TEST_F(Passage, TakesTheRecordedVerseAndTheNextOnesWithTheirLines) {
  WriteBook(dir_, "TST", kBook);
  const Verse first{"TST 1:1", 2, "In the beginning was the Word."};
  const Verse second{"TST 1:2", 6, "Second."};
  const Verse third{"TST 1:3", 7, "Third."};
  const Verse last{"TST 1:4", 8, "Last."};
  struct Case {
    std::string reference;
    std::uint8_t n;
    std::vector<Verse> verses;
  };
  const Case cases[] = {
      {"TST 1:1", 1, {first}},
      {"TST 1:1", 3, {first, second, third}},
      {"TST 1:2", 2, {second, third}},
      // The book ends before the n verses.
      {"TST 1:3", 9, {third, last}},
      {"TST 1:4", 1, {last}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.reference, c.n), PassageOutcome::kFound) << c.reference;
    // The plus turns the 8-bit n into an int; without it the stream would print a character
    // instead of a number.
    EXPECT_EQ(Verses(), c.verses) << c.reference << " n " << +c.n;
  }
}

TEST_F(Passage, TheVersesBeforeOneAreReadBackInTheirOrder) {
  WriteBook(dir_, "TST", kBook);
  const Verse first{"TST 1:1", 2, "In the beginning was the Word."};
  const Verse second{"TST 1:2", 6, "Second."};
  const Verse third{"TST 1:3", 7, "Third."};
  struct Case {
    std::string reference;
    std::uint8_t n;
    std::vector<Verse> verses;
  };
  // When more verses stand before the reference than n asks for, the nearest are expected: two
  // before 1:4 are 1:2 and 1:3, not 1:1.
  const Case cases[] = {
      {"TST 1:4", 2, {second, third}},
      {"TST 1:4", 3, {first, second, third}},
      // The book begins before the n verses.
      {"TST 1:3", 9, {first, second}},
      {"TST 1:1", 9, {}},
  };
  const std::string file = (dir_.path() / "TST.TXT").string();
  for (const Case& c : cases) {
    // kFound is expected even for 1:1, which has no verse before it: the outcome, not VerseCount,
    // tells whether the reference was there.
    EXPECT_EQ(ReadVersesBefore(file, c.reference, c.n, *passage_), PassageOutcome::kFound)
        << c.reference;
    EXPECT_EQ(Verses(), c.verses) << c.reference << " n " << +c.n;
  }
  EXPECT_EQ(ReadVersesBefore(file, "TST 9:9", 2, *passage_), PassageOutcome::kNoVerse);
  // The verses passed on the way to the end of the file must not be left in the passage.
  EXPECT_EQ(passage_->VerseCount, 0);
  EXPECT_EQ(ReadVersesBefore((dir_.path() / "NOB.TXT").string(), "TST 1:2", 2, *passage_),
            PassageOutcome::kNoFile);
}

TEST_F(Passage, LinesEndAsTheSearchReadsThem) {
  // CR alone, LF alone, CR LF; character 26 ends the text.
  WriteBook(dir_, "TST",
            kMark + "TST 2:1  One\rtwo\n" + kMark + "TST 2:2  Three\r\n\x1a" + kMark +
                "TST 2:3  Gone\r\n");
  EXPECT_EQ(Read("TST 2:1", 9), PassageOutcome::kFound);
  EXPECT_EQ(Verses(), (std::vector<Verse>{{"TST 2:1", 1, "One two"}, {"TST 2:2", 3, "Three"}}));
}

TEST_F(Passage, ReferenceIsComparedAsTheFoundListKeepsIt) {
  // Only the first 11 characters of a long reference are recorded; a line without the two
  // spaces has an empty reference and all of its text after the mark.
  WriteBook(dir_, "TST", kMark + "TST 119:1000  Long.\r\n" + kMark + "No pair here\r\n");
  // "TST 119:100" is the first 11 of the 12 characters in the file. The full reference, asked for
  // below, therefore matches no verse.
  EXPECT_EQ(Read("TST 119:100", 2), PassageOutcome::kFound);
  EXPECT_EQ(Verses(), (std::vector<Verse>{{"TST 119:100", 1, "Long."}, {"", 2, "No pair here"}}));
  EXPECT_EQ(Read("TST 119:1000", 1), PassageOutcome::kNoVerse);
  EXPECT_EQ(Read("", 1), PassageOutcome::kFound);
  EXPECT_EQ(Verses(), (std::vector<Verse>{{"", 2, "No pair here"}}));
}

TEST_F(Passage, AVerseLongerThanItsRoomIsCutAndSaysSo) {
  std::string book = kMark + "TST 3:1  start\r\n";
  // The text would be 5 + 40 * 61 = 2445 characters, counting a joining blank before each line, so
  // it passes the 2000 kept.
  for (int i = 0; i < 40; ++i) book += std::string(60, 'w') + "\r\n";
  WriteBook(dir_, "TST", book + kMark + "TST 3:2  Next.\r\n");
  ASSERT_EQ(Read("TST 3:1", 2), PassageOutcome::kFound);
  ASSERT_EQ(passage_->VerseCount, 2);
  EXPECT_TRUE(passage_->Verses[0].Cut);
  EXPECT_EQ(passage_->Verses[0].TextLength, kVerseTextCapacity);
  EXPECT_EQ(passage_->Verses[0].text().substr(0, 7), "start w");
  // The cut belongs to one verse: the rest of the long one is skipped and the next is read whole.
  EXPECT_FALSE(passage_->Verses[1].Cut);
  EXPECT_EQ(passage_->Verses[1].text(), "Next.");
}

TEST_F(Passage, AMissingFileOrVerseIsAnOutcomeNotAFault) {
  EXPECT_EQ(Read("TST 1:1", 1, "NOB"), PassageOutcome::kNoFile);
  EXPECT_EQ(passage_->VerseCount, 0);
  WriteBook(dir_, "TST", kBook);
  EXPECT_EQ(Read("TST 9:9", 3), PassageOutcome::kNoVerse);
  EXPECT_EQ(passage_->VerseCount, 0);
  // An empty file can be opened, so the outcome is kNoVerse and not kNoFile.
  WriteBook(dir_, "TST", "");
  EXPECT_EQ(Read("TST 1:1", 1), PassageOutcome::kNoVerse);
  // A directory in place of the file cannot be read.
  std::filesystem::create_directories(dir_.path() / "DIR.TXT");
  const PassageOutcome outcome = Read("TST 1:1", 1, "DIR");
  // Platforms differ in whether opening a directory fails or only reading it does, so both
  // outcomes are accepted.
  EXPECT_TRUE(outcome == PassageOutcome::kNoFile || outcome == PassageOutcome::kReadFailed);
}

// One pass over the file gives every node what ReadPassage gives it alone, overlapping
// passages included; a reference whose verse is not there, and all after it, are told so.
TEST_F(Passage, OnePassGivesEachNodeItsOwnPassage) {
  WriteBook(dir_, "TST", kBook);
  const std::string file = (dir_.path() / "TST.TXT").string();
  struct Case {
    std::vector<std::string> references;
    std::uint8_t n;
    std::vector<PassageOutcome> outcomes;
  };
  const PassageOutcome found = PassageOutcome::kFound;
  const PassageOutcome missing = PassageOutcome::kNoVerse;
  // In the first case all three passages are open while 1:3 is read, as many as n allows. In the
  // last, 1:3 is in the file but is listed after the absent 9:9, so it is expected as missing too.
  const Case cases[] = {
      {{"TST 1:1", "TST 1:2", "TST 1:3"}, 3, {found, found, found}},
      {{"TST 1:1", "TST 1:3"}, 2, {found, found}},
      {{"TST 1:2", "TST 1:4"}, 1, {found, found}},
      {{"TST 1:4"}, 9, {found}},
      {{"TST 1:2", "TST 9:9", "TST 1:3"}, 2, {found, missing, missing}},
  };
  for (const Case& c : cases) {
    const std::vector<ShortString<11>> references(c.references.begin(), c.references.end());
    std::vector<std::string> delivered;
    std::vector<PassageOutcome> outcomes;
    std::vector<std::vector<Verse>> passages;
    auto slots = std::make_unique<VersePassage[]>(c.n);
    ReadPassages(
        file, references, c.n, slots.get(),
        [&](std::string_view reference, PassageOutcome outcome, const VersePassage& passage) {
          delivered.emplace_back(reference);
          outcomes.push_back(outcome);
          std::vector<Verse> verses;
          // The verses are copied here because the passage is valid only during the call, and are
          // read only when the outcome is kFound.
          for (int i = 0; outcome == found && i < passage.VerseCount; ++i) {
            const PassageVerse& v = passage.Verses[i];
            verses.push_back({v.Reference.str(), v.LineNumber, std::string(v.text())});
          }
          passages.push_back(verses);
        });
    EXPECT_EQ(delivered, c.references);
    EXPECT_EQ(outcomes, c.outcomes);
    // The second bound keeps the loop within what was delivered, since a failed EXPECT above does
    // not stop the test.
    for (std::size_t i = 0; i < c.references.size() && i < passages.size(); ++i) {
      if (c.outcomes[i] != found) continue;
      // Read fills passage_, which is separate from the slots, so two independent results are
      // compared.
      ASSERT_EQ(Read(c.references[i], c.n), found);
      EXPECT_EQ(passages[i], Verses()) << c.references[i] << " n " << +c.n;
    }
    // A book file that cannot be opened is told for every node.
    outcomes.clear();
    ReadPassages(file + ".NOT", references, c.n, slots.get(),
                 [&](std::string_view, PassageOutcome outcome, const VersePassage&) {
                   outcomes.push_back(outcome);
                 });
    EXPECT_EQ(outcomes, std::vector<PassageOutcome>(c.references.size(), PassageOutcome::kNoFile));
  }
}

}  // namespace
}  // namespace text
