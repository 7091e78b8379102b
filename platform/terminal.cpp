#include "platform/terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>  // its capability names are macros: no variable here is called `lines`
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/keys.h"
#include "platform/monochrome.h"
#include "platform/near_forms.h"
#include "platform/standard_streams.h"
#include "platform/utf8.h"

namespace platform {

enum class ColourMode : std::uint8_t { kNone, kEight, kSixteen };

// How cursor shapes reach the terminal: DECSCUSR, or (the Linux console) the very visible
// cursor of curses as the block.
enum class ShapeControl : std::uint8_t { kDecscusr, kVisibility };

// Everything the backend knows of the terminal it drives.
struct TerminalState {
  bool started = false;
  bool stopped = false;
  bool tooSmall = false;
  bool exiting = false;
  bool alternateScreen = false;
  ColourMode colours = ColourMode::kNone;
  bool pairZeroSpared = false;  // every attribute has a pair of its own, none the terminal's
  PageOffset offset;            // where the page stands in a larger terminal
  TerminalGlyph glyphs[256];    // each code page 437 character in the locale's character set
  ShapeControl shapeControl = ShapeControl::kVisibility;
  const char* setShape = nullptr;    // the terminal's own DECSCUSR, when it has one
  const char* resetShape = nullptr;  // back to the user's cursor
  // The page last handed in, and the copy last drawn.
  std::uint16_t latest[kCells] = {};
  int latestColumn = 1;
  int latestRow = 1;
  std::uint16_t latestShape = 0;
  bool haveLatest = false;
  std::uint16_t shown[kCells] = {};
  bool shownValid = false;
  std::optional<CursorLook> shownLook;
  KeyReader keys;
  // For the exit from a signal handler, where curses cannot be called.
  termios savedModes{};
  char restore[256] = {};
  std::size_t restoreLength = 0;
  int wake[2] = {-1, -1};  // the signal handlers wake a waiting poll through this pipe
  volatile sig_atomic_t holdsTerminal = 0;  // the terminal's modes or screen are changed
  volatile sig_atomic_t pendingSignal = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t suspended = 0;
  // The terminal went away: the hang-up that follows is the same end, not a second signal.
  volatile sig_atomic_t terminalGone = 0;
  std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();
};

namespace {

constexpr int kBlinkingBlock = 1;
constexpr int kBlinkingBar = 5;
constexpr const char* kDefaultShape = "\033[0 q";

// The terminal the signal handlers restore: one at a time holds it.
std::atomic<TerminalState*> gHolder{nullptr};

std::uint64_t Now(const TerminalState& t) {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - t.epoch)
                                        .count());
}

// ---- Signals ----------------------------------------------------------------------------------

void Wake(const TerminalState& t) {
  if (t.wake[1] < 0) return;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = write(t.wake[1], &byte, 1);
}

void DrainWake(const TerminalState& t) {
  char bytes[64];
  while (t.wake[0] >= 0 && read(t.wake[0], bytes, sizeof bytes) > 0) {
  }
}

// Only async-signal-safe calls: the saved modes and the prepared restoring sequences.
void RestoreTerminalNow() {
  TerminalState* t = gHolder.load();
  if (t == nullptr || t->holdsTerminal == 0) return;
  t->holdsTerminal = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &t->savedModes);
  [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, t->restore, t->restoreLength);
}

[[noreturn]] void EmergencyExit(int signal) {
  RestoreTerminalNow();
  _exit(128 + signal);
}

// The program ends at its next wait or redraw, which restores the terminal properly and keeps
// the settings; if it does not get there within a second (the alarm is that second signal),
// or a second signal comes, it ends at once.
void OnEndSignal(int signal) {
  TerminalState* t = gHolder.load();
  if (t == nullptr) return;
  // Ctrl+C and Ctrl+\ are meant for the program run.
  if (t->suspended && (signal == SIGINT || signal == SIGQUIT)) return;
  if (signal == SIGHUP && t->terminalGone != 0) return;
  if (t->pendingSignal != 0) EmergencyExit(t->pendingSignal);
  t->pendingSignal = signal;
  if (!t->suspended) alarm(1);
  Wake(*t);
}

