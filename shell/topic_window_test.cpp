// The topic key of the book selection: the topics listed, the name typed completed, a topic's
// verses browsed, and a data path without topics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/page.h"
#include "test_support/program_runs.h"
#include "test_support/recording_backend.h"
#include "text/topics.h"

namespace shell {
namespace {

using test_support::Page;
using test_support::RecordingBackend;
using test_support::RunProgram;
using test_support::TempDir;

text::VerseRange Range(int book, int chapter, int first, int last) {
  return {{book, chapter, first}, {book, chapter, last}};
}

// A Genesis of three verses in <dir>/data/, the settings naming it, and the topics beside it.
void WriteTopicsBeside(const TempDir& dir) {
  test_support::WriteDataDirAndConfig(dir);
  dir.Write("data/GEN.TXT", test_support::kLoveInGenesis);
  std::string problem;
  long distinct = 0;
  ASSERT_FALSE(text::WriteTopics(
      text::TopicsFileIn(dir.path().string()), "Nave",
      {{"BEGINNING", {{"", {Range(1, 1, 1, 1)}}}},
       {"CREATION", {{"", {Range(1, 1, 3, 3)}}, {"Of light", {Range(1, 1, 1, 3)}}}},
       {"CROWN", {{"", {Range(19, 21, 3, 3)}}}}},
      problem, distinct));
}

// Whether a pause began with the text on the page (a flashed title).
bool PausedOn(const RecordingBackend& screen, const std::string& text) {
  for (const Page& page : screen.pauses) {
    if (page.Drawn(1, 1, 80, 25).find(text) != std::string::npos) return true;
  }
  return false;
}

std::vector<Page> PagesOf(const std::string& keys, const TempDir& dir) {
  RecordingBackend screen;
  screen.Type(keys);
  EXPECT_EQ(RunProgram(dir, screen), 0) << keys;
  EXPECT_FALSE(screen.ranOutOfKeys()) << keys;
  return screen.waits;
}

TEST(TopicWindow, CompletesTheNameTypedAndBrowsesTheTopicsVersesOnce) {
  TempDir dir;
  WriteTopicsBeside(dir);
  // Waits before S, c, r, x (not taken), Enter, Esc in the browser and Esc.
  const std::vector<Page> pages = PagesOf("Scrx<Enter><Esc><Esc>", dir);
  ASSERT_EQ(pages.size(), 7u);
  EXPECT_EQ(pages[4], pages[3]) << "x begins no name";
  EXPECT_EQ(pages[3].Attr(9, 9), 0x4E) << "CREATION is highlighted";
  EXPECT_EQ(pages[3].Attr(9, 8), pages[3].Attr(9, 10));
  EXPECT_NE(pages[3].Attr(9, 8), 0x4E);
  EXPECT_EQ("\n" + pages[3].Drawn(4, 3, 77, 11), R"(
                                                                          
                                  Topics                                  
                                                                          
   Topic: cr                                                              
                                                                          
    BEGINNING                                                             
    CREATION                                                              
    CROWN                                                                 
                                                                          
)");
  // CREATION's verses, GEN 1:3 first and listed once.
  EXPECT_EQ(pages[5].Text(12, 4, 7), "3 Found");
  EXPECT_EQ(pages[5].Text(10, 7, 8), "GEN 1:3 ");
  EXPECT_EQ(pages[5].Text(10, 8, 8), "GEN 1:1 ");
  EXPECT_EQ(pages[5].Text(10, 9, 8), "GEN 1:2 ");
  EXPECT_EQ(pages[5].Text(10, 10, 8), "        ");
}

TEST(TopicWindow, ATopicWithoutVersesHereOrAPathWithoutTopicsIsFlashed) {
  TempDir dir;
  WriteTopicsBeside(dir);
  // CROWN names a psalm this Genesis lacks: the window stays, its title flashed.
  RecordingBackend crown;
  crown.Type("S<End><Enter><Esc><Esc>");
  ASSERT_EQ(RunProgram(dir, crown), 0);
  EXPECT_TRUE(PausedOn(crown, "No Verse of It Here"));
  TempDir bare;
  test_support::WriteDataDirAndConfig(bare);
  RecordingBackend none;
  none.Type("S<Esc>");
  ASSERT_EQ(RunProgram(bare, none), 0);
  EXPECT_TRUE(PausedOn(none, "No Topics"));
}

}  // namespace
}  // namespace shell
