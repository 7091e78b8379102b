/*
 * Opens, titles, hides, shows and closes windows on a simulated text screen and compares the
 * resulting cells, character and attribute together, with values worked out by hand. A test
 * usually takes a copy of the screen, runs window calls over it, and checks both what was drawn
 * and what came back after closing. Screen, colours and run-time heap are shared global state, so
 * the fixture resets them before a test and afterwards checks that the heap is whole again. A
 * separate parameterised suite runs a small program under a headless backend with a heap of a
 * chosen size, to pin down exactly when a window finds no room.
 */
#include "tui/window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/arena.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "test_support/page.h"
#include "tui/screen.h"
#include "tui/strings.h"

namespace tui {
namespace {

using test_support::AttrAt;
using test_support::CellAt;
using test_support::CharAt;
using test_support::Picture;
using test_support::TextAt;

using test_support::Page;

// Yellow on green with a blue half-block shadow and no frame ring.
constexpr WindowStyle kDialogLook = {.text = {14, 2},
                                     .shadow = {1, 1},
                                     .frame = FrameStyle::Blank,
                                     .shadowStyle = ShadowStyle::HalfBlock};

Page Snapshot() {
  return Page::OfTextPage();
}

// Columns and rows count from 1, the cell array from 0: on an 80-column page, column 71 of row 6
// is index 5 * 80 + 70 = 470. The low byte of a cell is the character, the high byte its
// attribute.
std::uint16_t CellOf(const Page& page, int column, int row) {
  return page.cells[static_cast<std::size_t>((row - 1) * platform::kColumns + column - 1)];
}

// Both corners belong to the rectangle, as in Rect.
bool Inside(int column, int row, int x1, int y1, int x2, int y2) {
  return column >= x1 && column <= x2 && row >= y1 && row <= y2;
}

class WindowTest : public ::testing::Test {
 protected:
  // ScreenStartup has to follow ResetKit, which puts the screen driver back to its state at
  // program load and would undo the startup.
  void SetUp() override {
    platform::ResetMachine();
    platform::RuntimeHeap().Reset(platform::kRuntimeHeapBytes);
    ResetKit();
    ScreenStartup();
  }

  // The largest free block equals the heap size only if nothing is still allocated, so a test that
  // leaves a window open fails here.
  void TearDown() override {
    EXPECT_EQ(platform::RuntimeHeap().LargestFreeUnits() * platform::RuntimeHeap().unit(),
              platform::kRuntimeHeapBytes)
        << "every save buffer is released";
  }

  static std::pair<int, int> Cursor() {
    int column = 0;
    int row = 0;
    platform::GetHardwareCursor(column, row);
    return {column, row};
  }

  // A save buffer begins with two 16-bit words, width then height in cells, and the cells follow.
  // The window must be open or hidden, since Saved is read without a null check.
  static std::pair<int, int> ImageSize(const Window& w) {
    std::uint16_t header[2];
    std::memcpy(header, w.Saved, 4);
    return {header[0], header[1]};
  }
};

TEST_F(WindowTest, OpenDrawsFrameInteriorAndHalfBlockShadow) {
  test_support::PaintPattern();
  const Page before = Snapshot();
  platform::SetHardwareCursor(2, 3);
  Window w;
  EXPECT_TRUE(OpenWindow({10, 5, 70, 17}, kDialogLook, w));

  // Window 61 by 13, plus the widest shadow of two columns and one row: 63 * 14 cells * 2 bytes +
  // 4 header bytes = 1768. The half-block shadow is one column wide, so the header below says 62
  // by 14.
  EXPECT_EQ(w.SaveSize, 1768);
  EXPECT_EQ(ImageSize(w), std::make_pair(62, 14));
  EXPECT_EQ(w.ShadowWidth, 1);
  EXPECT_EQ(w.ShadowDepth, 1);
  EXPECT_EQ(w.AdapterIndex, 2);
  EXPECT_TRUE(w.Title.empty());
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const std::uint16_t old = CellOf(before, column, row);
      std::uint16_t expected = old;
      if (Inside(column, row, 10, 5, 70, 17)) {
        // Attribute 0x2E is yellow (14) on green (2), over a space; the blank frame looks just
        // like the interior.
        expected = 0x2E20;
      } else if (column == 71 && row >= 6 && row <= 17) {
        // The right-hand shadow starts one row below the window's top and is a space on the shadow
        // background, whatever was there before.
        expected = 0x1020;
      } else if (row == 18 && column >= 11 && column <= 71) {
        // Character 223 fills the upper half of the cell with the foreground, here shadow colour
        // 1; the lower half shows the old background, so the result depends on what lay beneath.
        expected = static_cast<std::uint16_t>(223 | ((old >> 8 & 0xF0) | 0x01) << 8);
      }
      ASSERT_EQ(CellAt(column, row), expected) << "column " << column << ", row " << row;
    }
  }
  // The shadow is drawn last, so its colours, 1 on 1, stay current after opening.
  EXPECT_EQ(Screen().CurrentAttr, 0x11);
  EXPECT_EQ(Cursor(), std::make_pair(2, 3)) << "the frame leaves the cursor where it was";
  EXPECT_EQ(Screen().WriteX, 71);
  EXPECT_EQ(Screen().WriteY, 16);
  CloseWindow(w);
}