void OnResize(int) {
  TerminalState* t = gHolder.load();
  if (t == nullptr) return;
  t->resized = 1;
  Wake(*t);
}

// A fault or an abort: the terminal is restored, then the program dies of the same signal, so
// that its exit status and core dump tell the truth. The handler is reset on entry and the
// signal left unblocked, so raising it again ends the program.
void OnFatalSignal(int signal) {
  RestoreTerminalNow();
  raise(signal);
}

void Handle(int signal, void (*handler)(int), int flags = SA_RESTART) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

// Every signal of the table and the real-time ones, with what the backend does for it.
template <typename Act>
void ForEachEndingSignal(Act act) {
  for (const SignalRule& rule : SignalRules()) act(rule.signal, rule.end);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) act(signal, SignalEnd::kAtNextWait);
}

void HandleEndingSignals() {
  ForEachEndingSignal([](int signal, SignalEnd end) {
    switch (end) {
      case SignalEnd::kAtNextWait:
        Handle(signal, OnEndSignal);
        break;
      case SignalEnd::kRestoreAndDie:
        Handle(signal, OnFatalSignal, static_cast<int>(SA_RESETHAND | SA_NODEFER));
        break;
      case SignalEnd::kIgnored:
        Handle(signal, SIG_IGN);
        break;
    }
  });
}

void DefaultEndingSignals() {
  ForEachEndingSignal([](int signal, SignalEnd) { Handle(signal, SIG_DFL); });
}

