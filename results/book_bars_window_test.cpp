// The B window of the results browser: references per book as bars.
#include "results/book_bars_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/browser_runs.h"
#include "test_support/recording_backend.h"

namespace results {
namespace {

using test_support::RecordingBackend;
using test_support::RunBrowser;

// Entries 1 to 4 are GEN, 5 is EXO, 6 and 7 are JOH, 8 and 9 are REV, so the first references
// stand at 1, 5, 6 and 8.
const std::vector<std::string> kFound = {"GEN 1:1",  "GEN 1:2",  "GEN 1:3", "GEN 1:4", "EXO 2:3",
                                         "JOH 3:16", "JOH 3:17", "REV 1:1", "REV 1:2"};

// The reference under the list's highlight (screen rows 7 to 16) at the last wait for a key.
std::string HighlightedAfter(const std::string& keys) {
  RecordingBackend screen;
  String255 viewer;
  // The added Esc leaves the browser, so the last recorded wait shows the page as the given keys
  // left it.
  EXPECT_EQ(RunBrowser(screen, kFound, keys + "<Esc>", viewer), 0) << keys;
  for (int row = 7; row <= 16; ++row) {
    // 0x4E is the attribute the highlighted row carries. Eight cells are read, which is why
    // shorter references are expected with a trailing space.
    if (screen.waits.back().Attr(8, row) == 0x4E) return screen.waits.back().Text(10, row, 8);
  }
  return "";
}

TEST(BookBars, ShowABarPerBookScaledToTheLargest) {
  RecordingBackend screen;
  String255 viewer;
  ASSERT_EQ(RunBrowser(screen, kFound, "<Down><Down>Bx<Esc><Esc>", viewer), 0);
  // Waits: Down (four), B, x and Esc in the window, the last Esc.
  const auto& w = screen.waits;
  ASSERT_EQ(w.size(), 8u);
  EXPECT_EQ(w[7], w[4]) << "Esc closes to the identical page";
  EXPECT_EQ(w[6], w[5]) << "x is passed over";
  // The window takes no typing: no cursor stands in it.
  EXPECT_EQ(w[5].cursorColumn, 0);
  EXPECT_EQ(w[5].cursorRow, 0);
  // The book of the highlighted reference is highlighted.
  EXPECT_EQ(w[5].Attr(31, 5), 0x4E);
  EXPECT_EQ(w[5].Attr(31, 6), 0x1E);
  EXPECT_EQ("\n" + w[5].Drawn(28, 3, 80, 23), R"(
                                                     
                 9 Found in 4 Books                  
   GEN ████████████████████████████████████     4    
   EXO █████████                                1    
   JOH ██████████████████                       2    
   REV ██████████████████                       2    
                                                     
                                                     
                                                     
                                                     
                                                     
                                                     
                                                     
                                                     
                                                     
                                                     
                                                     
                                                     
                                                     
                                                     
 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ 
)");
}

TEST(BookBars, EnterMovesTheListsHighlightToTheBooksFirstReference) {
  // The End, B, Enter case starts on REV 1:2 and must go back to REV 1:1, so Enter moves the
  // highlight even within the same book. The Esc case moves among the bars first and still expects
  // the list at GEN 1:2. The lower-case b must act like B.
  const struct {
    const char* keys;
    const char* highlighted;
  } cases[] = {
      {"B<Enter>", "GEN 1:1 "},       {"<End>B<Enter>", "REV 1:1 "},
      {"B<Down><Enter>", "EXO 2:3 "}, {"B<Down><Down><Enter>", "JOH 3:16"},
      {"B<End><Enter>", "REV 1:1 "},  {"<Down>B<Down><Down><Esc>", "GEN 1:2 "},
      {"b<Down><Enter>", "EXO 2:3 "},
  };
  for (const auto& c : cases) EXPECT_EQ(HighlightedAfter(c.keys), c.highlighted) << c.keys;
}

}  // namespace
}  // namespace results