TEST_F(WindowTest, HalfBlockTakesTheShadowBackgroundOverTheOldOne) {
  SetColors(7, 12);
  // The cells beneath get attribute 0xC7, background 12 with its top bit set, to show how that bit
  // survives.
  FillRect(1, 1, 80, 25, 'x');
  Window w;
  EXPECT_TRUE(OpenWindow({3, 2, 8, 5},
                         {.text = {15, 1},
                          .shadow = {4, 9},
                          .frame = FrameStyle::Blank,
                          .shadowStyle = ShadowStyle::HalfBlock},
                         w));
  EXPECT_EQ(Screen().CurrentAttr, 0x94);
  EXPECT_EQ(test_support::CellAt(9, 3), 0x9020) << "spaces in the shadow background, blink kept";
  EXPECT_EQ(test_support::CellAt(4, 6), 223 | 0xC9 << 8)
      << "old background and blink stay; the shadow's blink bit becomes the bright bit";
  EXPECT_EQ(test_support::CellAt(10, 6), 'x' | 0xC7 << 8);
  CloseWindow(w);
}

TEST_F(WindowTest, FramesAndShadeShadows) {
  // Plain integers, so that a number outside the enumerators, such as frame 7, can be cast and
  // tried.
  struct Case {
    int frame;
    int shadow;
    const char* picture;
  };
  // Pictures cover columns 2 to 11 and rows 1 to 7, one cell more than the window and its widest
  // shadow on every side. Shade shadows are two columns wide and start two columns in; the
  // half-block one is one wide and starts one in. With frame 7 no ring is drawn, so the dots stay
  // there and only the interior is blanked.
  const Case cases[] = {
      {0, 1, R"(..........
.╔════╗...
.║    ║▒▒.
.║    ║▒▒.
.╚════╝▒▒.
...▒▒▒▒▒▒.
..........
)"},
      {1, 0, R"(..........
.┌────┐...
.│    │░░.
.│    │░░.
.└────┘░░.
...░░░░░░.
..........
)"},
      {2, 2, R"(..........
.      ...
.      ▓▓.
.      ▓▓.
.      ▓▓.
...▓▓▓▓▓▓.
..........
)"},
      {1, 3, R"(..........
.┌────┐...
.│    │ ..
.│    │ ..
.└────┘ ..
..▀▀▀▀▀▀..
..........
)"},
      {7, 4, R"(..........
..........
..    ....
..    ....
..........
..........
..........
)"},
  };
  for (const Case& c : cases) {
    // Gives each case a fresh screen and heap, not just the first.
    SetUp();
    SetColors(7, 0);
    FillRect(1, 1, 80, 25, '.');
    Window w;
    EXPECT_TRUE(OpenWindow({3, 2, 8, 5},
                           {.text = {15, 1},
                            .shadow = {8, 0},
                            .frame = static_cast<FrameStyle>(c.frame),
                            .shadowStyle = static_cast<ShadowStyle>(c.shadow)},
                           w));
    EXPECT_EQ(Picture(2, 1, 11, 7), c.picture) << "frame " << c.frame << ", shadow " << c.shadow;
    CloseWindow(w);
  }
}

