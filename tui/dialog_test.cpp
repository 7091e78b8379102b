/*
 * Runs the dialog calls on a headless screen with scripted keys and compares what the page shows
 * before, during and after. PauseRecorder looks at the title row while FlashTitle is pausing, the
 * moment when the notice is visible. The message box tests cover both ways of closing, and the
 * page snapshots show whether the screen came back unchanged.
 */
#include "tui/dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "test_support/flash_events.h"
#include "test_support/fresh_kit.h"
#include "test_support/page.h"
#include "tui/screen.h"

namespace tui {
namespace {

using test_support::Page;
using test_support::RunOnKit;

Page Snapshot() {
  return Page::OfTextPage();
}

constexpr WindowStyle kStyle = {Role::List, Role::ResultsShadow};

// Keeps the title row of the window at (5, 3) as each pause begins.
class PauseRecorder : public platform::HeadlessBackend {
 public:
  void Pause(unsigned milliseconds) override {
    // The window spans columns 5 to 25, so its interior is the 19 cells from column 6; substr
    // counts from 0 and AttrAt from 1, which is why 5 and 6 name the same cell.
    titles.push_back(Row(4).substr(5, 19));
    attrs.push_back(AttrAt(6, 4));
    platform::HeadlessBackend::Pause(milliseconds);
  }
  std::vector<std::string> titles;
  std::vector<std::uint8_t> attrs;
};

TEST(FlashTitle, ShowsTheNoticeWithItsToneThenTheTitleCellForCell) {
  PauseRecorder backend;
  Page before;
  Page after;
  // The key script is empty because FlashTitle reads no key.
  RunOnKit(backend, "", [&] {
    Window w;
    EXPECT_TRUE(OpenWindow({5, 3, 25, 19}, kStyle, w));
    // A title longer than the interior runs on over the frame; it must come back whole.
    SetWindowTitle("A title longer than the interior", Role::Title, w);
    before = Snapshot();
    FlashTitle(w, "Notice", 600);
    after = Snapshot();
    CloseWindow(w);
  });
  EXPECT_EQ(after, before);
  const auto& events = backend.events();
  // The four events are the tone, its pause, the end of the tone and the longer pause.
  ASSERT_EQ(events.size(), 4u);
  test_support::ExpectFlashEvents(events, 600);
  // Centring 6 letters in 19 cells leaves 13 spaces, and the odd one goes to the left: 7 + 6 + 6.
  const std::string notice = std::string(7, ' ') + "Notice" + std::string(6, ' ');
  EXPECT_EQ(backend.titles, (std::vector<std::string>{notice, notice}));
  // Blinking red on light grey: 0x80 for the blink, 0x70 for the background and 4 for red make
  // 0xF4.
  EXPECT_EQ(backend.attrs, (std::vector<std::uint8_t>{0xF4, 0xF4}));
}

TEST(MessageBox, EscOnlyIgnoresAnExtendedKeyWhoseScanCodeIs27) {
  platform::HeadlessBackend backend;
  bool closed = false;
  // Home, then an extended key with scan code 27, then Enter: none of them closes it.
  const int code = RunOnKit(backend, "<Home><#0><#27><Enter>", [&] {
    EXPECT_TRUE(MessageBox({20, 6, 60, 13}, kStyle, "Title", {{3, 4, "Line"}}, Dismiss::Esc));
    closed = true;
  });
  // The keys run out while the box is still waiting, so the run ends with -1 and the line that
  // sets closed is never reached.
  EXPECT_EQ(code, -1);
  EXPECT_FALSE(closed);
  // Positions count from 1 at the window's corner: column 20 + 3 - 1 = 22, row 6 + 4 - 1 = 9.
  EXPECT_TRUE(backend.Shows(22, 9, "Line"));
}

TEST(MessageBox, AnyKeyTakesAnExtendedKeyWholeAndPutsTheScreenBack) {
  platform::HeadlessBackend backend;
  Page before;
  Page after;
  RunOnKit(backend, "<Down>", [&] {
    before = Snapshot();
    EXPECT_TRUE(MessageBox({20, 6, 60, 13}, kStyle, "Title", {{3, 4, "Line"}}, Dismiss::AnyKey));
    after = Snapshot();
  });
  // Down is an extended key; if only its first half were read, the rest would remain here and
  // reach the next reader as a key of its own.
  EXPECT_EQ(backend.keysLeft(), 0u);
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace tui
