// veradyne-find's verses of references (--ref, --refs), counts per book (--stats) and books by
// name, range and group (-b, --groups-list).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/arena.h"
#include "platform/headless.h"
#include "search/verse_window.h"
#include "test_support/books.h"
#include "text/book_table.h"
#include "tools/find/find.h"

namespace find {
namespace {

using test_support::TempDir;
using test_support::Verses;
using test_support::WriteBook;

// A string and not a char, so that + joins it to the literals below; a char plus a literal would
// move the literal's pointer instead.
const std::string kMark(1, text::VerseMark);

struct Answer {
  int code;
  std::string output;
  std::string error;
};

// Runs FindReferences in this process, under a headless screen, and collects what it writes.
// Nothing here flushes the two streams, so the answer holds what FindReferences itself has
// flushed.
Answer Find(const std::vector<std::string>& arguments) {
  platform::HeadlessBackend screen;
  Answer answer{};
  answer.code = platform::RunHeadless(screen, [&] {
    platform::ResetArenas();
    OutputStream output([&](std::string_view bytes) {
      answer.output.append(bytes);
      // An empty string tells the stream that the write succeeded; any other text would count as a
      // failure and stop it.
      return std::string();
    });
    OutputStream error([&](std::string_view bytes) {
      answer.error.append(bytes);
      return std::string();
    });
    return FindReferences(arguments, output, error);
  });
  return answer;
}

// Googletest builds a new fixture for each test, so a test may remove or rewrite books in books_
// without changing what the others see.
class References : public ::testing::Test {
 protected:
  void SetUp() override {
    // Genesis lacks 2:3 on purpose. That separates three cases: the missing verse asked for alone,
    // the gap inside a range such as 2:2-4, and a range past the chapter's last verse such as
    // 2:2-9.
    WriteBook(books_, "GEN",
              kMark + "GEN 1:1  In the beginning\r\n" + kMark + "GEN 1:2  love one\r\n" + kMark +
                  "GEN 2:1  Thus the heavens\r\n" + kMark + "GEN 2:2  love two\r\n" + kMark +
                  "GEN 2:4  The fourth, the third left out\r\n");
    // The third verse holds the letters of "love" twice, yet it has to come out as one reference
    // and count once in --stats.
    WriteBook(books_, "JUD", Verses("JUD", {"Jude", "Mercy", "Beloved love"}));
    WriteBook(books_, "JOH", Verses("JOH", {"Word", "love"}));
    // A search reads every book it is given: the others hold a verse without the word.
    for (int book = 1; book <= text::kBooks; ++book) {
      // The catalogue is indexed from 1, as books are numbered, unlike the arrays that use book -
      // 1.
      const std::string code = text::BookCatalogue()[book].Code.str();
      if (code != "GEN" && code != "JUD" && code != "JOH")
        WriteBook(books_, code, Verses(code, {"x"}));
    }
  }
  // Takes its own copy of the arguments, so the tables of cases stay as written. A test that
  // passes another -d searches two translations, since this one is still put in front.
  std::vector<std::string> With(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"-d", books_.path().string()});
    return arguments;
  }

  TempDir books_;
};