TEST_F(WindowTest, TitleIsCentredInTheTitleColours) {
  Window w;
  EXPECT_TRUE(OpenWindow({10, 5, 70, 17}, kDialogLook, w));
  SetWindowTitle("Number of Verses", JustifyCentre, 15, 7, w);
  // The interior is 59 wide and the text 16, leaving 43 blanks; the odd one goes to the left, 22
  // before and 21 after.
  const std::string expected = std::string(22, ' ') + "Number of Verses" + std::string(21, ' ');
  EXPECT_EQ(w.Title.str(), expected);
  EXPECT_EQ(TextAt(11, 6, 59), expected);
  for (int column = 11; column <= 69; ++column) {
    ASSERT_EQ(AttrAt(column, 6), 0x7F) << "column " << column;
  }
  EXPECT_EQ(CellAt(10, 6), 0x2E20);
  EXPECT_EQ(CellAt(70, 6), 0x2E20);

  // An empty title is not padded: the row goes back to blanks in the interior's colours, not the
  // title's.
  SetWindowTitle("", JustifyCentre, 15, 7, w);
  EXPECT_TRUE(w.Title.empty());
  for (int column = 11; column <= 69; ++column) {
    ASSERT_EQ(CellAt(column, 6), 0x2E20) << "column " << column;
  }
  CloseWindow(w);
}

// The interior is 9 columns wide, but the 18 characters are neither cut nor wrapped: they run from
// column 11 to 28, past the right edge at 20.
TEST_F(WindowTest, LongTitleRunsOverTheFrame) {
  Window w;
  EXPECT_TRUE(OpenWindow({10, 5, 20, 8},
                         {.text = {14, 2},
                          .shadow = {1, 1},
                          .frame = FrameStyle::Blank,
                          .shadowStyle = ShadowStyle::None},
                         w));
  SetWindowTitle("A title of fifteen", JustifyLeft, 15, 7, w);
  EXPECT_EQ(TextAt(11, 6, 18), "A title of fifteen");
  EXPECT_EQ(AttrAt(28, 6), 0x7F);
  CloseWindow(w);
}

TEST_F(WindowTest, NoShadowStillCountsTheWidestButSavesOnlyTheWindow) {
  test_support::PaintPattern();
  const Page before = Snapshot();
  Window w;
  EXPECT_TRUE(OpenWindow({10, 5, 70, 17},
                         {.text = {14, 2},
                          .shadow = {1, 1},
                          .frame = FrameStyle::Blank,
                          .shadowStyle = ShadowStyle::None},
                         w));
  // SaveSize does not depend on the shadow style, while the stored image does: 61 by 13 cells
  // here, without a shadow margin.
  EXPECT_EQ(w.SaveSize, 1768);
  EXPECT_EQ(ImageSize(w), std::make_pair(61, 13));
  EXPECT_EQ(CellAt(71, 6), CellOf(before, 71, 6));
  EXPECT_EQ(CellAt(20, 18), CellOf(before, 20, 18));
  CloseWindow(w);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(WindowTest, CloseRestoresExactlyAndKeepsWritesOutside) {
  test_support::PaintPattern();
  const Page before = Snapshot();
  Window outer;
  Window inner;
  EXPECT_TRUE(OpenWindow({10, 5, 70, 17}, kDialogLook, outer));
  SetWindowTitle("Outer", JustifyLeft, 15, 7, outer);
  EXPECT_TRUE(OpenWindow({30, 8, 50, 20},
                         {.text = {15, 4},
                          .shadow = {0, 0},
                          .frame = FrameStyle::Double,
                          .shadowStyle = ShadowStyle::Light},
                         inner));
  ActivateWindow(inner);
  // Relative to the frame corner at 30, 8, so cell 2, 3 is screen column 31, row 10.
  GotoCell(2, 3);
  WriteText("inside");
  EXPECT_EQ(TextAt(31, 10, 6), "inside");
  DeactivateWindow(inner);
  EXPECT_EQ(ActiveDescriptor().RectLeft, 1);
  EXPECT_EQ(ActiveDescriptor().RectRight, 80);
  EXPECT_EQ(ActiveDescriptor().RectBottom, 25);
  GotoCell(1, 1);
  WriteText("outside");
  // Last opened, first closed: the inner buffer holds part of the outer window, so the other order
  // would put that part back on the screen.
  CloseWindow(inner);
  CloseWindow(outer);
  EXPECT_EQ(outer.Saved, nullptr);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // These seven cells hold "outside", written beyond both windows, which closing must leave
      // alone.
      if (row == 1 && column <= 7) continue;
      ASSERT_EQ(CellAt(column, row), CellOf(before, column, row))
          << "column " << column << ", row " << row;
    }
  }
  EXPECT_EQ(TextAt(1, 1, 7), "outside");
}

