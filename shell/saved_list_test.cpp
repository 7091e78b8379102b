// L in the book selection: a saved list read back into the results browser; R in both screens:
// a reference's verses in the text window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "test_support/books.h"
#include "test_support/page.h"
#include "test_support/program_runs.h"
#include "test_support/recording_backend.h"

namespace shell {
namespace {

using test_support::Page;
using test_support::RecordingBackend;
using test_support::RunProgram;
using test_support::TempDir;
using test_support::Verses;
using test_support::WriteDataDirAndConfig;

// The first page of the run on which some row holds text; an empty page when none does.
Page FirstShowing(const std::vector<Page>& pages, const std::string& text) {
  // Pages are searched in the order the run recorded them, so a text that stays up over several
  // waits gives its earliest page, before later keys changed it. A text split over two rows is not
  // found.
  for (const Page& page : pages) {
    for (int row = 1; row <= 25; ++row) {
      if (page.Row(row).find(text) != std::string::npos) return page;
    }
  }
  return Page{};
}

bool Shows(const Page& page, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (page.Row(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// Googletest builds a new fixture object for each test, so no test sees another's files. Within
// one test the folder outlives each Run, which lets a later run read what an earlier one or the
// test itself wrote.
class SavedList : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteDataDirAndConfig(dir_);
    // Verses are numbered by their place in the list, so "Love one another" is JOH 1:2 and "All
    // things were made by him" is JOH 1:3. The tests below rely on these numbers.
    dir_.Write("data/JOH.TXT", Verses("JOH", {"In the beginning was the Word", "Love one another",
                                              "All things were made by him"}));
  }
  // The name of a file of the test's folder as the upper-case field takes it.
  std::string Typed(const std::string& name) const {
    std::string path = (dir_.path() / name).string();
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 127 may have.
    for (char& c : path) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return path;
  }
  std::vector<Page> Run(const std::string& keys) {
    RecordingBackend screen;
    screen.Type(keys);
    // These checks use EXPECT, so a failed run still hands its pages to the caller. The key string
    // has to bring the program to its end by itself: running out of keys is a failure too.
    EXPECT_EQ(RunProgram(dir_, screen), 0) << keys;
    EXPECT_FALSE(screen.ranOutOfKeys()) << keys;
    return screen.waits;
  }

  TempDir dir_;
};

TEST_F(SavedList, LReadsTheReferencesBackAndTheBrowserShowsTheirText) {
  // Of the six lines three are found, Jn being taken as JOH. The blank line is not counted, which
  // leaves "not a reference" and JOH 9:9, a verse the book lacks, as the two passed over.
  dir_.Write("list.txt", "GEN 1:1\r\nJOH 1:2\r\nnot a reference\r\n\r\nJOH 9:9\r\nJn 1:3\r\n");
  // The x answers the message, Down moves from GEN 1:1 to JOH 1:2, and T opens its text. Two Escs
  // lead back to the book selection, Backspace reopens the browser, and the last two Escs end the
  // program.
  const std::vector<Page> pages =
      Run("L" + Typed("list.txt") + "<Enter>x<Down>T<Esc><Esc><BkSp><Esc><Esc>");
  const Page message = FirstShowing(pages, "List Read");
  // The letters at the right edge belong to the help panel behind: it starts at column 60 and
  // writes its keys at its own column 3, which is screen column 62. The leading newline matches
  // the one that opens the raw string.
  EXPECT_EQ("\n" + message.Drawn(20, 6, 62, 14), R"(
                                          A
                List Read                 N
                                          I
   2 lines were passed over:              T
   not references of these books.         S
                                          P
   Press a key.                            
                                          E
 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀E
)");
  const Page browser = FirstShowing(pages, "3 Found");
  EXPECT_TRUE(Shows(browser, "  GEN 1:1  ")) << browser.Drawn(1, 1, 80, 25);
  EXPECT_TRUE(Shows(browser, "  JOH 1:2  ")) << browser.Drawn(1, 1, 80, 25);
  EXPECT_TRUE(Shows(browser, "  JOH 1:3  ")) << browser.Drawn(1, 1, 80, 25);
  // T shows the highlighted verse's text, read from the data path's book.
  const Page text = FirstShowing(pages, "Love one another");
  EXPECT_TRUE(Shows(text, "JOH 1:2")) << text.Drawn(1, 1, 80, 25);
  // Backspace brings the list read back.
  int browsers = 0;
  for (const Page& page : pages) browsers += Shows(page, "3 Found") ? 1 : 0;
  EXPECT_GE(browsers, 2);
}

TEST_F(SavedList, AListSavedWithSIsReadBackTheSame) {
  // Only verses 1 and 3 hold the word, so the search must give GEN 1:1 and GEN 1:3.
  dir_.Write("data/GEN.TXT", Verses("GEN", {"love", "hate", "love again"}));
  // A search for love, S to a file, back to the books, L of that file, S again to another.
  const std::vector<Page> pages =
      Run("<Space><Enter>1<Enter>love<Enter>s" + Typed("first.txt") + "<Enter><Esc>L" +
          Typed("first.txt") + "<Enter>s" + Typed("second.txt") + "<Enter><Esc><Esc>");
  EXPECT_EQ(dir_.Read("FIRST.TXT"), "GEN 1:1\r\nGEN 1:3\r\n");
  EXPECT_EQ(dir_.Read("SECOND.TXT"), dir_.Read("FIRST.TXT"));
  // FirstShowing gives an empty page when nothing matches, so a false result here means that no
  // page of the whole run held the words.
  EXPECT_FALSE(Shows(FirstShowing(pages, "passed over"), "passed over")) << "no line passed over";
}

TEST_F(SavedList, LOfAFileWithoutReferencesOrOfNoFileKeepsTheBookSelection) {
  dir_.Write("none.txt", "nothing here\r\n");
  for (const std::string& name : {std::string("none.txt"), std::string("missing.txt")}) {
    // The x answers the message and the single Esc ends the program from the book selection. A
    // browser opened in between would need an Esc of its own.
    const std::vector<Page> pages = Run("L" + Typed(name) + "<Enter>x<Esc>");
    const Page message = FirstShowing(pages, name == "none.txt" ? "None Found" : "I/O Error");
    EXPECT_TRUE(Shows(
        message, name == "none.txt" ? "1 line was passed over:" : "Unable to read the specified"))
        << message.Drawn(1, 1, 80, 25);
    EXPECT_TRUE(Shows(pages.back(), "Select Books to Search")) << name;
  }
  // Esc in the field reads nothing and leaves the page as it was.
  const std::vector<Page> esc = Run("<Down>Labc<Esc><Esc>");
  // Down moves the highlight off the first book beforehand, so a selection that started over would
  // not match.
  EXPECT_EQ(esc.back(), esc[2]);
}

TEST_F(SavedList, RShowsAReferencesVersesInTheTextWindowOnBothScreens) {
  const std::vector<Page> pages = Run("RJohn 1:2-3<Enter><Esc>RJhon 1:1<Enter>x<Esc>");
  const Page asked = FirstShowing(pages, "Look Up a Reference");
  EXPECT_EQ("\n" + asked.Drawn(20, 6, 62, 14), R"(
                                          A
           Look Up a Reference            N
                                          I
   Enter a reference, such as             T
   John 3:16, Ps 23 or Gen 1:31-2:3.      S
                                          P
                                           
                                          E
 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀E
)");
  const Page text = FirstShowing(pages, "Love one another");
  EXPECT_EQ("\n" + text.Drawn(28, 3, 80, 23), R"(
                                                     
                      JOH 1:2                        
  ► JOH 1:2                                          
  Love one another                                   
                                                     
    JOH 1:3                                          
  All things were made by him                        
                                                     
                                                     
                                                     
                                                     
                                                     
                                                     
                                                     
                                                     
                                                     
                                                     
                                                     
                                                     
                                                     
 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ 
)");
  const Page unknown = FirstShowing(pages, "Unknown Reference");
  EXPECT_TRUE(Shows(unknown, "no book called 'Jhon'")) << unknown.Drawn(1, 1, 80, 25);
  // A beginning of several names says them, on two lines.
  const Page several = FirstShowing(Run("RJo 1:1<Enter>x<Esc>"), "Unknown Reference");
  EXPECT_EQ("\n" + several.Drawn(22, 9, 58, 12), R"(
 Jo 1:1                              
 'Jo' could be Joshua, Job, Joel,    
 Jonah or John                       
 Press a key.                        
)") << several.Drawn(1, 1, 80, 25);

  // As people paste them: a Spanish name, an en dash (typed as a dash), a blank after the colon.
  for (const char* pasted : {"Juan 1:2\u20133", "St. John 1: 2-3", "Jn 1:2-Jn 1:3"}) {
    const std::vector<Page> shown = Run("R" + std::string(pasted) + "<Enter><Esc><Esc>");
    EXPECT_EQ(FirstShowing(shown, "Love one another").Drawn(28, 3, 80, 23),
              text.Drawn(28, 3, 80, 23))
        << pasted;
  }

  dir_.Write("list.txt", "GEN 1:1\r\n");
  const std::vector<Page> browsing =
      Run("L" + Typed("list.txt") + "<Enter>RJn 1:3<Enter><Esc><Esc><Esc>");
  const Page fromResults = FirstShowing(browsing, "All things were made by him");
  EXPECT_TRUE(Shows(fromResults, "1 Found")) << fromResults.Drawn(1, 1, 80, 25);
}

// More references than the found list holds: L stops at its limit and counts every line, the
// list holds what it read, and S says the file held more before it writes.
TEST_F(SavedList, LStopsWhereTheListIsFullCountingEveryLineAndSSaysSo) {
  std::string list = "not a reference\r\nnor this\r\n";
  for (int line = 0; line < 50000; ++line) list += "GEN 1:1\r\n";
  dir_.Write("long.txt", list);
  dir_.Write("none.txt", "nothing here\r\n");
  // Then L of a file without references keeps the list, and S says it again.
  const std::vector<Page> pages =
      Run("L" + Typed("long.txt") + "<Enter>xs" + "x" + Typed("out.txt") + "<Enter><Esc>L" +
          Typed("none.txt") + "<Enter>x<BkSp>sx<Esc><Esc><Esc>");
  const Page full = FirstShowing(pages, "List Full");
  const std::string counted = full.Row(9);
  int held = 0;
  int unread = 0;
  ASSERT_EQ(std::sscanf(counted.substr(22).c_str(), " %d lines read, %d not:", &held, &unread), 2)
      << counted;
  EXPECT_GT(held, 30000);
  EXPECT_EQ(held + unread + 2, 50002) << "every line counted once";
  EXPECT_EQ("\n" + full.Drawn(20, 6, 62, 14), R"(
                                          A
                List Full                 N
                                          I
   )" + counted.substr(22, 39) + R"(T
   the list holds no more.                S
   2 passed over: not references.         P
   Press a key.                            
                                          E
 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀E
)");
  EXPECT_TRUE(Shows(FirstShowing(pages, " Found"), std::to_string(held) + " Found"));
  const Page more = FirstShowing(pages, "Part of a File");
  EXPECT_TRUE(Shows(more, "holds more: " + std::to_string(unread) + " lines"))
      << more.Drawn(1, 1, 80, 25);
  const std::string written = dir_.Read("OUT.TXT");
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), held);
  EXPECT_EQ(std::count_if(pages.begin(), pages.end(),
                          [](const Page& page) { return Shows(page, "Part of a File"); }),
            2);
}

}  // namespace
}  // namespace shell