// An exception nothing caught: the terminal first, then what it was, then the abort.
[[noreturn]] void OnTerminate() {
  RestoreTerminalNow();
  const char* what = "an exception of unknown type";
  try {
    if (const std::exception_ptr error = std::current_exception()) std::rethrow_exception(error);
    what = "std::terminate was called without an exception";
  } catch (const std::exception& error) {
    what = error.what();
  } catch (...) {
  }
  std::fprintf(stderr, "veradyne: ended by an error nothing handled: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

// ---- Drawing ----------------------------------------------------------------------------------

bool Capability(const char* string) {
  // tigetstr answers (char*)-1 for a name that is not a string capability.
  return string != nullptr &&
         string != reinterpret_cast<const char*>(-1) &&  // NOLINT(performance-no-int-to-ptr)
         *string != '\0';
}

const char* StringCapability(const char* name) {
  const char* value = tigetstr(name);
  return Capability(value) ? value : nullptr;
}

void AppendRestore(TerminalState& t, const char* sequence) {
  if (sequence == nullptr) return;
  const std::size_t length = std::strlen(sequence);
  if (t.restoreLength + length > sizeof t.restore) return;
  std::memcpy(t.restore + t.restoreLength, sequence, length);
  t.restoreLength += length;
}

// putp goes through standard output's buffer, past curses' own: flushing it at once keeps
// the sequence in its place among what curses writes (curs_set writes at once too).
void Emit(const char* sequence) {
  putp(sequence);
  std::fflush(stdout);
}

void EmitShape(const TerminalState& t, int style) {
  if (t.setShape != nullptr) {
    Emit(tiparm(t.setShape, style));
  } else {
    char sequence[16];
    std::snprintf(sequence, sizeof sequence, "\033[%d q", style);
    Emit(sequence);
  }
}

void SetLook(TerminalState& t, CursorLook look) {
  if (t.shownLook == look) return;
  if (t.shapeControl == ShapeControl::kVisibility) {
    curs_set(look == CursorLook::kHidden ? 0 : look == CursorLook::kBlock ? 2 : 1);
  } else if (look == CursorLook::kHidden) {
    curs_set(0);
  } else {
    curs_set(1);
    EmitShape(t, look == CursorLook::kBlock ? kBlinkingBlock : kBlinkingBar);
  }
  t.shownLook = look;
}

// The user's own cursor, for the normal screen.
void ResetLook(TerminalState& t) {
  curs_set(1);
  if (t.shapeControl == ShapeControl::kDecscusr) Emit(t.resetShape);
  t.shownLook.reset();
}

void DrawCell(const TerminalState& t, int index) {
  const std::uint16_t cell = t.latest[index];
  const auto ch = static_cast<std::uint8_t>(cell & 0xFF);
  const auto attr = static_cast<std::uint8_t>(cell >> 8);
  attr_t attributes = (attr & 0x80) != 0 ? A_BLINK : A_NORMAL;
  short pair = 0;
  switch (t.colours) {
    case ColourMode::kSixteen:
      pair = static_cast<short>(ColorPairOf(attr, true, t.pairZeroSpared));
      break;
    case ColourMode::kEight:
      pair = static_cast<short>(ColorPairOf(attr, false, t.pairZeroSpared));
      if ((attr & 0x08) != 0) attributes |= A_BOLD;
      break;
    case ColourMode::kNone: {
      const MonochromeLook look = MonochromeLookOf(attr);
      if (look.reverse) attributes |= A_REVERSE;
      if (look.bold) attributes |= A_BOLD;
      if (look.underline) attributes |= A_UNDERLINE;
      break;
    }
  }
  const TerminalGlyph& shape = t.glyphs[ch];
  wchar_t text[2] = {static_cast<wchar_t>(shape.ch), L'\0'};
  if (shape.lineDrawing) {
    // The terminal's own letter for it, or curses' ASCII stand-in where the terminal lacks it.
    const chtype mapped = NCURSES_ACS(static_cast<unsigned char>(shape.ch));
    text[0] = static_cast<wchar_t>(mapped & A_CHARTEXT);
    attributes |= mapped & A_ATTRIBUTES;
  }
  cchar_t glyph;
  setcchar(&glyph, text, attributes, pair, nullptr);
  // The bottom-right cell reports an error for the cursor that cannot move on; it is drawn.
  mvadd_wch(t.offset.row + index / kColumns, t.offset.column + index % kColumns, &glyph);
}

// Rows of the page the terminal shows: a terminal of 24 rows, the usual first size of a window,
// shows the first 24, as no screen of the program draws on the last row.
int RowsShown() {
  return std::min(LINES, kRows);
}

void Draw(TerminalState& t, bool force) {
  if (!t.haveLatest || t.tooSmall) return;
  const int cells = RowsShown() * kColumns;
  if (force || !t.shownValid) {
    // The margins of a larger terminal are cleared in the page's own blank.
    erase();
    clearok(curscr, TRUE);
    for (int i = 0; i < cells; ++i) DrawCell(t, i);
  } else {
    for (int i = 0; i < cells; ++i) {
      if (t.latest[i] != t.shown[i]) DrawCell(t, i);
    }
  }
  std::memcpy(t.shown, t.latest, sizeof t.shown);
  t.shownValid = true;
  const CursorLook look = t.latestRow <= RowsShown()
                              ? CursorLookOf(t.latestShape, t.latestColumn, t.latestRow)
                              : CursorLook::kHidden;
  if (look != CursorLook::kHidden) {
    move(t.offset.row + t.latestRow - 1, t.offset.column + t.latestColumn - 1);
  }
  SetLook(t, look);
  refresh();
}

// Whether the last row of the page is blank: nothing on it, on black.
bool LastRowBlank(const TerminalState& t) {
  for (int i = kCells - kColumns; i < kCells; ++i) {
    const auto ch = static_cast<std::uint8_t>(t.latest[i] & 0xFF);
    const auto attr = static_cast<std::uint8_t>(t.latest[i] >> 8);
    if ((ch != ' ' && ch != 0) || (attr & 0x70) != 0) return false;
  }
  return true;
}

// The message in lines no longer than the terminal is wide, broken at blanks.
void ShowWrapped(std::string_view message) {
  const auto width = static_cast<std::size_t>(std::max(COLS, 1));
  int row = 0;
  while (!message.empty() && row < LINES) {
    std::size_t cut = message.size();
    if (cut > width) {
      cut = message.rfind(' ', width);
      if (cut == std::string_view::npos || cut == 0) cut = width;  // a word wider than a line
    }
    mvaddnstr(row++, 0, message.data(), static_cast<int>(cut));
    message.remove_prefix(std::min(message.size(), cut + (cut < message.size() ? 1 : 0)));
    while (message.starts_with(' ')) message.remove_prefix(1);
  }
}

void ShowTooSmall(TerminalState& t) {
  char message[240];
  if (COLS >= kColumns && LINES == kRows - 1) {
    std::snprintf(message, sizeof message,
                  "This terminal has %d rows. This screen of Veradyne draws on row %d: please "
                  "make the window larger, or press Esc to leave.",
                  LINES, kRows);
  } else {
    std::snprintf(message, sizeof message,
                  "This terminal has %d columns and %d rows. Veradyne needs at least %d columns "
                  "and %d rows: please make the window larger, or press Esc to leave.",
                  COLS, LINES, kColumns, kRows - 1);
  }
  attrset(A_NORMAL);
  erase();
  ShowWrapped(message);
  SetLook(t, CursorLook::kHidden);
  refresh();
  t.shownValid = false;
}

// Whether the page can be seen: 80 columns and 25 rows, or 24 while its last row is blank.
// A page that cannot shows why nothing else shows.
void CheckFit(TerminalState& t) {
  const PageOffset offset = PageOffsetIn(COLS, LINES);
  if (offset.column != t.offset.column || offset.row != t.offset.row) t.shownValid = false;
  t.offset = offset;
  t.tooSmall =
      COLS < kColumns || LINES < kRows - 1 || (LINES < kRows && t.haveLatest && !LastRowBlank(t));
  if (t.tooSmall) ShowTooSmall(t);
}

// Follows the terminal's size.
void CheckSize(TerminalState& t) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    resizeterm(size.ws_row, size.ws_col);
  }
  CheckFit(t);
}