TEST_F(WindowTest, HideAndShowGiveBackTheSamePicture) {
  test_support::PaintPattern();
  const Page before = Snapshot();
  Window w;
  EXPECT_TRUE(OpenWindow({10, 5, 70, 17}, kDialogLook, w));
  SetWindowTitle("Results", JustifyCentre, 15, 7, w);
  const Page shown = Snapshot();
  EXPECT_TRUE(HideWindow(w));
  EXPECT_EQ(Snapshot(), before);
  // Once hidden, the buffer holds the window's own image without its shadow, hence 61 by 13 rather
  // than 62 by 14.
  EXPECT_EQ(ImageSize(w), std::make_pair(61, 13));
  EXPECT_TRUE(ShowWindow(w));
  EXPECT_EQ(Snapshot(), shown);
  EXPECT_EQ(Screen().CurrentAttr, 0x11);
  CloseWindow(w);
  EXPECT_EQ(Snapshot(), before);
}

// The screen changes while the window is hidden, so showing must save the new background and blend
// the shadow with it instead of replaying the old one.
TEST_F(WindowTest, ShowComposesTheShadowOverANewScreen) {
  Window w;
  EXPECT_TRUE(OpenWindow({10, 5, 70, 17}, kDialogLook, w));
  SetWindowTitle("Results", JustifyCentre, 15, 7, w);
  const Page shown = Snapshot();
  EXPECT_TRUE(HideWindow(w));
  SetColors(2, 4);
  FillRect(1, 1, 80, 25, 'z');
  const Page changed = Snapshot();
  EXPECT_TRUE(ShowWindow(w));
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      std::uint16_t expected = CellOf(changed, column, row);
      if (Inside(column, row, 10, 5, 70, 17)) {
        expected = CellOf(shown, column, row);
      } else if (column == 71 && row >= 6 && row <= 17) {
        expected = 0x1020;
      } else if (row == 18 && column >= 11 && column <= 71) {
        // The new screen has attribute 0x42; its background 4 stays and the shadow's 1 becomes the
        // foreground, giving 0x41.
        expected = 223 | 0x41 << 8;
      }
      ASSERT_EQ(CellAt(column, row), expected) << "column " << column << ", row " << row;
    }
  }
  CloseWindow(w);
  EXPECT_EQ(Snapshot(), changed);
}

// CloseWindow puts back whatever Saved holds. After HideWindow that is the window itself, so
// closing a hidden window makes it appear again, titled but without its shadow.
TEST_F(WindowTest, HiddenWindowClosesToItsOwnImage) {
  Window w;
  EXPECT_TRUE(OpenWindow({10, 5, 30, 10}, kDialogLook, w));
  SetWindowTitle("Kept", JustifyLeft, 15, 7, w);
  const Page shown = Snapshot();
  EXPECT_TRUE(HideWindow(w));
  CloseWindow(w);
  for (int column = 10; column <= 30; ++column) {
    ASSERT_EQ(CellAt(column, 6), CellOf(shown, column, 6)) << "column " << column;
  }
  EXPECT_EQ(CellAt(31, 7), 0x0720) << "no shadow comes back";
}

