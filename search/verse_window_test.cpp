#include "search/verse_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_support/temp_dir.h"

namespace search {
namespace {

const std::string kMark(1, text::VerseMark);

// The window as text: its lines joined by '/', verse starts shown with '*'.
std::string Render(const VerseWindow& window) {
  std::string out;
  for (int j = 0; j < window.LineCount; ++j) {
    if (j > 0) out += "/";
    const std::string line = window.Lines[j].str();
    out += IsVerseStart(window.Lines[j]) ? std::string("*") + line.substr(1) : line;
  }
  return out;
}

VerseWindow Filled(const std::vector<std::string>& lines, std::uint8_t n) {
  VerseWindow window;
  ClearWindow(window);
  for (const std::string& line : lines) AddLine(window, String255(line), n);
  return window;
}

TEST(VerseWindow, KeepsTheLastNVerses) {
  const struct {
    std::vector<std::string> lines;
    std::uint8_t n;
    const char* window;
    int verses;
  } cases[] = {
      {{kMark + "a", "a2", "a3", kMark + "b"}, 1, "*b", 1},
      {{kMark + "a", "", "a3"}, 1, "*a//a3", 1},
      {{kMark + "1", kMark + "2", kMark + "3", kMark + "4"}, 3, "*2/*3/*4", 3},
      {{kMark + "1", "x", kMark + "2", "y", kMark + "3"}, 2, "*2/y/*3", 2},
      {{kMark + "1", "x", kMark + "2", "y"}, 5, "*1/x/*2/y", 2},
  };
  for (const auto& c : cases) {
    const VerseWindow window = Filled(c.lines, c.n);
    EXPECT_EQ(Render(window), c.window) << c.window;
    EXPECT_EQ(window.HeldVerses, c.verses) << c.window;
  }
}

TEST(VerseWindow, AFortyFirstLineRemovesLineOne) {
  // Line 2 is a continuation: the oldest verse stays partly present.
  std::vector<std::string> lines = {kMark + "a"};
  for (int i = 2; i <= 40; ++i) lines.push_back(std::string("a") + std::to_string(i));
  VerseWindow window = Filled(lines, 9);
  AddLine(window, String255("a41"), 9);
  EXPECT_EQ(window.LineCount, 40);
  EXPECT_EQ(window.HeldVerses, 1);
  EXPECT_EQ(window.Lines[0].str(), "a2");
  EXPECT_EQ(window.Lines[39].str(), "a41");

  // Line 2 is a verse start: the first verse has left the window.
  lines = {kMark + "a", kMark + "b"};
  for (int i = 3; i <= 40; ++i) lines.push_back(std::string("b") + std::to_string(i));
  window = Filled(lines, 9);
  EXPECT_EQ(window.HeldVerses, 2);
  AddLine(window, String255("b41"), 9);
  EXPECT_EQ(window.HeldVerses, 1);
  EXPECT_EQ(Render(window).substr(0, 6), "*b/b3/");
}

TEST(VerseWindow, StoresOnlyTheFirstEightyCharacters) {
  const std::string line = kMark + std::string(79, 'x') + "overflow";
  const VerseWindow window = Filled({line}, 1);
  EXPECT_EQ(window.Lines[0].str(), line.substr(0, 80));
}

TEST(VerseWindow, TheCutVerseKeepsItsTailAndNoMark) {
  // A verse of 45 lines: after the 41st its start has left and line 1 is a tail.
  std::vector<std::string> lines = {kMark + "long"};
  for (int i = 2; i <= 45; ++i) lines.push_back(std::string("t") + std::to_string(i));
  const VerseWindow window = Filled(lines, 2);
  EXPECT_EQ(window.LineCount, 40);
  EXPECT_EQ(window.HeldVerses, 1);
  EXPECT_FALSE(IsVerseStart(window.Lines[0]));
  // The next verse start then drops the whole tail at once (N = 1).
  VerseWindow next = window;
  AddLine(next, String255(kMark + "new"), 1);
  EXPECT_EQ(Render(next), "*new");
}

class BookFile : public ::testing::Test {
 protected:
  void TearDown() override {
    if (open_) platform::CloseFile(file_);
  }
  void Open(const std::string& bytes) {
    path_ = dir_.Write("BOOK.TXT", bytes);
    ASSERT_EQ(platform::OpenFile(file_, path_.string(), platform::OpenMode::kRead), platform::kOk);
    open_ = true;
  }
  // Lines that ReadBookLine returns, as AddLine would store them, with the count of lines read.
  std::vector<std::string> ReadAll(std::uint32_t& linesRead, bool clearAfterEach = false) {
    VerseWindow window;
    ClearWindow(window);
    std::vector<std::string> got;
    String255 line;
    while (!platform::AtEndOfText(file_)) {
      if (!ReadBookLine(file_, window, linesRead, line)) break;
      got.push_back(line.str());
      AddLine(window, line, 9);
      if (clearAfterEach) ClearWindow(window);
    }
    return got;
  }

  test_support::TempDir dir_;
  std::filesystem::path path_;
  platform::File file_;
  bool open_ = false;
};

TEST_F(BookFile, PassesOverLinesBeforeTheFirstVerseButCountsThem) {
  Open("Heading\r\n\r\nIntro\n" + kMark + "GEN 1:1  In\r\nmore\r" + kMark + "GEN 1:2  x");
  std::uint32_t linesRead = 0;
  const std::vector<std::string> expected = {kMark + "GEN 1:1  In", "more", kMark + "GEN 1:2  x"};
  EXPECT_EQ(ReadAll(linesRead), expected);
  EXPECT_EQ(linesRead, 6u);
}

TEST_F(BookFile, AFileWithoutVerseStartsGivesNoLine) {
  Open("one\ntwo\nthree\n");
  std::uint32_t linesRead = 0;
  EXPECT_TRUE(ReadAll(linesRead).empty());
  EXPECT_EQ(linesRead, 3u);
}

TEST_F(BookFile, AnEmptyFileReadsNothing) {
  Open("");
  std::uint32_t linesRead = 0;
  EXPECT_TRUE(ReadAll(linesRead).empty());
  EXPECT_EQ(linesRead, 0u);
}

TEST_F(BookFile, AfterAClearedWindowOnlyTheNextVerseStartEnters) {
  // The window is cleared after every line, as after a match: continuations are passed over,
  // and a verse start on the last line still enters.
  Open(kMark + "a\r\nrest\r\nrest\r\n" + kMark + "b\r\nrest\r\n" + kMark + "c");
  std::uint32_t linesRead = 0;
  const std::vector<std::string> expected = {kMark + "a", kMark + "b", kMark + "c"};
  EXPECT_EQ(ReadAll(linesRead, true), expected);
  EXPECT_EQ(linesRead, 6u);
}

TEST_F(BookFile, CharacterTwentySixEndsTheText) {
  Open(kMark + "a\r\n" + kMark + "b\x1a" + kMark + "c\r\n");
  std::uint32_t linesRead = 0;
  const std::vector<std::string> expected = {kMark + "a", kMark + "b"};
  EXPECT_EQ(ReadAll(linesRead), expected);
}

}  // namespace
}  // namespace search