// A number after a book is a chapter in Genesis but a verse in Jude, which has one chapter: "Gen
// 2" gives three verses, "Jude 3" gives JUD 1:3. Ranges may cross books, and "Jude 3-Rev 1:1"
// gives two verses because Jude ends at 3 here.
TEST_F(References, PrintTheVersesInTheOrderAskedInEveryForm) {
  const struct {
    std::vector<std::string> arguments;
    const char* output;
  } cases[] = {
      {{"--ref", "Gen 1:2", "--references"}, "GEN 1:2\n"},
      {{"--ref", "genesis 1:2-2:2", "--references"}, "GEN 1:2\nGEN 2:1\nGEN 2:2\n"},
      {{"--ref", "Gen 2", "--references"}, "GEN 2:1\nGEN 2:2\nGEN 2:4\n"},
      {{"--ref", "Jude 3", "--references"}, "JUD 1:3\n"},
      {{"--ref", "Jn 1:2; Gen 1:1", "--ref", "Gen.2.1", "--references"},
       "JOH 1:2\nGEN 1:1\nGEN 2:1\n"},
      {{"--ref", "Gen 2:1, 1:1", "--references"}, "GEN 2:1\nGEN 1:1\n"},
      // The verses' text unless another form is asked.
      {{"--ref", "Gen 2:2"}, "GEN 2:2\tlove two\n"},
      {{"--ref", "Jude 3-Rev 1:1", "--references"}, "JUD 1:3\nREV 1:1\n"},
      {{"--ref", "Jn 1:2\u2013Acts 1:1", "--references"}, "JOH 1:2\nACT 1:1\n"},
      {{"--text", "--ref", "Gen 2:2", "--ref", "Gen 1:1"},
       "GEN 2:2\tlove two\nGEN 1:1\tIn the beginning\n"},
      {{"--count", "--ref", "Gen 2"}, "3\n"},
      {{"--json", "--ref", "Jude 2"},
       "[\n{\"reference\": \"JUD 1:2\", \"code\": \"JUD\", \"book\": \"Jude\", \"chapter\": 1, "
       "\"verse\": 2, \"line\": 2, \"text\": \"Mercy\"}\n]\n"},
  };
  // The second argument labels a failure, so every case needs at least two. It is the reference
  // itself where --ref comes first.
  for (const auto& c : cases) {
    const Answer a = Find(With(c.arguments));
    EXPECT_EQ(a.output, c.output) << c.arguments[1];
    EXPECT_EQ(a.code, kFound) << c.arguments[1];
    EXPECT_EQ(a.error, "") << c.arguments[1];
  }
}

TEST_F(References, SayWhatTheTextLacksAndWhatIsNoReference) {
  const std::string gen = (books_.path() / "GEN.TXT").string();
  // Only the last case asks for Revelation. The others have to answer as if its file were there,
  // since they need nothing from it.
  std::filesystem::remove(books_.path() / "REV.TXT");
  // kNothingFound does not mean empty output here: one verse that is missing, or one range past
  // the end, sets it although other verses are printed. A gap inside a range, as in 2:2-4, is no
  // such lack and stays kFound without a message.
  const struct {
    std::vector<std::string> arguments;
    int code;
    const char* output;
    std::string error;
  } cases[] = {
      {{"--ref", "Gen 2:3", "--references"},
       kNothingFound,
       "",
       "veradyne-find: GEN 2:3: " + gen + " holds no such verse\n"},
      {{"--ref", "Gen 2:2-4", "--references"}, kFound, "GEN 2:2\nGEN 2:4\n", ""},
      {{"--ref", "Gen 2:3; Gen 1:1", "--references"},
       kNothingFound,
       "GEN 1:1\n",
       "veradyne-find: GEN 2:3: " + gen + " holds no such verse\n"},
      // Past the end of a chapter or book: as far as it goes, and said.
      {{"--ref", "Gen 2:2-9", "--references"},
       kNothingFound,
       "GEN 2:2\nGEN 2:4\n",
       "veradyne-find: GEN 2:2-9 runs past the end of the chapter: printed to GEN 2:4\n"},
      {{"--ref", "Jude 2-30", "--references"},
       kNothingFound,
       "JUD 1:2\nJUD 1:3\n",
       "veradyne-find: JUD 1:2-30 runs past the end of the book: printed to JUD 1:3\n"},
      {{"--ref", "Jn 2-4", "--references"},
       kNothingFound,
       "",
       "veradyne-find: JOH 2-4: " + (books_.path() / "JOH.TXT").string() +
           " holds no such verse\n"},
      {{"--ref", "Jo 1:1"},
       kError,
       "",
       "veradyne-find: in --ref 'Jo 1:1': 'Jo' could be Joshua, Job, Joel, Jonah or John\n"},
      {{"--ref", "Jhon 3:16"},
       kError,
       "",
       "veradyne-find: in --ref 'Jhon 3:16': no book called 'Jhon'\n"},
      {{"--ref", "Gen 3:"},
       kError,
       "",
       "veradyne-find: in --ref 'Gen 3:': 'Gen 3:' is not a "
       "reference\n"},
      {{"--ref", "Rev 1:1"},
       kError,
       "",
       "veradyne-find: " + (books_.path() / "REV.TXT").string() + ": No such file or directory\n"},
  };
  for (const auto& c : cases) {
    const Answer a = Find(With(c.arguments));
    EXPECT_EQ(a.code, c.code) << c.arguments[1];
    EXPECT_EQ(a.output, c.output) << c.arguments[1];
    EXPECT_EQ(a.error, c.error) << c.arguments[1];
  }
  const Answer both = Find(With({"--ref", "Gen 1:1", "love"}));
  EXPECT_EQ(both.code, kError);
  EXPECT_NE(both.error.find("does not go with --ref"), std::string::npos) << both.error;
}

