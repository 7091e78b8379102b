// Notes on verses: E in the text window writes the note on the recorded verse into
// veradyne.notes at once; T shows it, also after a restart; a damaged file keeps its good lines.
#include <gtest/gtest.h>

#include <string>

#include "test_support/program_runs.h"
#include "text/side_data.h"

namespace shell {
namespace {

using platform::HeadlessBackend;
using test_support::RunProgram;
using test_support::TempDir;
using test_support::WriteDataDirAndConfig;

constexpr const char* kGenesis =
    "Genesis\r\n"
    "\x1FGEN 1:1  In the beginning God created love.\r\n"
    "\x1FGEN 1:2  And the earth was without form.\r\n";

// Whether the text window's rows (5 to 21, columns 30 to 76) show the text.
bool TextShows(const HeadlessBackend& s, const std::string& text) {
  for (int row = 5; row <= 21; ++row) {
    if (s.Row(row).substr(29, 47).find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(Notes, ANoteWrittenInTheTextWindowIsKeptAndShownAgainAfterARestart) {
  TempDir dir;
  WriteDataDirAndConfig(dir);
  dir.Write("data/GEN.TXT", kGenesis);
  dir.Write("veradyne.notes", "EXO 3:14\tI AM\nbroken line\nGEN 1:2\tvoid\n");
  HeadlessBackend first;
  // Genesis, "love": GEN 1:1; T, E, the note, Enter; then Esc three times.
  first.Type("<Space><Enter>1<Enter>love<Enter>TEHeb. bara<Enter><Esc><Esc><Esc>");
  bool shown = false;
  first.onWait = [&](HeadlessBackend& s) {
    if (s.keysLeft() == 3) {
      shown = TextShows(s, "\x10 GEN 1:1  [note]") && TextShows(s, "Note: Heb. bara");
    }
  };
  ASSERT_EQ(RunProgram(dir, first), 0);
  EXPECT_TRUE(shown);
  EXPECT_EQ(dir.Read("veradyne.notes"), "EXO 3:14\tI AM\nGEN 1:2\tvoid\nGEN 1:1\tHeb. bara\n");

  HeadlessBackend second;
  second.Type("<Enter>1<Enter>love<Enter>T<Esc><Esc><Esc>");
  bool again = false;
  second.onWait = [&](HeadlessBackend& s) {
    if (s.keysLeft() == 3) again = TextShows(s, "Note: Heb. bara");
  };
  ASSERT_EQ(RunProgram(dir, second), 0);
  EXPECT_TRUE(again);
}

// The results list's first reference while it is shown, else nothing.
std::string FirstFound(const HeadlessBackend& s) {
  if (s.Row(4).find("Found") == std::string::npos) return "";
  return s.Row(7).substr(9, 7);
}

TEST(Notes, AreSearchedAsAFieldOfTheirVersesAndANoteJustWrittenIsFound) {
  TempDir dir;
  WriteDataDirAndConfig(dir);
  dir.Write("data/GEN.TXT", kGenesis);
  dir.Write("veradyne.notes", "GEN 1:2\tvoid\n");
  text::SideDataWriter side;
  side.Verse({1, 1, 2}).spans = {{text::SpanKind::kRed, 8, 5}};  // "earth"
  std::string problem;
  ASSERT_FALSE(side.Write(dir.Name("data/SIDE.DAT"), problem)) << problem;
  HeadlessBackend screen;
  // The note and the side data of GEN 1:2; then a note written on GEN 1:1 in T is found.
  screen.Type(
      "<Space>X1<Enter>mynote:void & red:earth<Enter><Esc>"
      "<Enter>1<Enter>love<Enter>TEbara<Enter><Esc><Esc>"
      "X1<Enter><Home><^Q>ymynote:bara<Enter><Esc><Esc>");
  std::string before;
  std::string after;
  screen.onWait = [&](HeadlessBackend& s) {
    if (before.empty()) before = FirstFound(s);
    if (s.keysLeft() == 2) after = FirstFound(s);
  };
  ASSERT_EQ(RunProgram(dir, screen), 0);
  EXPECT_EQ(before, "GEN 1:2");
  EXPECT_EQ(after, "GEN 1:1");
}

}  // namespace
}  // namespace shell