// ---- Life -------------------------------------------------------------------------------------

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "veradyne: %s\n", message.c_str());
  std::exit(1);
}

// NO_COLOR set to anything but the empty text asks for no colours, as the convention has it.
void SetUpColours(TerminalState& t) {
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour != nullptr && *noColour != '\0') return;
  if (!has_colors() || start_color() != OK) return;
  const bool sixteen = COLORS >= 16 && COLOR_PAIRS >= 128;
  if (!sixteen && (COLORS < 8 || COLOR_PAIRS < 64)) return;
  t.colours = sixteen ? ColourMode::kSixteen : ColourMode::kEight;
  t.pairZeroSpared = COLOR_PAIRS > (sixteen ? 128 : 64);
  if (!t.pairZeroSpared) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  for (int attr = 0; attr < 128; ++attr) {
    const int pair = ColorPairOf(static_cast<std::uint8_t>(attr), sixteen, t.pairZeroSpared);
    if (pair == 0) continue;
    const int foreground = sixteen ? attr & 0x0F : attr & 0x07;
    init_extended_pair(pair, TerminalColourOf(foreground, COLORS),
                       TerminalColourOf(attr >> 4 & 0x07, COLORS));
  }
  // What curses clears itself (the margins of a larger terminal, the too-small message) takes
  // the page's own blank, light grey on black, never the terminal's colours.
  bkgdset(static_cast<chtype>(' ') | COLOR_PAIR(ColorPairOf(0x07, sixteen, t.pairZeroSpared)));
}

// The sequence back to the user's cursor when shapes are set by DECSCUSR, else nothing.
const char* ShapeReset() {
  const char* term = std::getenv("TERM");
  const std::string_view name = term != nullptr ? term : "";
  // tmux understands DECSCUSR also when its terminal description does not say so.
  if (StringCapability("Ss") == nullptr && !name.starts_with("tmux") &&
      !name.starts_with("screen")) {
    return nullptr;
  }
  const char* reset = StringCapability("Se");
  return reset != nullptr ? reset : kDefaultShape;
}

void SetUpShapes(TerminalState& t) {
  t.setShape = StringCapability("Ss");
  t.resetShape = ShapeReset();
  if (t.resetShape != nullptr) t.shapeControl = ShapeControl::kDecscusr;
}

// What a signal handler sends to leave the full-screen display, prepared while the
// terminal's description is loaded.
void PrepareRestore(TerminalState& t) {
  t.alternateScreen = StringCapability("smcup") != nullptr;
  AppendRestore(t, StringCapability("rmcup"));
  AppendRestore(t, StringCapability("sgr0"));
  AppendRestore(t, StringCapability("cnorm"));
  AppendRestore(t, ShapeReset());
}

