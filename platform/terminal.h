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

#include "platform/locale_text.h"
#include "platform/platform.h"

namespace platform {

// PC colour number (0 to 15) to the terminal's colour number: the red and blue bits swap.
int PcToAnsi(int pc);

// The colour pair an attribute is drawn with. With 16 colours every foreground has its own;
// with 8 the bright ones share the pair of their dark form and add bold. Pair 0, which curses
// paints in the terminal's own colours, is used only where the terminal has no pair to spare
// (8 colours in 64 pairs): attribute 7 then has it, the terminal taken as white on black.
int ColorPairOf(std::uint8_t attr, bool sixteenColours, bool pairZeroSpared);

// The terminal's colour number for PC colour 0 to 15 on a terminal of `terminalColours`
// colours: the colours of the PC's palette (#aaaaaa for 7, #555555 for 8, #ffff55 for 14),
// nearest in the 256-colour cube and grey ramp, exact in direct colour (24-bit RGB numbers);
// with fewer colours, the sixteen-colour number, whatever the terminal's palette makes of it.
int TerminalColourOf(int pc, int terminalColours);

// Where the 80 x 25 page stands in a terminal `width` columns wide and `height` rows high:
// centred, by whole cells,
// any odd cell to the right and below; (0, 0) in a terminal no larger than the page.
struct PageOffset {
  int column = 0;
  int row = 0;
};
PageOffset PageOffsetIn(int width, int height);

// How a code page 437 character is drawn in the locale's character set: as itself where the
// set holds it; else a character of the terminal's line-drawing set (its letters as the DEC
// set names them, `q` the horizontal line, `0` the block, `o` the top line for the upper
// half block of the shadows), which curses sends in ASCII; else the near form of a letter or a
// symbol in ASCII ("é" as "e", its first letter for "æ"); else "?".
struct TerminalGlyph {
  char32_t ch = ' ';
  bool lineDrawing = false;  // ch is a letter of the line-drawing set
};
TerminalGlyph GlyphFor(std::uint8_t cp437, Charset charset);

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
