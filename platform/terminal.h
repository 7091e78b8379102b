// The display and keyboard of a text terminal through curses: the page on the terminal's
// alternate screen, drawn cell by cell where it changed, and the terminal's bytes as PC keys.
// Nothing reaches the terminal before the first Present or ReadKey, so console-only runs
// print plain lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace platform {

// PC colour number (0 to 15) to the terminal's colour number: the red and blue bits swap.
int PcToAnsi(int pc);

// The colour pair an attribute is drawn with. With 16 colours every foreground has its own;
// with 8 the bright ones share the pair of their dark form and add bold. Attribute 7 has pair
// 0, the one curses starts with.
int ColorPairOf(std::uint8_t attr, bool sixteenColours);

// How the cursor shows: a block for a tall shape, a bar for a thin one (start line just above
// the end line), nothing when it stands off the page.
enum class CursorLook : std::uint8_t { kHidden, kBlock, kBar };
CursorLook CursorLookOf(std::uint16_t shape, int column, int row);

// The signals whose default would end the program, and what the terminal backend makes of
// them while it holds the terminal.
enum class SignalEnd : std::uint8_t {
  kAtNextWait,     // told to end: ends at its next wait or redraw with 128 + the number
  kRestoreAndDie,  // a fault or an abort: the terminal restored, then dies of the signal
  kIgnored,        // the failing call reports it instead
};
struct SignalRule {
  int signal;
  SignalEnd end;
};
// Every such signal but the real-time ones, which all end at the next wait.
const std::vector<SignalRule>& SignalRules();

// The OSC 52 escape that puts UTF-8 text on the terminal's clipboard.
std::string ClipboardSequence(std::string_view utf8);

struct TerminalState;

class TerminalBackend : public Backend {
 public:
  TerminalBackend();
  // Leaves the terminal sane when the program returns without Exit.
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void Present(const std::uint16_t* page, int cursorColumn, int cursorRow,
               std::uint16_t cursorShape, bool force) override;
  std::uint8_t ReadKey() override;
  void Tone(unsigned hertz) override;
  void NoTone() override;
  void Pause(unsigned milliseconds) override;
  // The OSC 52 escape for the clipboard ("c"), the text in base64.
  void CopyToClipboard(std::string_view utf8) override;
  std::uint64_t NowMilliseconds() override;
  void Suspend() override;
  void Resume() override;
  void Shutdown(const std::vector<std::string>& lines) override;
  [[noreturn]] void Terminate(int code) override;

 private:
  std::unique_ptr<TerminalState> state_;
};

}  // namespace platform
