/*
 * Spoils a small sound data directory in one way after another and compares the faults that
 * CheckDataDirectory reports with the exact file, line and wording expected. The fixture writes
 * the directory anew for each test, so no damage carries over between tests. Every book has four
 * lines: a title, verse 1:1, its continuation and verse 1:2. The line numbers, verse counts and
 * text lengths expected below all rest on that layout.
 */
#include "tools/import/data_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support/temp_dir.h"
#include "text/book_table.h"
#include "text/side_data.h"

namespace importer {
namespace {

// A directory of 66 small, sound book files.
class DataCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int book = 1; book <= text::kBooks; ++book) {
      std::string verse = "\x1F";
      verse.append(Code(book)).append(" 1:2  More text.\r\n");
      dir_.Write(Code(book) + ".TXT", Book(book, verse));
    }
  }

  static std::string Code(int book) { return text::BookCatalogue()[book].Code.str(); }
  static std::string Book(int book, const std::string& second) {
    return text::BookCatalogue()[book].Title.str() + "\r\n\x1F" + Code(book) +
           " 1:1  In the beginning.\r\na continuation line\r\n" + second;
  }

  test_support::TempDir dir_;
};

TEST_F(DataCheck, PassesASoundDirectory) {
  const CheckReport report = CheckDataDirectory(dir_.path().string());
  EXPECT_EQ(report.books, 66);
  // Two verse starts in each of 66 books; the title and the continuation line do not count.
  EXPECT_EQ(report.verses, 132);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(report.faults.empty())
      << report.faults.front().file << ": " << report.faults.front().what;
}

TEST_F(DataCheck, FindsEachKindOfFault) {
  // The literals are split after \x1F because a hex escape takes in every hex digit that follows:
  // the E of EXO or a b would become part of it.
  const struct {
    std::string fourthLine;  // replaces the second verse of Exodus
    long line;
    std::string what;
  } cases[] = {
      {"\x1F"
       "EXO 1:2  " +
           std::string(75, 'x'),
       4, "85 characters: the search sees only the first 80"},
      {"\x1F"
       "EXO 1:2 one space",
       4, "a verse start without two spaces after the reference"},
      {"\x1F  no reference", 4, "a verse start without a reference"},
      {"\x1F"
       "EXO 100:1000  long",
       4, "reference \"EXO 100:1000\" is longer than 11 characters"},
      {"\x1F"
       "GEN 1:2  wrong book",
       4, "reference \"GEN 1:2\" does not begin with EXO"},
      {"\x1F"
       "EXO 1:2  a\tb",
       4, "character 12 is code 9, which is not text"},
      // A bare LF ends a line, as it does for the searcher.
      {"\x1F"
       "EXO 1:2  a\n" +
           std::string(81, 'x'),
       5, "81 characters: the search sees only the first 80"},
      {"\x1F"
       "EXO 1:2  a\x1F"
       "b",
       4, "character 12 is code 31, which is not text"},
      {"\x1F"
       "EXO 1:2  end\x1A"
       "more",
       5, "text after character 26 is never read"},
  };
  // Exodus is written afresh in each round, so a case shows its own fault alone. The first has 1
  // mark, 7 characters of reference, 2 spaces and 75 letters, 85 in all.
  for (const auto& c : cases) {
    dir_.Write("EXO.TXT", Book(2, c.fourthLine + "\r\n"));
    const CheckReport report = CheckDataDirectory(dir_.path().string());
    ASSERT_EQ(report.faults.size(), 1u) << "line: " << c.fourthLine;
    EXPECT_EQ(report.faults[0].file, "EXO.TXT") << "line: " << c.fourthLine;
    EXPECT_EQ(report.faults[0].line, c.line) << "line: " << c.fourthLine;
    EXPECT_EQ(report.faults[0].what, c.what) << "line: " << c.fourthLine;
  }
}

TEST_F(DataCheck, FindsMissingBooksAndBooksWithoutVerses) {
  std::filesystem::remove(dir_.path() / "REV.TXT");
  dir_.Write("JUD.TXT", "Jude\r\nno verse here\r\n");
  const CheckReport report = CheckDataDirectory(dir_.path().string());
  // Jude was read, though it has no verses, so only Revelation is missing from the count.
  EXPECT_EQ(report.books, 65);
  ASSERT_EQ(report.faults.size(), 2u);
  // Faults come in the order of the books, and Jude stands before Revelation.
  EXPECT_EQ(report.faults[0].file, "JUD.TXT");
  EXPECT_EQ(report.faults[0].what, "no line begins a verse");
  EXPECT_EQ(report.faults[1].file, "REV.TXT");
  EXPECT_EQ(report.faults[1].what, "missing");
}

TEST_F(DataCheck, FindsBookFilesWhateverTheCaseOfTheirNames) {
  std::filesystem::rename(dir_.path() / "GEN.TXT", dir_.path() / "gen.txt");
  EXPECT_TRUE(CheckDataDirectory(dir_.path().string()).faults.empty());
  // Of several names that differ only in case the searcher takes the first in byte order.
  for (const char* name : {"gEN.TXT", "GeN.txt", "Gen.TXT", "gen.TxT"}) {
    dir_.Write(name, Book(1, "\x1FGEN 1:2  More text.\r\n"));
  }
  // Capitals sort before small letters, so GEN.txt comes ahead of the five other names. It alone
  // has no verse, and the single fault below shows that it was the one read.
  dir_.Write("GEN.txt", "Genesis\r\nno verse here\r\n");
  const CheckReport report = CheckDataDirectory(dir_.path().string());
  ASSERT_EQ(report.faults.size(), 1u);
  EXPECT_EQ(report.faults[0].what, "no line begins a verse");
}