void Start(TerminalState& t) {
  if (t.started) return;
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    Fail("standard input and standard output must be a terminal.");
  }
  TerminalState* none = nullptr;
  if (!gHolder.compare_exchange_strong(none, &t)) Fail("the terminal is in use already.");
  // The page goes out in the locale's character set: UTF-8, Latin-1, or ASCII with the
  // terminal's line-drawing set.
  std::setlocale(LC_CTYPE, "");
  const Charset charset = CharsetNamed(nl_langinfo(CODESET));
  for (int code = 0; code < 256; ++code) {
    t.glyphs[code] = GlyphFor(static_cast<std::uint8_t>(code), charset);
  }
  tcgetattr(STDIN_FILENO, &t.savedModes);
  const char* term = std::getenv("TERM");
  const std::string type = "the terminal type \"" + std::string(term != nullptr ? term : "") + "\"";
  // Looked up before anything is sent: a terminal that cannot place the cursor (a dumb one,
  // a printing one) would show a blank screen.
  int found = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &found) != OK) {
    Fail(type + " is unknown; set TERM to one the system knows, such as xterm-256color.");
  }
  const bool addressable = StringCapability("cup") != nullptr;
  if (addressable) PrepareRestore(t);
  del_curterm(cur_term);
  if (!addressable) {
    Fail(type + " cannot place the cursor; set TERM to one that can, such as xterm-256color.");
  }
  // From here on the terminal's modes and screen change: every signal restores them.
  if (pipe2(t.wake, O_CLOEXEC | O_NONBLOCK) != 0) t.wake[0] = -1;
  t.holdsTerminal = 1;
  HandleEndingSignals();
  std::set_terminate(OnTerminate);
  Handle(SIGWINCH, OnResize);
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    Fail(type + " is unknown; set TERM to one the system knows, such as xterm-256color.");
  }
  raw();
  noecho();
  nonl();
  meta(stdscr, TRUE);  // all eight bits of every byte, for UTF-8
  // Until it has once come back from endwin(), ncurses sends its output at every cursor move,
  // a write per screen line; left here and resumed by the first refresh, a frame is one write.
  def_prog_mode();
  endwin();
  SetUpColours(t);
  SetUpShapes(t);
  t.started = true;
  CheckSize(t);
}

// How long the step before an end told from outside (the settings kept) may take before the
// program ends at once.
constexpr unsigned kEndingStepSeconds = 5;

// Told to end by `signal`: the step before the end, then the end, which restores the
// terminal. A second signal, or the alarm, ends it at once.
[[noreturn]] void EndAsTold(TerminalState& t, int signal) {
  t.exiting = true;
  t.pendingSignal = signal;
  alarm(kEndingStepSeconds);
  EndInterrupted(128 + signal);
}

// A signal ends the program; a resize redraws.
void HandleEvents(TerminalState& t) {
  if (t.pendingSignal != 0 && !t.exiting && !t.suspended) EndAsTold(t, t.pendingSignal);
  if (t.resized != 0 && t.started && !t.suspended) {
    t.resized = 0;
    CheckSize(t);
    Draw(t, true);
  }
}

// Keys typed while the page cannot be seen are not taken, except that Esc and Ctrl+C leave
// the program as an interrupt does: the user can always get out.
void DropKeysWhileTooSmall(TerminalState& t) {
  constexpr std::uint8_t kCtrlC = 3;
  bool scanCode = false;
  while (const auto key = t.keys.Next(Now(t))) {
    if (scanCode) {
      scanCode = false;
    } else if (*key == 0) {
      scanCode = true;
    } else if (*key == kCtrlC || *key == key::kEsc) {
      EndAsTold(t, SIGINT);
    }
  }
}