TEST_F(WindowTest, ClosingAWindowThatIsNotOpenChangesNothing) {
  test_support::PaintPattern();
  const Page before = Snapshot();
  Window w;
  CloseWindow(w);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(WindowTest, WithoutRoomNothingIsDrawnAndTheAnswerIsFalse) {
  test_support::PaintPattern();
  const Page before = Snapshot();
  Window shown;
  ASSERT_TRUE(OpenWindow({10, 5, 70, 17}, kDialogLook, shown));
  const Page open = Snapshot();
  const std::uint8_t attr = Screen().CurrentAttr;
  // The heap now has room for no second buffer of that size.
  platform::Arena& heap = platform::RuntimeHeap();
  // Taking the largest free block makes both the open and the hide below fail, as each needs a
  // buffer of its own.
  const std::uint32_t filler = heap.Allocate(heap.LargestFreeUnits());
  Window another;
  EXPECT_FALSE(OpenWindow({10, 5, 70, 17},
                          {.text = {15, 1},
                           .shadow = {4, 4},
                           .frame = FrameStyle::Double,
                           .shadowStyle = ShadowStyle::Light},
                          another));
  EXPECT_FALSE(HideWindow(shown));
  EXPECT_EQ(Snapshot(), open);
  EXPECT_EQ(Screen().CurrentAttr, attr);
  // Released before the end, or the heap check in TearDown would fail; the second window never got
  // a buffer and needs no closing.
  heap.Release(filler);
  CloseWindow(shown);
  EXPECT_EQ(Snapshot(), before);
}

// One run: the heap size it gets, whether it also hides the window, and the exit code expected, 1
// when a buffer does not fit.
struct OutOfMemoryCase {
  const char* what;
  std::uint32_t heapBytes;
  bool hide;
  int exitCode;
};

class OutOfMemoryTest : public ::testing::TestWithParam<OutOfMemoryCase> {};

TEST_P(OutOfMemoryTest, EndsWithAMessageOnAClearedScreen) {
  const OutOfMemoryCase& c = GetParam();
  platform::HeadlessBackend backend;
  bool opened = false;
  const int code = platform::RunHeadless(backend, [&] {
    ResetKit();
    ScreenStartup();
    test_support::PaintPattern();
    // Sized before the first open, so the window's buffers are what has to fit.
    platform::RuntimeHeap().Reset(c.heapBytes);
    // What the shell does when a window finds no room: the screen blanked, the line, exit 1.
    const auto endOutOfMemory = [] {
      ClearScreen();
      platform::WriteConsoleLine("Out of memory.");
      return 1;
    };
    Window w;
    if (!OpenWindow({10, 5, 70, 17}, kDialogLook, w)) return endOutOfMemory();
    opened = true;
    if (c.hide && !HideWindow(w)) return endOutOfMemory();
    CloseWindow(w);
    return 0;
  });
  // Puts the usual size back, and drops the buffer still held when hiding failed and the run ended
  // without CloseWindow.
  platform::RuntimeHeap().Reset(platform::kRuntimeHeapBytes);
  EXPECT_EQ(code, c.exitCode) << c.what;
  if (c.exitCode == 0) {
    EXPECT_TRUE(backend.printedLines().empty()) << c.what;
    return;
  }
  // Checked for failing runs only: a run that hides must have opened first and failed at hiding,
  // the other must have failed at opening.
  EXPECT_EQ(opened, c.hide) << c.what;
  EXPECT_EQ(backend.printedLines(), std::vector<std::string>{"Out of memory."}) << c.what;
  EXPECT_EQ(backend.Row(1), "Out of memory." + std::string(66, ' ')) << c.what;
  for (int row = 2; row <= 25; ++row) {
    EXPECT_EQ(backend.Row(row), std::string(80, ' ')) << c.what << ", row " << row;
  }
}

// Hiding takes the image buffer while the background buffer is still held, so it needs 2 * 1768 =
// 3536 bytes. With 3528, opening leaves 1760, too few for the second.
INSTANTIATE_TEST_SUITE_P(
    Heap, OutOfMemoryTest,
    ::testing::Values(OutOfMemoryCase{"one byte short of SaveSize", 1767, false, 1},
                      OutOfMemoryCase{"exactly SaveSize", 1768, false, 0},
                      OutOfMemoryCase{"hiding needs a second buffer", 1768 * 2 - 8, true, 1},
                      OutOfMemoryCase{"room for hiding", 1768 * 2, true, 0}));

}  // namespace
}  // namespace tui
