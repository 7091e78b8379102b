// The keys the book selection dialog has beyond its first ones: the help window, the
// testaments and groups, going to a book, loading a saved list and looking up a reference.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/select_books.h"
#include "test_support/page.h"
#include "test_support/program_runs.h"
#include "test_support/recording_backend.h"
#include "text/book_table.h"

namespace shell {
namespace {

using test_support::Page;
using test_support::RecordingBackend;
using test_support::RunProgram;
using test_support::TempDir;
using test_support::WriteDataDirAndConfig;

// The pages of one run of the program with the keys typed, a wait before each key byte.
std::vector<Page> PagesOf(const std::string& keys, TempDir& dir) {
  // The keys must include the ones that end the program, since running out of them fails the check
  // below. waits[n] is the page as it stood before key byte n was read, counting from 0, so it
  // shows the effect of the bytes before it.
  RecordingBackend screen;
  screen.Type(keys);
  EXPECT_EQ(RunProgram(dir, screen), 0) << keys;
  EXPECT_FALSE(screen.ranOutOfKeys()) << keys;
  return screen.waits;
}

TEST(BookSelectionKeys, TheDialogHasItsHelpKeyAndNoKeyTwice) {
  std::set<std::string> seen;
  bool selectionHelp = false;
  for (const tui::KeyHelpRow& row : BookSelectionKeyHelp()) {
    // insert gives false in second when the text is already in the set. Rows are compared by their
    // whole key text, so "A, N, I" counts as one entry.
    EXPECT_TRUE(seen.insert(std::string(row.keys)).second) << row.keys;
    if (row.keys == "F1, ?") selectionHelp = true;
  }
  EXPECT_TRUE(selectionHelp);
}

TEST(BookSelectionKeys, F1AndQuestionMarkShowEveryKeyAndCloseToTheSamePage) {
  TempDir dir;
  WriteDataDirAndConfig(dir);
  const std::vector<Page> f1 = PagesOf("<Down><F1>x<Esc><Esc>", dir);
  // Waits: Down (two), F1 (two), x and Esc in the window, the last Esc.
  ASSERT_EQ(f1.size(), 7u);
  // Page 2 is the dialog after Down and before F1, page 4 the open window, page 5 the window after
  // x, and page 6 the dialog once Esc has closed it.
  EXPECT_EQ(f1[6], f1[2]);
  EXPECT_EQ(f1[5], f1[4]) << "x is passed over";
  EXPECT_EQ("\n" + f1[4].Drawn(10, 1, 71, 25), R"(
                                                              
                          All Keys                            
                                                              
   Up Down PgUp PgDn Home End  Move the highlight             
   Space                       Toggle, then down              
   T                           Toggle                        l
   A, N, I                     All, None, Invert             n
   O                           Old Testament                 v
   E                           New Testament                 g
   G                           Groups of books               g
   /                           Go to book                    t
   P                           Path                           
   L                           Load a saved list             o
   R                           Look up a reference           a
     W (in its text)           The verses side by side        
   S                           A topic's verses (Nave's)      
   D                           Translation to search         0
   X                           Start, extended criterion      
     F3 (in its window)        Accents folded, exact         ▀
   H                           Last searches, again           
   C                           Today's chapters, plan         
   Enter                       Start                          
                                                              
                                                         ↓    
 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ 
)");
  // "?" is one byte where F1 is two, and no x is typed, so there are 5 waits in place of 7: page 3
  // is the open window and page 4 the dialog after it.
  const std::vector<Page> question = PagesOf("<Down>?<Esc><Esc>", dir);
  ASSERT_EQ(question.size(), 5u);
  EXPECT_EQ(question[3], f1[4]);
  EXPECT_EQ(question[4], f1[2]);
}

// The books marked when the program ends after the keys, as runs of codes ("GEN-MAL,REV").
std::string MarkedAfter(const std::string& keys) {
  // A new directory for each call, so that no marks carry over from one case to the next. The
  // marks are read from the settings file the program leaves when the added Esc ends it.
  TempDir dir;
  platform::HeadlessBackend screen;
  screen.Type(keys + "<Esc>");
  EXPECT_EQ(RunProgram(dir, screen), 0) << keys;
  EXPECT_FALSE(screen.ranOutOfKeys()) << keys;
  const std::string bytes = dir.Read("veradyne.CFG");
  EXPECT_EQ(bytes.size(), 834u);
  // EXPECT_EQ lets the function go on, so this return keeps the indexing below inside the string.
  if (bytes.size() != 834u) return "";
  // Book 1 is at byte 768 and book 66 at 833, the last of the 834. Books 0 and 67 count as
  // unmarked, which lets the loop look one book to either side without leaving the record.
  const auto marked = [&](int book) {
    return book >= 1 && book <= 66 && bytes[767 + static_cast<std::size_t>(book)] != 0;
  };
  const text::BookTable& catalogue = text::BookCatalogue();
  std::string out;
  // A book with no marked one before it starts a run, and one with a marked book before it and
  // none after ends it. For GEN-MAL,REV: book 1 writes "GEN", book 39 "-MAL" and book 66 ",REV",
  // which gets no second half because book 65 is unmarked.
  for (int book = 1; book <= 66; ++book) {
    if (!marked(book)) continue;
    if (!marked(book - 1)) out += (out.empty() ? "" : ",") + catalogue[book].Code.str();
    if (marked(book - 1) && !marked(book + 1)) out += "-" + catalogue[book].Code.str();
  }
  return out;
}

// O, E and a group add to the marks already there, so REV stays when O follows it, while N clears
// them all. In the last case PgDn must leave the highlight alone, as the whole list is in sight:
// Down and Up then come back to the first group.
TEST(BookSelectionKeys, OEAndGroupsMarkTheirBooksAndKeepTheOtherMarks) {
  const struct {
    const char* keys;
    const char* marked;
  } cases[] = {
      {"O", "GEN-MAL"},
      {"E", "MAT-REV"},
      {"OE", "GEN-REV"},
      {"<End><Space>O", "GEN-MAL,REV"},
      {"<Space>E", "GEN,MAT-REV"},
      {"ON", ""},
      {"o", "GEN-MAL"},
      {"G<Enter>", "GEN-MAL"},
      {"G<Down><Down><Enter>", "GEN-DEU"},
      {"g<End><Enter>", "HEB-JUD"},
      {"G<Esc>", ""},
      {"<Space>G<Down><Down><Down><Enter>", "GEN,JOS-EST"},
      {"G<PgDn><Down><Up><Enter>", "GEN-MAL"},
  };
  for (const auto& c : cases) EXPECT_EQ(MarkedAfter(c.keys), c.marked) << c.keys;
}

TEST(BookSelectionKeys, TheGroupsWindowListsTheGroupsAndClosesToTheSamePage) {
  TempDir dir;
  const std::vector<Page> pages = PagesOf("<Down>G<Down><Esc><Esc>", dir);
  // Waits: Down (two), G, Down (two) and Esc in the window, the last Esc.
  ASSERT_EQ(pages.size(), 7u);
  // Page 2 is the dialog before G, page 5 the window after its Down, and page 6 the dialog after
  // Esc.
  EXPECT_EQ(pages[6], pages[2]);
  // The window's top left is at column 14, row 4, and its groups start in its row 4, which is
  // screen row 7; the second is therefore in row 8.
  EXPECT_EQ(pages[5].Attr(17, 8), 0x4E) << "the second group is highlighted";
  EXPECT_EQ("\n" + pages[5].Drawn(14, 4, 48, 20), R"(
                                   
         Groups of Books           
                                   
   Old Testament     GEN-MAL       
   New Testament     MAT-REV       
   Law               GEN-DEU       
   History           JOS-EST       
   Poetry            JOB-SON       
   Prophets          ISA-MAL       
   Major Prophets    ISA-DAN       
   Minor Prophets    HOS-MAL       
   Gospels           MAT-JOH       
   Paul              ROM-PHM       
   General           HEB-JUD       
                                   
                                   
▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
)");
}

// The book under the highlight at the last wait for a key, by its title.
std::string HighlightedAfter(const std::string& keys) {
  // The added Esc ends the program. The last page was taken before that Esc was read, so it shows
  // what the given keys did.
  TempDir dir;
  const std::vector<Page> pages = PagesOf(keys + "<Esc>", dir);
  // PagesOf reports a failed run without stopping the test, so there may be no page to take.
  if (pages.empty()) return "";
  const Page& last = pages.back();
  // Looks down the list's rows for the highlight's colour at column 8; the title starts at column
  // 10 and is padded with blanks, which are cut off. No highlighted row gives an empty string,
  // which matches no expected title.
  for (int row = 7; row <= 16; ++row) {
    if (last.Attr(8, row) == 0x4E) {
      std::string title = last.Text(10, row, 30);
      while (!title.empty() && title.back() == ' ') title.pop_back();
      return title;
    }
  }
  return "";
}

// Two Downs put the highlight on Leviticus, and it must stay there both for an empty field and for
// a name given up with Esc.
TEST(BookSelectionKeys, SlashMovesTheHighlightToTheBookNamed) {
  const struct {
    const char* keys;
    const char* book;
  } cases[] = {
      {"/psalms<Enter>", "Psalms"},
      {"/Jn<Enter>", "John"},
      {"/1 Cor<Enter>", "1 Corinthians"},
      {"/REV<Enter>", "Revelation (Apocalypse)"},
      {"/deuter<Enter>", "Deuteronomy"},
      {"<End>/Gen<Enter>", "Genesis"},
      {"<Down><Down>/<Enter>", "Leviticus"},
      {"<Down><Down>/Psalms<Esc>", "Leviticus"},
      // The names as people write them, Spanish ones too, typed in UTF-8.
      {"/Juan<Enter>", "John"},
      {"/G\u00e9nesis<Enter>", "Genesis"},
      {"/IISam<Enter>", "2 Samuel (2 Kings)"},
      {"/St. Luke<Enter>", "Luke"},
      {"/1 Chronicle<Enter>", "1 Chronicles (1 Paralipomena)"},
  };
  for (const auto& c : cases) EXPECT_EQ(HighlightedAfter(c.keys), c.book) << c.keys;
  TempDir dir;
  // The page before the third key byte has "/" and "P" done but not yet "s", which is why the
  // field below shows a lone P.
  const std::vector<Page> pages = PagesOf("/Ps<Enter><Esc>", dir);
  ASSERT_GE(pages.size(), 3u);
  // Over the list's title, in a field's colours, the books all in sight.
  EXPECT_EQ(pages[2].Attr(22, 4), 0x0E);
  // The field's last column: it starts at window column 15, which is screen column 8 + 15 - 1 =
  // 22, and is 25 wide, so it ends at 46.
  EXPECT_EQ(pages[2].Attr(46, 4), 0x0E);
  EXPECT_EQ(pages[2].Text(10, 7, 7), "Genesis");
  EXPECT_EQ("\n" + pages[2].Drawn(8, 3, 54, 6), R"(
                                               
  Go to book: P                                
                                               
 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ 
)");
}

TEST(BookSelectionKeys, SlashFlashesForANameOfNoBook) {
  TempDir dir;
  RecordingBackend recording;
  recording.Type("<Down>/Hezekiah<Enter><Esc>");
  ASSERT_EQ(RunProgram(dir, recording), 0);
  // The message is on the screen during a pause, not at a wait for a key, so it is looked for in
  // the recorded pauses.
  ASSERT_FALSE(recording.pauses.empty());
  // Centred: the 12 letters in 49 columns leave 37, with 19 of them before the text. A missing
  // message makes find give npos and fails here too.
  EXPECT_EQ(recording.pauses.front().Text(6, 4, 49).find("No Such Book"), 19u);
  // A name that fits no book leaves the highlight where Down had put it.
  EXPECT_EQ(HighlightedAfter("<Down>/Hezekiah<Enter>"), "Exodus");
}

}  // namespace
}  // namespace shell