// Waits for the keyboard or a signal for at most `timeout` ms (-1: no limit); returns whether
// the keyboard has bytes.
bool WaitForInput(const TerminalState& t, bool keyboard, int timeout) {
  pollfd fds[2] = {{t.wake[0], POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  const int ready = poll(fds, keyboard ? 2 : 1, timeout);
  if (ready <= 0) return false;
  if (fds[0].revents != 0) DrainWake(t);
  return keyboard && fds[1].revents != 0;
}

}  // namespace

const std::vector<SignalRule>& SignalRules() {
  static const std::vector<SignalRule> kRules = {
      // Told to end, by the user, the system or another program.
      {SIGTERM, SignalEnd::kAtNextWait},
      {SIGHUP, SignalEnd::kAtNextWait},
      {SIGINT, SignalEnd::kAtNextWait},
      {SIGQUIT, SignalEnd::kAtNextWait},
      {SIGUSR1, SignalEnd::kAtNextWait},
      {SIGUSR2, SignalEnd::kAtNextWait},
      {SIGPIPE, SignalEnd::kAtNextWait},
      {SIGALRM, SignalEnd::kAtNextWait},
      {SIGVTALRM, SignalEnd::kAtNextWait},
      {SIGPROF, SignalEnd::kAtNextWait},
      {SIGIO, SignalEnd::kAtNextWait},
      {SIGPWR, SignalEnd::kAtNextWait},
      {SIGSTKFLT, SignalEnd::kAtNextWait},
      {SIGXCPU, SignalEnd::kAtNextWait},
      // Faults, aborts, traps and refused system calls.
      {SIGSEGV, SignalEnd::kRestoreAndDie},
      {SIGBUS, SignalEnd::kRestoreAndDie},
      {SIGFPE, SignalEnd::kRestoreAndDie},
      {SIGILL, SignalEnd::kRestoreAndDie},
      {SIGABRT, SignalEnd::kRestoreAndDie},
      {SIGTRAP, SignalEnd::kRestoreAndDie},
      {SIGSYS, SignalEnd::kRestoreAndDie},
      // A write over the file-size limit fails with EFBIG and is reported as any failed write.
      {SIGXFSZ, SignalEnd::kIgnored},
  };
  return kRules;
}

int PcToAnsi(int pc) {
  return (pc & 0x0A) | (pc & 0x01) << 2 | (pc & 0x04) >> 2;
}

int ColorPairOf(std::uint8_t attr, bool sixteenColours, bool pairZeroSpared) {
  const int foreground = attr & 0x0F;
  const int background = attr >> 4 & 0x07;
  const int index =
      sixteenColours ? background << 4 | foreground : background << 3 | (foreground & 0x07);
  return pairZeroSpared ? index + 1 : index ^ 0x07;
}

int TerminalColourOf(int pc, int terminalColours) {
  // The PC's palette: each of red, green and blue is 0, 0x55, 0xaa or 0xff.
  static constexpr int kRgb[16] = {0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa,
                                   0xaa5500, 0xaaaaaa, 0x555555, 0x5555ff, 0x55ff55, 0x55ffff,
                                   0xff5555, 0xff55ff, 0xffff55, 0xffffff};
  // Nearest in the 256 colours: the 6 x 6 x 6 cube (levels 0, 95, 135, 175, 215, 255) from 16,
  // the grey ramp (8, 18, ... 238) from 232; 7 is grey 168 and 8 grey 88 of the ramp.
  static constexpr int k256[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                   240, 63, 83, 87, 203, 207, 227, 231};
  constexpr int kDirectColours = 1 << 24;
  constexpr int kCubeColours = 256;
  if (terminalColours >= kDirectColours) return kRgb[pc];
  if (terminalColours >= kCubeColours) return k256[pc];
  return PcToAnsi(pc);
}

namespace {

// The line-drawing letter of a box, block or arrow glyph of code page 437, or 0. Double and
// mixed lines are drawn single, the half and shaded blocks by their nearest.
char LineDrawingOf(char32_t glyph) {
  struct Pair {
    char32_t glyph;
    char letter;
  };
  static constexpr Pair kPairs[] = {
      {U'─', 'q'}, {U'│', 'x'}, {U'┌', 'l'}, {U'┐', 'k'}, {U'└', 'm'}, {U'┘', 'j'}, {U'├', 't'},
      {U'┤', 'u'}, {U'┬', 'w'}, {U'┴', 'v'}, {U'┼', 'n'}, {U'═', 'q'}, {U'║', 'x'}, {U'╔', 'l'},
      {U'╗', 'k'}, {U'╚', 'm'}, {U'╝', 'j'}, {U'╠', 't'}, {U'╣', 'u'}, {U'╦', 'w'}, {U'╩', 'v'},
      {U'╬', 'n'}, {U'╒', 'l'}, {U'╓', 'l'}, {U'╕', 'k'}, {U'╖', 'k'}, {U'╘', 'm'}, {U'╙', 'm'},
      {U'╛', 'j'}, {U'╜', 'j'}, {U'╞', 't'}, {U'╟', 't'}, {U'╡', 'u'}, {U'╢', 'u'}, {U'╤', 'w'},
      {U'╥', 'w'}, {U'╧', 'v'}, {U'╨', 'v'}, {U'╪', 'n'}, {U'╫', 'n'}, {U'█', '0'}, {U'▌', '0'},
      {U'▐', '0'}, {U'■', '0'}, {U'▀', 'o'}, {U'▄', 's'}, {U'▓', 'a'}, {U'▒', 'a'}, {U'░', 'h'},
      {U'♦', '`'}, {U'°', 'f'}, {U'±', 'g'}, {U'≤', 'y'}, {U'≥', 'z'}, {U'π', '{'}, {U'£', '}'},
      {U'•', '~'}, {U'∙', '~'}, {U'·', '~'}, {U'→', '+'}, {U'►', '+'}, {U'←', ','}, {U'◄', ','},
      {U'↑', '-'}, {U'▲', '-'}, {U'↓', '.'}, {U'▼', '.'},
  };
  for (const Pair& pair : kPairs) {
    if (pair.glyph == glyph) return pair.letter;
  }
  return 0;
}

}  // namespace

TerminalGlyph GlyphFor(std::uint8_t cp437, Charset charset) {
  const char32_t glyph = Cp437ToUnicode(cp437);
  const bool ascii = glyph >= 0x20 && glyph < 0x7F;
  const bool latin1 = glyph >= 0xA0 && glyph <= 0xFF;
  if (charset == Charset::kUtf8 || ascii || (charset == Charset::kLatin1 && latin1)) {
    return {glyph, false};
  }
  if (const char letter = LineDrawingOf(glyph)) return {static_cast<char32_t>(letter), true};
  const char* near = AsciiLetterOf(glyph);
  if (near == nullptr) near = AsciiSymbolOf(glyph);
  return {static_cast<char32_t>(near != nullptr ? near[0] : '?'), false};
}

PageOffset PageOffsetIn(int width, int height) {
  return {std::max(0, (width - kColumns) / 2), std::max(0, (height - kRows) / 2)};
}

CursorLook CursorLookOf(std::uint16_t shape, int column, int row) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return CursorLook::kHidden;
  const int start = shape >> 8;
  const int end = shape & 0xFF;
  return end - start <= 1 ? CursorLook::kBar : CursorLook::kBlock;
}

