// The help window of the results browser, drawn from the screen's own rows.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "results/browse_results.h"
#include "test_support/browser_runs.h"
#include "test_support/recording_backend.h"

namespace results {
namespace {

using test_support::RecordingBackend;
using test_support::RunBrowser;

// Runs each pairing of two opening and three closing keys, six runs, and follows the page recorded
// before each key byte. Down is sent first, so the window has to give back the list as that key
// left it, not as it was first drawn.
TEST(KeyHelp, TheResultsWindowListsEveryKeyAndClosesToTheSamePage) {
  for (const char* open : {"<F1>", "?"}) {
    for (const char* close : {"<Esc>", "<F1>", "?"}) {
      RecordingBackend screen;
      String255 viewer;
      ASSERT_EQ(RunBrowser(screen, {"GEN 1:1", "EXO 2:3"},
                           std::string("<Down>") + open + "x" + close + "<Esc>", viewer),
                0);
      // A wait before each key byte: Down (two), the opening key, x in the window, the closing
      // key, the last Esc back in the list.
      const auto& w = screen.waits;
      // Waits 0 and 1 precede the two bytes of Down, so wait 2 holds the list just before the
      // opening key.
      const std::size_t list = 2;
      // F1 is two bytes, so the window first shows at wait 4 with it, and at wait 3 with ?.
      const std::size_t help = list + (std::string(open) == "<F1>" ? 2 : 1);
      // F1 then Esc gives 4 + 1 + 1 + 1 = 7 waits, F1 then F1 gives 8. A wrong count ends the test
      // here, before w[help + 1] could be read past the end.
      ASSERT_EQ(w.size(), help + 1 + (std::string(close) == "<F1>" ? 2 : 1) + 1);
      EXPECT_EQ(w.back(), w[list]) << open << close;
      EXPECT_EQ(w[help], w[help + 1]) << "x is passed over";
      EXPECT_EQ(w[help].cursorColumn, 0) << "no cursor in a window that takes no typing";
      // The drawing is compared for one pairing; the other five check just the steps above.
      if (std::string(open) != "<F1>" || std::string(close) != "<Esc>") continue;
      // The raw string begins with the line break after its opening bracket, so one is put before
      // the drawing to match.
      EXPECT_EQ("\n" + w[help].Drawn(10, 1, 71, 25), R"(
                                                              
                          All Keys                            
                                                              
   Up Down PgUp PgDn Home End  Move the highlight             
   Enter, V                    View Book                      
   C                           Change Viewer                  
   S                           Save To Text File              
   P                           Print                          
   T                           Text of the verses             
     N (in the text)           Strong's numbers shown         
     L (in the text)           Strong's lexicon               
     O, M (in the text)        Notes; red letters on/off      
     E (in the text)           Your note on the verse         
     PgUp PgDn (in the text)   Read on before or after        
     A (in the text)           The chapter from verse 1       
   W (also in T and R)         The verses side by side        
     C (in T and W)            Copy, reference after         ▀
     F (in T and W)            Copy, reference first          
     X (in T and W)            Topics and cross references    
     K (in T and W)            Commentary on the verse        
   N                           Keep the list under a name     
   B                           Bars: references per book      
                                                              
                                                         ↓    
 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ 
)") << w[help].Drawn(10, 1, 71, 25);
    }
  }
}

// A repeated keys text makes insert report false, which fails the test and names the text. Texts
// are compared whole, so "C" and "  C (in T and W)" count as different. An empty table fails too,
// as no row then sets resultsHelp.
TEST(KeyHelp, TheResultsScreenHasItsHelpKeyAndNoKeyTwice) {
  std::set<std::string> seen;
  bool resultsHelp = false;
  for (const tui::KeyHelpRow& row : ResultsKeyHelp()) {
    EXPECT_TRUE(seen.insert(std::string(row.keys)).second) << row.keys;
    if (row.keys == "F1, ?") resultsHelp = true;
  }
  EXPECT_TRUE(resultsHelp);
}

}  // namespace
}  // namespace results