text::VerseSide WithSpan(text::SpanKind kind, std::uint16_t start, std::uint16_t length) {
  text::VerseSide side;
  side.spans = {{kind, start, length}};
  return side;
}
text::VerseSide WithNote(std::string note, std::uint16_t start, std::uint16_t length) {
  text::VerseSide side;
  side.notes = {{text::NoteKind::kNote, std::move(note), start, length}};
  return side;
}

// Side data is checked against the books: its verses are theirs and its places inside their text
// ("In the beginning. a continuation line", 37 characters, in GEN 1:1).
TEST_F(DataCheck, ChecksTheSideDataAgainstTheBooks) {
  EXPECT_FALSE(CheckDataDirectory(dir_.path().string()).sideData);
  const std::string file = dir_.Name("SIDE.DAT");
  // A new writer each time leaves just one verse in the file. The ASSERT inside returns from the
  // lambda only, not from the test.
  const auto write = [&](const text::VerseKey& key, const text::VerseSide& side) {
    text::SideDataWriter writer;
    writer.Verse(key) = side;
    std::string problem;
    ASSERT_FALSE(writer.Write(file, problem)) << problem;
  };
  const text::VerseKey gen1_1{1, 1, 1};
  // The span covers all 37 characters, the longest that still fits, and the note's word is the
  // first two, "In".
  text::VerseSide sound = WithSpan(text::SpanKind::kRed, 0, 37);
  sound.notes = WithNote("Or, first", 0, 2).notes;
  write(gen1_1, sound);
  CheckReport report = CheckDataDirectory(dir_.path().string());
  EXPECT_TRUE(report.sideData);
  EXPECT_EQ(report.sideVerses, 1);
  EXPECT_TRUE(report.faults.empty()) << report.faults.front().what;

  // Each place passes the end by one: 30 + 8 and 36 + 2 are both 38. The last case fails on its
  // verse, since the books hold only 1:1 and 1:2.
  const struct {
    text::VerseKey key;
    text::VerseSide side;
    std::string what;
  } cases[] = {
      {gen1_1, WithSpan(text::SpanKind::kAdded, 30, 8),
       "GEN 1:1: the added span at 30 (8 long) lies outside its 37 characters"},
      {gen1_1, WithNote("Heb.", 36, 2), "GEN 1:1: a note's word lies outside its 37 characters"},
      {{1, 2, 1}, WithNote("The seventh day", 0, 0), "GEN 2:1 is no verse of the books"},
  };
  for (const auto& c : cases) {
    write(c.key, c.side);
    report = CheckDataDirectory(dir_.path().string());
    ASSERT_EQ(report.faults.size(), 1u) << c.what;
    EXPECT_EQ(report.faults[0].file, "SIDE.DAT");
    EXPECT_EQ(report.faults[0].what, c.what);
  }

  // The expected text is the reader's reason with the leading file name cut off, not the bytes
  // written here.
  dir_.Write("SIDE.DAT", "not side data");
  report = CheckDataDirectory(dir_.path().string());
  ASSERT_EQ(report.faults.size(), 1u);
  EXPECT_EQ(report.faults[0].what, "not side data");
}

// Every book file that cannot be searched says why: missing, not a regular file (and what it
// is instead), or unreadable with the system's reason.
TEST_F(DataCheck, SaysWhyABookFileCannotBeRead) {
  namespace fs = std::filesystem;
  // Opening a FIFO that has no writer would normally block, so a check that simply opened the file
  // for reading would hang here.
  fs::remove(dir_.path() / "GEN.TXT");
  ASSERT_EQ(mkfifo((dir_.path() / "GEN.TXT").c_str(), 0644), 0);
  fs::remove(dir_.path() / "EXO.TXT");
  fs::create_directory(dir_.path() / "EXO.TXT");
  fs::remove(dir_.path() / "LEV.TXT");
  // The link is followed to a device that never ends, so it must be refused before its contents
  // are read.
  fs::create_symlink("/dev/zero", dir_.path() / "LEV.TXT");
  fs::remove(dir_.path() / "NUM.TXT");
  // A link to nothing counts as a missing file.
  fs::create_symlink("nowhere", dir_.path() / "NUM.TXT");
  const bool root = geteuid() == 0;  // root reads a file of mode 000
  if (!root) fs::permissions(dir_.path() / "DEU.TXT", fs::perms::none);
  const CheckReport report = CheckDataDirectory(dir_.path().string());
  std::vector<std::string> faults;
  for (const Fault& fault : report.faults) faults.push_back(fault.file + ": " + fault.what);
  std::vector<std::string> expected = {
      "GEN.TXT: not a regular file (a FIFO)",
      "EXO.TXT: not a regular file (a directory)",
      "LEV.TXT: not a regular file (a device)",
      "NUM.TXT: missing",
  };
  if (!root) expected.push_back("DEU.TXT: cannot be read: Permission denied");
  // The comparison includes the order, which is that of the books; Deuteronomy is fifth and so
  // comes last.
  EXPECT_EQ(faults, expected);
  // Four books fail for everyone, leaving 62 of 66; without root Deuteronomy fails too, leaving
  // 61.
  EXPECT_EQ(report.books, root ? 62 : 61);
}

}  // namespace
}  // namespace importer