std::string ClipboardSequence(std::string_view utf8) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string sequence = "\033]52;c;";
  for (std::size_t at = 0; at < utf8.size(); at += 3) {
    const std::size_t left = utf8.size() - at;
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<std::uint8_t>(utf8[at])) << 16;
    if (left > 1) group |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(utf8[at + 1])) << 8;
    if (left > 2) group |= static_cast<std::uint8_t>(utf8[at + 2]);
    sequence += kDigits[(group >> 18) & 63];
    sequence += kDigits[(group >> 12) & 63];
    sequence += left > 1 ? kDigits[(group >> 6) & 63] : '=';
    sequence += left > 2 ? kDigits[group & 63] : '=';
  }
  // BEL ends it: every terminal that takes the escape takes this end.
  sequence += '\a';
  return sequence;
}

TerminalBackend::TerminalBackend() : state_(std::make_unique<TerminalState>()) {}

TerminalBackend::~TerminalBackend() {
  if (state_->started && !state_->stopped) Shutdown({});
}

void TerminalBackend::Present(const std::uint16_t* page, int cursorColumn, int cursorRow,
                              std::uint16_t cursorShape, bool force) {
  TerminalState& t = *state_;
  Start(t);
  std::memcpy(t.latest, page, sizeof t.latest);
  t.latestColumn = cursorColumn;
  t.latestRow = cursorRow;
  t.latestShape = cursorShape;
  t.haveLatest = true;
  HandleEvents(t);
  if (t.suspended) return;
  // At 24 rows the page fits while its last row stays blank.
  if (LINES == kRows - 1 && COLS >= kColumns) {
    const bool wasTooSmall = t.tooSmall;
    CheckFit(t);
    if (wasTooSmall && !t.tooSmall) force = true;
  }
  Draw(t, force);
}