TEST_F(References, ReadASavedListBackWithEitherLineEnd) {
  const Answer found = Find(With({"love"}));
  // The order is the catalogue's, John before Jude, and not the order in which SetUp writes the
  // files. The rest of the test builds on this list, so a difference ends it here.
  ASSERT_EQ(found.output, "GEN 1:2\nGEN 2:2\nJOH 1:2\nJUD 1:3\n");
  TempDir dir;
  const std::string saved = (dir.path() / "FOUND.TXT").string();
  // The stream is a temporary, closed at the end of the statement, so the whole file is there when
  // Find reads it. The list mixes both line ends and has an empty line, which must not count as a
  // bad reference.
  std::ofstream(saved) << "GEN 1:2\r\nGEN 2:2\r\n\r\nJOH 1:2\nJUD 1:3\r\n";
  const Answer again = Find(With({"--refs", saved, "--references"}));
  EXPECT_EQ(again.code, kFound);
  EXPECT_EQ(again.output, found.output);
  // The good lines are printed, the bad ones named.
  std::ofstream(saved) << "GEN 1:2\nnot a reference\nJUD 1:3\nJOH 9:9\n";
  // A line that is no reference gives kError in --ref but only kNothingFound in a file, where the
  // lines after it are still read. The message names the file and the line, counted from 1.
  const Answer bad = Find(With({"--refs", saved, "--references"}));
  EXPECT_EQ(bad.code, kNothingFound);
  EXPECT_EQ(bad.output, "GEN 1:2\nJUD 1:3\n");
  EXPECT_EQ(bad.error, "veradyne-find: " + saved + ":2: no book called 'not a reference'\n" +
                           "veradyne-find: JOH 9:9: " + (books_.path() / "JOH.TXT").string() +
                           " holds no such verse\n");
  // What --ref prints reads back as its references.
  const Answer text = Find(With({"--ref", "Gen 1:2; Jude 3"}));
  // Each line now has a tab and the verse's text after the reference, which the reading has to
  // leave aside.
  std::ofstream(saved) << text.output;
  EXPECT_EQ(Find(With({"--refs", saved})).output, text.output);
  // Over two translations (the same folder twice) each line begins with the translation's name.
  const Answer labelled = Find(With({"-d", books_.path().string(), "--ref", "Jude 3"}));
  const std::string name = books_.path().filename().string();
  ASSERT_EQ(labelled.output,
            name + "\tJUD 1:3\tBeloved love\n" + name + "\tJUD 1:3\tBeloved love\n");
  // Here the reference is the second field, after the translation's name. The list is read over
  // one translation, so no name is printed, and the verse listed twice is printed twice.
  std::ofstream(saved) << labelled.output;
  EXPECT_EQ(Find(With({"--refs", saved, "--references"})).output, "JUD 1:3\nJUD 1:3\n");
  const Answer missing = Find(With({"--refs", saved + ".none"}));
  EXPECT_EQ(missing.code, kError);
  EXPECT_EQ(missing.error, "veradyne-find: " + saved + ".none: No such file or directory\n");
}

