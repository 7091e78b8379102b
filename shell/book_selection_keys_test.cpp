// The keys the book selection dialog has beyond its first ones: the help window, the
// testaments and groups, going to a book, loading a saved list and looking up a reference.
#include <gtest/gtest.h>

#include <string>

#include "test_support/page.h"
#include "test_support/program_runs.h"
#include "test_support/recording_backend.h"

namespace shell {
namespace {

using test_support::Page;
using test_support::RecordingBackend;
using test_support::RunProgram;
using test_support::TempDir;
using test_support::WriteDataDirAndConfig;

// The pages of one run of the program with the keys typed, a wait before each key byte.
std::vector<Page> PagesOf(const std::string& keys, TempDir& dir) {
  RecordingBackend screen;
  screen.Type(keys);
  EXPECT_EQ(RunProgram(dir, screen), 0) << keys;
  EXPECT_FALSE(screen.ranOutOfKeys()) << keys;
  return screen.waits;
}

TEST(BookSelectionKeys, F1AndQuestionMarkShowEveryKeyAndCloseToTheSamePage) {
  TempDir dir;
  WriteDataDirAndConfig(dir);
  const std::vector<Page> f1 = PagesOf("<Down><F1>x<Esc><Esc>", dir);
  // Waits: Down (two), F1 (two), x and Esc in the window, the last Esc.
  ASSERT_EQ(f1.size(), 7u);
  EXPECT_EQ(f1[6], f1[2]);
  EXPECT_EQ(f1[5], f1[4]) << "x is passed over";
  EXPECT_EQ("\n" + f1[4].Drawn(10, 4, 71, 21), R"(
                                                              
                          All Keys                            
                                                             l
   Up Down PgUp PgDn Home End  Move the highlight            n
   Space                       Toggle, then down             v
   T                           Toggle                        g
   A                           All                           g
   N                           None                          t
   I                           Invert                         
   P                           Path                          o
   D                           Translation to search         a
   Enter                       Start                          
   BkSpc                       Found                          
   Esc                         Abort                         0
   F1, ?                       This help                      
                                                             ▀
                                                              
 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀ 
)");
  const std::vector<Page> question = PagesOf("<Down>?<Esc><Esc>", dir);
  ASSERT_EQ(question.size(), 5u);
  EXPECT_EQ(question[3], f1[4]);
  EXPECT_EQ(question[4], f1[2]);
}

}  // namespace
}  // namespace shell
