/*
 * Drives the results list with scripted keys and checks the pictures of the page kept while it
 * waits for a key or pauses. Each run starts from a new backend and a new viewer string, so
 * nothing carries over between cases. The last wait picture is taken before the final key byte is
 * read, so it shows what the keys before that byte did. Reading the backend after the run shows
 * the page once the windows are closed, and the event log gives tones and timings.
 */
#include "results/browse_results.h"

#include <gtest/gtest.h>

#include "test_support/browser_runs.h"
#include "test_support/recording_backend.h"

namespace results {
namespace {

using test_support::Genesis;
using test_support::Page;
using test_support::RecordingBackend;
using test_support::RunBrowser;

// In these text-mode colour bytes the low four bits are the letter colour, the next three the
// background, and the top bit makes the cell blink. So 0xF4 is 0x74, red on light grey, with
// blinking on.
constexpr std::uint8_t kTitleAttr = 0x7F;      // white on light grey
constexpr std::uint8_t kFlashAttr = 0xF4;      // blinking red on light grey
constexpr std::uint8_t kRowAttr = 0x1E;        // yellow on blue
constexpr std::uint8_t kHighlightAttr = 0x4E;  // yellow on red

// The list rows are screen rows 7 to 16, columns 8 to 24.
constexpr int kFirstListRow = 7;
constexpr int kListColumn = 8;

// An extended key arrives as two bytes, a 0 and then a scan code. A message that took just the 0
// would leave the scan code behind for the next reader, so the test wants no keys left and two
// waits.
TEST(BrowseResults, EmptyListShowsNoneFoundAndTakesAnExtendedKeyWhole) {
  RecordingBackend screen;
  String255 viewer;
  ASSERT_EQ(RunBrowser(screen, {}, "<Down>", viewer), 0);
  EXPECT_EQ(screen.keysLeft(), 0u);
  // One wait per key byte: the 0 and the scan code.
  ASSERT_EQ(screen.waits.size(), 2u);
  const Page& p = screen.waits[0];
  // The title fills 39 cells: 15 blanks, 10 letters, 14 blanks. The odd blank goes to the left.
  EXPECT_EQ(p.Text(21, 7, 39), std::string(15, ' ') + "None Found" + std::string(14, ' '));
  EXPECT_TRUE(p.AllAttr(21, 7, 39, kTitleAttr));
  EXPECT_EQ(p.Text(23, 9, 36), "No match found with the given books,");
  EXPECT_EQ(p.Text(23, 10, 32), "search length and search string.");
  EXPECT_EQ(p.Text(23, 12, 12), "Press a key.");
  EXPECT_TRUE(p.AllAttr(23, 9, 36, kRowAttr));
  EXPECT_TRUE(p.AllAttr(23, 12, 12, kRowAttr));
  EXPECT_EQ(p.Picture(20, 6, 62, 14), R"(

                None Found

   No match found with the given books,
   search length and search string.

   Press a key.

 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  // Closed again: the page is blank again.
  for (int row = 1; row <= platform::kRows; ++row) {
    EXPECT_EQ(screen.Row(row), std::string(80, ' ')) << "row " << row;
  }
}

// Esc is the sole key, so the single picture shows both windows as first drawn.
TEST(BrowseResults, ShowsHelpTitleAndListWithTheFirstReferenceHighlighted) {
  RecordingBackend screen;
  String255 viewer;
  ASSERT_EQ(RunBrowser(screen, {"GEN 1:1", "EXO 2:3", "JOHN 3:16ab"}, "<Esc>", viewer), 0);
  ASSERT_EQ(screen.waits.size(), 1u);
  const Page& p = screen.waits[0];
  EXPECT_EQ(p.Text(41, 8, 34), std::string(15, ' ') + "Help" + std::string(15, ' '));
  EXPECT_TRUE(p.AllAttr(41, 8, 34, 0x7E));
  const struct {
    int row;
    const char* text;
  } help[] = {{10, "V      View Book"},
              {11, "C      Change Viewer"},
              {12, "S      Save To Text File"},
              {13, "P      Print"},
              {15, "Esc    Done"}};
  for (const auto& line : help) {
    // Padding the expected text to 24 cells makes stray characters after a short entry such as
    // "Print" fail too. The colour is checked under the letters alone.
    EXPECT_EQ(p.Text(45, line.row, 24), (line.text + std::string(24, ' ')).substr(0, 24));
    EXPECT_TRUE(p.AllAttr(45, line.row, static_cast<int>(strlen(line.text)), 0x1F)) << line.text;
  }
  EXPECT_EQ(p.Text(6, 4, 19), std::string(6, ' ') + "3 Found" + std::string(6, ' '));
  EXPECT_TRUE(p.AllAttr(6, 4, 19, kTitleAttr));
  EXPECT_EQ(p.Text(kListColumn, 7, 17), "  GEN 1:1        ");
  EXPECT_EQ(p.Text(kListColumn, 8, 17), "  EXO 2:3        ");
  EXPECT_EQ(p.Text(kListColumn, 9, 17), "  JOHN 3:16ab    ");
  EXPECT_TRUE(p.AllAttr(kListColumn, 7, 17, kHighlightAttr));
  EXPECT_TRUE(p.AllAttr(kListColumn, 8, 17, kRowAttr));
  EXPECT_EQ(p.Text(kListColumn, 10, 17), std::string(17, ' '));
  // The whole screen: the list and the help panel, each with its shadow.
  EXPECT_EQ(p.Picture(1, 1, 80, 25), R"(



           3 Found


         GEN 1:1
         EXO 2:3                                       Help
         JOHN 3:16ab
                                            V      View Book
                                            C      Change Viewer
                                            S      Save To Text File
                                            P      Print

                                            Esc    Done

                                        ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀


     ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀




)");
  // Both windows are closed on Esc.
  EXPECT_EQ(screen.Row(4), std::string(80, ' '));
  // Row 4 crosses the list's title, and row 10 crosses both the list and the help panel, so a
  // window left open would show in one of them.
  EXPECT_EQ(screen.Row(10), std::string(80, ' '));
}

// Top (the reference on the first row) and the highlighted position, read off the screen.
struct ListState {
  int top = 0;
  int current = 0;
};

// Works just for lists made by Genesis. "  GEN 1:" takes eight cells, so the number starts at
// column 16 and the three cells read there are enough for 20 entries.
ListState ReadList(const Page& p) {
  ListState state;
  const auto number = [&](int row) { return std::stoi(p.Text(kListColumn + 8, row, 3)); };
  state.top = number(kFirstListRow);
  for (int r = 0; r < 10; ++r) {
    // The number is parsed on the highlighted row alone, because std::stoi throws on the blank
    // rows below a short list. With no highlight, current stays 0 and matches no case.
    if (p.Attr(kListColumn, kFirstListRow + r) == kHighlightAttr) {
      state.current = number(kFirstListRow + r);
    }
  }
  return state;
}

std::string Repeat(const std::string& key, int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += key;
  return keys;
}

TEST(BrowseResults, MovementKeysAndScrolling) {
  const struct {
    int total;
    std::string keys;
    // A page key moves ten places or not at all. From 9, PgDn lands on 19; from 10 neither PgDn
    // nor PgUp moves the highlight, and in a list of 7 PgDn does nothing.
    int current;
    // In each case top is current minus 5, held between 1 and total minus 9, or 1 when the list
    // fits its ten rows. With 20 references, current 7 gives top 2, and current 20 would give 15
    // but is held at 11.
    int top;
  } cases[] = {
      {20, "", 1, 1},
      {20, Repeat("<Down>", 5), 6, 1},
      {20, Repeat("<Down>", 6), 7, 2},
      {20, Repeat("<Down>", 14), 15, 10},
      {20, Repeat("<Down>", 15), 16, 11},
      {20, "<End>", 20, 11},
      {20, "<End><Down>", 20, 11},
      {20, "<End><Home><Up>", 1, 1},
      {20, Repeat("<Down>", 8) + "<PgDn>", 19, 11},
      {20, Repeat("<Down>", 9) + "<PgDn>", 10, 5},
      {20, Repeat("<Down>", 10) + "<PgUp>", 1, 1},
      {20, Repeat("<Down>", 9) + "<PgUp>", 10, 5},
      {20, "<End><Up>", 19, 11},
      {7, "<End>", 7, 1},
      {7, "<PgDn><Down><Down>", 3, 1},
      {1, "<Down><End><PgDn><PgUp><Up><Home>", 1, 1},
      // An extended key never counts as Esc.
      {20, "<#0><#27><Down>", 2, 1},
  };
  for (const auto& c : cases) {
    RecordingBackend screen;
    String255 viewer;
    ASSERT_EQ(RunBrowser(screen, Genesis(c.total), c.keys + "<Esc>", viewer), 0) << c.keys;
    // This picture precedes the closing Esc, so the moving keys have all taken effect and the list
    // is still open.
    const ListState state = ReadList(screen.waits.back());
    EXPECT_EQ(state.current, c.current) << c.total << " " << c.keys;
    EXPECT_EQ(state.top, c.top) << c.total << " " << c.keys;
  }
}

TEST(BrowseResults, ShortListLeavesTheRowsBehindItEmpty) {
  RecordingBackend screen;
  String255 viewer;
  ASSERT_EQ(RunBrowser(screen, Genesis(7), "<Down><Down><Esc>", viewer), 0);
  const Page& p = screen.waits.back();
  for (int r = 1; r <= 7; ++r) {
    EXPECT_EQ(p.Text(kListColumn, kFirstListRow + r - 1, 17),
              "  GEN 1:" + std::to_string(r) + "        ");
    EXPECT_EQ(p.Attr(kListColumn, kFirstListRow + r - 1), r == 3 ? kHighlightAttr : kRowAttr);
  }
  // Seven references fill screen rows 7 to 13, so rows 14 to 16 must stay blank.
  for (int row = kFirstListRow + 7; row < kFirstListRow + 10; ++row) {
    EXPECT_EQ(p.Text(kListColumn, row, 17), std::string(17, ' ')) << row;
  }
}

// The events from the first tone on: tone, pause, silence, pause.
void ExpectFlash(const RecordingBackend& screen, unsigned pauseMs) {
  using Kind = platform::HeadlessBackend::Event::Kind;
  const auto& events = screen.events();
  std::size_t i = 0;
  while (i < events.size() && events[i].kind != Kind::kTone) ++i;
  // All four events must exist before they are indexed. A failure here returns from this helper
  // alone, and the calling test carries on.
  ASSERT_LE(i + 4, events.size());
  EXPECT_EQ(events[i].value, 1000u);
  EXPECT_EQ(events[i + 1].kind, Kind::kPause);
  EXPECT_EQ(events[i + 1].value, 100u);
  EXPECT_EQ(events[i + 2].kind, Kind::kNoTone);
  // The tone is silenced 100 ms after it starts, while the message stays up for the second pause
  // as well.
  EXPECT_EQ(events[i + 2].at, events[i].at + 100);
  EXPECT_EQ(events[i + 3].kind, Kind::kPause);
  EXPECT_EQ(events[i + 3].value, pauseMs);
}

TEST(BrowseResults, ViewWithoutViewerFlashesInvalidViewer) {
  for (const char* key : {"V", "v", "<Enter>"}) {
    RecordingBackend screen;
    String255 viewer;
    ASSERT_EQ(RunBrowser(screen, Genesis(3), std::string("<Down>") + key + "<Esc>", viewer), 0)
        << key;
    ExpectFlash(screen, 600);
    // One pause lies under the tone and one follows it. The first picture already holds the
    // message, so the text must be drawn before the sound starts.
    ASSERT_EQ(screen.pauses.size(), 2u) << key;
    const Page& flash = screen.pauses[0];
    EXPECT_EQ(flash.Text(6, 4, 19), "   Invalid Viewer  ") << key;
    EXPECT_TRUE(flash.AllAttr(6, 4, 19, kFlashAttr)) << key;
    const Page& after = screen.waits.back();
    EXPECT_EQ(after.Text(6, 4, 19), std::string(6, ' ') + "3 Found" + std::string(6, ' '));
    EXPECT_TRUE(after.AllAttr(6, 4, 19, kTitleAttr));
    // The leading Down put the highlight on the second reference, and the flash must not move it.
    EXPECT_EQ(ReadList(after).current, 2) << key;
  }
}

TEST(BrowseResults, ExtendedKeysNeverActAsLetters) {
  RecordingBackend screen;
  String255 viewer;
  // Extended 86 ('V'), 67 ('C'), 83 ('S'), 80 ('P' is Down), 13 ('Enter').
  ASSERT_EQ(RunBrowser(screen, Genesis(3), "<#0><#86><#0><#67><#0><#83><#0><#13><Esc>", viewer), 0);
  EXPECT_TRUE(screen.events().empty());
  // Four extended keys of two bytes each, plus Esc, make nine. A byte wrongly read as a letter
  // would open a dialog or flash a message and so change the count or the event log.
  EXPECT_EQ(screen.waits.size(), 9u);  // one wait per key byte
}

// The cases fix how an entry is kept: it is put in upper case, loses its trailing blanks and is
// cut to 40 characters. Esc or an emptied field keeps the old command. Ctrl-Q with Y clears the
// field, so the y in "<^Q>yview -r" is part of that key and not of the text.
TEST(BrowseResults, ChangeViewerDialog) {
  const std::string fortyFive(45, 'X');
  const struct {
    std::string before;
    std::string keys;
    std::string after;
  } cases[] = {
      {"", "less<Enter>", "LESS"},        {"MORE", "<^Q>yview -r<Enter>", "VIEW -R"},
      {"MORE", "<Esc>", "MORE"},          {"MORE", "<^Q>y<Enter>", "MORE"},
      {"MORE", "<End>  <Enter>", "MORE"}, {fortyFive, "<Enter>", fortyFive.substr(0, 40)},
  };
  for (const auto& c : cases) {
    RecordingBackend screen;
    String255 viewer(c.before);
    // The closing Esc is for the list. In the "<Esc>" case the first Esc ends just the dialog.
    ASSERT_EQ(RunBrowser(screen, Genesis(2), "c" + c.keys + "<Esc>", viewer), 0) << c.keys;
    EXPECT_EQ(viewer.str(), c.after) << c.keys;
    // The dialog while its first key is read: the label, then the field with the old command.
    const Page& editing = screen.waits[1];
    EXPECT_EQ(editing.Text(9, 22, 15), "File and Path: ") << c.keys;
    EXPECT_TRUE(editing.AllAttr(7, 22, 68, 0x1F)) << c.keys;
    EXPECT_EQ(editing.Text(24, 22, 40), (c.before + std::string(40, ' ')).substr(0, 40));
    // The cursor starts on the field's first cell even when the field already holds a command.
    EXPECT_EQ(editing.cursorColumn, 24);
    EXPECT_EQ(editing.cursorRow, 22);
    if (c.before.empty()) {
      EXPECT_EQ(editing.Picture(6, 21, 75, 23), R"(

   File and Path:
)");
    }
    // The command as kept, shown for 400 ms; then the dialog is gone.
    ASSERT_FALSE(screen.pauses.empty());
    const Page& shown = screen.pauses.back();
    EXPECT_EQ(shown.Text(24, 22, static_cast<int>(c.after.size())), c.after) << c.keys;
    // The 400 ms pause is the last event logged, so no tone or further pause follows, even after
    // Esc.
    EXPECT_EQ(screen.events().back().value, 400u);
    EXPECT_EQ(screen.waits.back().Text(1, 22, 80), std::string(80, ' ')) << c.keys;
  }
}

}  // namespace
}  // namespace results