// A line of a --refs file may be of any length: the 36 verses of a chapter named one by one
// on one line of 350 bytes, and a line of 10,000 characters, give what --ref gives for them.
TEST_F(References, ALineOfAnyLengthIsReadWhole) {
  // Builds three things in step: the book's 36 verses, the line that names them, and the output
  // expected for it.
  std::string chapter;
  std::string line;
  std::string verses;
  for (int v = 1; v <= 36; ++v) {
    const std::string reference = "JOH 3:" + std::to_string(v);
    chapter += kMark + reference + "  verse " + std::to_string(v) + "\r\n";
    line += (v > 1 ? "; " : "") + reference;
    verses += reference + "\n";
  }
  WriteBook(books_, "JOH", chapter);
  // Nine references of 7 characters and 27 of 8 make 279, and 35 separators of 2 make 70: 349, and
  // 350 with a line end of one character.
  ASSERT_EQ(line.size() + 1, 350u);  // with its line end
  std::string long_line;
  while (long_line.size() < 10000) long_line += "JOH 3:16; ";
  TempDir dir;
  const std::string file = (dir.path() / "REFS.TXT").string();
  for (const std::string& given : {line, long_line}) {
    std::ofstream(file) << given << "\r\n";
    const Answer read = Find(With({"--refs", file, "--references"}));
    EXPECT_EQ(read.code, kFound) << read.error;
    EXPECT_EQ(read.output, Find(With({"--ref", given, "--references"})).output);
  }
  // The file still holds the loop's last line: 10,000 characters of "JOH 3:16; ", 10 each, are
  // 1000 references. Repeats are kept, and the separator at the end adds nothing.
  EXPECT_EQ(Find(With({"--refs", file, "--references"})).output.size(),
            std::string("JOH 3:16\n").size() * 1000);
  std::ofstream(file) << line << "\n";
  EXPECT_EQ(Find(With({"--refs", file, "--references"})).output, verses);
}

TEST_F(References, StatsCountTheReferencesOfEachBook) {
  const Answer lines = Find(With({"--stats", "love"}));
  EXPECT_EQ(lines.code, kFound);
  // Books without a match get no line, though all 66 are searched.
  EXPECT_EQ(lines.output, "GEN\t2\nJOH\t1\nJUD\t1\n");
  const Answer json = Find(With({"--stats", "--json", "-b", "GEN", "love"}));
  EXPECT_EQ(json.output, "[\n{\"code\": \"GEN\", \"book\": \"Genesis\", \"count\": 2}\n]\n");
  // With no book to show, the array closes on the line where it opened.
  EXPECT_EQ(Find(With({"--stats", "--json", "-b", "GEN", "zebra"})).output, "[]\n");
  EXPECT_EQ(Find(With({"--stats", "--ref", "Gen 2; Jude"})).output, "GEN\t3\nJUD\t3\n");
  // These forms are refused together with --stats, while --json above is accepted.
  for (const char* other : {"--text", "--count", "--context"}) {
    EXPECT_EQ(Find(With({"--stats", other, "love"})).code, kError) << other;
  }
}

TEST_F(References, BooksByNameRangeAndGroupGiveTheAnswersOfTheirCodes) {
  const std::string byCodes = Find(With({"-b", "JOH,JUD", "love"})).output;
  ASSERT_EQ(byCodes, "JOH 1:2\nJUD 1:3\n");
  // The wider sets take in books whose one verse lacks the word, so they give the same two lines.
  // Genesis has the word, so a set that wrongly reached it would show.
  for (const char* books : {"NT", "John,Jude", "JOH-JUD", "jn,jude", "Gospels,General"}) {
    const Answer a = Find(With({"-b", books, "love"}));
    EXPECT_EQ(a.output, byCodes) << books;
    EXPECT_EQ(a.code, kFound) << books;
  }
  const Answer unknown = Find(With({"-b", "Hezekiah", "love"}));
  EXPECT_EQ(unknown.code, kError);
  EXPECT_EQ(unknown.error, "veradyne-find: no book or group called 'Hezekiah'\n");
  // Called without With: the list of groups needs no folder of books.
  const Answer groups = Find({"--groups-list"});
  EXPECT_EQ(groups.code, kFound);
  // The first two lines have 27 characters each, line end included, so 54 covers exactly both and
  // fixes their order at the top.
  EXPECT_EQ(groups.output.substr(0, 54),
            "OT\tOld Testament (GEN-MAL)\nNT\tNew Testament (MAT-REV)\n");
  EXPECT_NE(groups.output.find("\nMinor Prophets\tMinor Prophets (HOS-MAL)\n"), std::string::npos);
}

}  // namespace
}  // namespace find