std::uint8_t TerminalBackend::ReadKey() {
  TerminalState& t = *state_;
  Start(t);
  for (;;) {
    HandleEvents(t);
    if (t.tooSmall) {
      DropKeysWhileTooSmall(t);
    } else if (const auto key = t.keys.Next(Now(t))) {
      return *key;
    }
    if (!WaitForInput(t, true, t.keys.WaitMilliseconds(Now(t)))) continue;
    char bytes[256];
    const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
    if (got > 0) {
      t.keys.Feed(std::string_view(bytes, static_cast<std::size_t>(got)), Now(t));
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal went away, as a hang-up says.
      t.terminalGone = 1;
      EndAsTold(t, SIGHUP);
    }
  }
}

void TerminalBackend::Tone(unsigned) {
  if (state_->started && !state_->stopped) beep();
}

void TerminalBackend::NoTone() {}

void TerminalBackend::Pause(unsigned milliseconds) {
  TerminalState& t = *state_;
  if (t.started && !t.stopped && !t.suspended) refresh();
  const std::uint64_t until = Now(t) + milliseconds;
  for (std::uint64_t now = Now(t); now < until; now = Now(t)) {
    HandleEvents(t);
    WaitForInput(t, false, static_cast<int>(until - now));
  }
}

void TerminalBackend::CopyToClipboard(std::string_view utf8) {
  TerminalState& t = *state_;
  if (!t.started || t.stopped || t.suspended) return;
  refresh();
  const std::string sequence = ClipboardSequence(utf8);
  std::fwrite(sequence.data(), 1, sequence.size(), stdout);
  std::fflush(stdout);
}

// Asked only whether the display is due, at every progress report: the coarse clock.
std::uint64_t TerminalBackend::NowMilliseconds() {
  return CoarseMilliseconds();
}

void TerminalBackend::Suspend() {
  TerminalState& t = *state_;
  if (!t.started || t.stopped || t.suspended) return;
  ResetLook(t);
  def_prog_mode();
  endwin();
  t.holdsTerminal = 0;
  t.suspended = 1;
}

void TerminalBackend::Resume() {
  TerminalState& t = *state_;
  if (!t.started || t.stopped || !t.suspended) return;
  t.suspended = 0;
  t.holdsTerminal = 1;
  reset_prog_mode();
  t.resized = 0;
  CheckSize(t);
  Draw(t, true);
  HandleEvents(t);
}

void TerminalBackend::Shutdown(const std::vector<std::string>& consoleLines) {
  TerminalState& t = *state_;
  if (t.started && !t.stopped) {
    alarm(0);
    if (!t.suspended) {
      ResetLook(t);
      endwin();
    }
    // Without an alternate screen the page would stay; the lines start on a clear screen,
    // as they did when the program started.
    if (!t.alternateScreen) {
      if (const char* clear = StringCapability("clear")) Emit(clear);
    }
    std::fflush(stdout);
    // Only now is the terminal back: a signal during endwin restores it itself.
    t.holdsTerminal = 0;
    DefaultEndingSignals();
    Handle(SIGWINCH, SIG_DFL);
    alarm(0);
    gHolder.store(nullptr);
    t.stopped = true;
  }
  // Each cell's glyph, as the page showed it: a code below a space is a glyph too, never a
  // command to the terminal.
  std::string text;
  for (const std::string& line : consoleLines) {
    for (const char ch : line) {
      const auto code = static_cast<std::uint8_t>(ch);
      AppendUtf8(text, code >= 0x20 && code < 0x7F ? code : Cp437ToUnicode(code));
    }
    text += '\n';
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void TerminalBackend::Terminate(int code) {
  // The console lines of a run that never showed the page (i) were all it had to say.
  if (!state_->started) code = FinishStandardOutput("veradyne", code);
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(code);
}

}  // namespace platform
