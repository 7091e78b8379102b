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

#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/keys.h"
#include "platform/monochrome.h"
#include "platform/utf8.h"

namespace platform {
namespace {

enum class ColourMode : std::uint8_t { kNone, kEight, kSixteen };

// How cursor shapes reach the terminal: DECSCUSR, or (the Linux console) the very visible
// cursor of curses as the block.
enum class ShapeControl : std::uint8_t { kDecscusr, kVisibility };

constexpr int kBlinkingBlock = 1;
constexpr int kBlinkingBar = 5;
constexpr const char* kDefaultShape = "\033[0 q";

struct TerminalState {
  bool started = false;
  bool stopped = false;
  bool tooSmall = false;
  bool exiting = false;
  bool alternateScreen = false;
  ColourMode colours = ColourMode::kNone;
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
  volatile sig_atomic_t holdsTerminal = 0;  // the full-screen display is up: restore it
  volatile sig_atomic_t pendingSignal = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t suspended = 0;
  std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();
};

TerminalState gTerminal;

std::uint64_t Now() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - gTerminal.epoch)
                                        .count());
}

// ---- Signals ----------------------------------------------------------------------------------

void Wake() {
  if (gTerminal.wake[1] < 0) return;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = write(gTerminal.wake[1], &byte, 1);
}

void DrainWake() {
  char bytes[64];
  while (gTerminal.wake[0] >= 0 && read(gTerminal.wake[0], bytes, sizeof bytes) > 0) {
  }
}

// Only async-signal-safe calls: the saved modes and the prepared restoring sequences.
void RestoreTerminalNow() {
  if (gTerminal.holdsTerminal == 0) return;
  gTerminal.holdsTerminal = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &gTerminal.savedModes);
  [[maybe_unused]] const ssize_t written =
      write(STDOUT_FILENO, gTerminal.restore, gTerminal.restoreLength);
}

[[noreturn]] void EmergencyExit(int signal) {
  RestoreTerminalNow();
  _exit(128 + signal);
}

// The program ends at its next wait or redraw, which restores the terminal properly; if it
// does not get there within a second, or a second signal comes, it ends at once.
void OnEndSignal(int signal) {
  // Ctrl+C and Ctrl+\ are meant for the program run.
  if (gTerminal.suspended && (signal == SIGINT || signal == SIGQUIT)) return;
  if (gTerminal.pendingSignal != 0) EmergencyExit(gTerminal.pendingSignal);
  gTerminal.pendingSignal = signal;
  if (!gTerminal.suspended) alarm(1);
  Wake();
}

void OnAlarm(int) {
  EmergencyExit(gTerminal.pendingSignal);
}

void OnResize(int) {
  gTerminal.resized = 1;
  Wake();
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

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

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

void AppendRestore(const char* sequence) {
  if (sequence == nullptr) return;
  const std::size_t length = std::strlen(sequence);
  if (gTerminal.restoreLength + length > sizeof gTerminal.restore) return;
  std::memcpy(gTerminal.restore + gTerminal.restoreLength, sequence, length);
  gTerminal.restoreLength += length;
}

// putp goes through standard output's buffer, past curses' own: flushing it at once keeps
// the sequence in its place among what curses writes (curs_set writes at once too).
void Emit(const char* sequence) {
  putp(sequence);
  std::fflush(stdout);
}

void EmitShape(int style) {
  if (gTerminal.setShape != nullptr) {
    Emit(tiparm(gTerminal.setShape, style));
  } else {
    char sequence[16];
    std::snprintf(sequence, sizeof sequence, "\033[%d q", style);
    Emit(sequence);
  }
}

void SetLook(CursorLook look) {
  if (gTerminal.shownLook == look) return;
  if (gTerminal.shapeControl == ShapeControl::kVisibility) {
    curs_set(look == CursorLook::kHidden ? 0 : look == CursorLook::kBlock ? 2 : 1);
  } else if (look == CursorLook::kHidden) {
    curs_set(0);
  } else {
    curs_set(1);
    EmitShape(look == CursorLook::kBlock ? kBlinkingBlock : kBlinkingBar);
  }
  gTerminal.shownLook = look;
}

// The user's own cursor, for the normal screen.
void ResetLook() {
  curs_set(1);
  if (gTerminal.shapeControl == ShapeControl::kDecscusr) Emit(gTerminal.resetShape);
  gTerminal.shownLook.reset();
}

void DrawCell(int index) {
  const std::uint16_t cell = gTerminal.latest[index];
  const auto ch = static_cast<std::uint8_t>(cell & 0xFF);
  const auto attr = static_cast<std::uint8_t>(cell >> 8);
  attr_t attributes = (attr & 0x80) != 0 ? A_BLINK : A_NORMAL;
  short pair = 0;
  switch (gTerminal.colours) {
    case ColourMode::kSixteen:
      pair = static_cast<short>(ColorPairOf(attr, true));
      break;
    case ColourMode::kEight:
      pair = static_cast<short>(ColorPairOf(attr, false));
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
  const wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(ch)), L'\0'};
  cchar_t glyph;
  setcchar(&glyph, text, attributes, pair, nullptr);
  // The bottom-right cell reports an error for the cursor that cannot move on; it is drawn.
  mvadd_wch(index / kColumns, index % kColumns, &glyph);
}

void Draw(bool force) {
  if (!gTerminal.haveLatest || gTerminal.tooSmall) return;
  if (force || !gTerminal.shownValid) {
    clearok(curscr, TRUE);
    for (int i = 0; i < kCells; ++i) DrawCell(i);
  } else {
    for (int i = 0; i < kCells; ++i) {
      if (gTerminal.latest[i] != gTerminal.shown[i]) DrawCell(i);
    }
  }
  std::memcpy(gTerminal.shown, gTerminal.latest, sizeof gTerminal.shown);
  gTerminal.shownValid = true;
  const CursorLook look =
      CursorLookOf(gTerminal.latestShape, gTerminal.latestColumn, gTerminal.latestRow);
  if (look != CursorLook::kHidden) move(gTerminal.latestRow - 1, gTerminal.latestColumn - 1);
  SetLook(look);
  refresh();
}

void ShowTooSmall() {
  char message[200];
  std::snprintf(message, sizeof message,
                "This terminal has %d columns and %d rows. Veradyne needs at least %d columns "
                "and %d rows: please make the window larger, or press Esc to leave.",
                COLS, LINES, kColumns, kRows);
  attrset(A_NORMAL);
  erase();
  mvaddstr(0, 0, message);
  SetLook(CursorLook::kHidden);
  refresh();
  gTerminal.shownValid = false;
}

// Follows the terminal's size; a terminal smaller than the page shows why nothing else shows.
void CheckSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    resizeterm(size.ws_row, size.ws_col);
  }
  gTerminal.tooSmall = COLS < kColumns || LINES < kRows;
  if (gTerminal.tooSmall) ShowTooSmall();
}

// ---- Life -------------------------------------------------------------------------------------

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "veradyne: %s\n", message.c_str());
  std::exit(1);
}

// NO_COLOR set to anything but the empty text asks for no colours, as the convention has it.
void SetUpColours() {
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour != nullptr && *noColour != '\0') return;
  if (!has_colors() || start_color() != OK) return;
  const bool sixteen = COLORS >= 16 && COLOR_PAIRS >= 128;
  if (!sixteen && (COLORS < 8 || COLOR_PAIRS < 64)) return;
  gTerminal.colours = sixteen ? ColourMode::kSixteen : ColourMode::kEight;
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  for (int attr = 0; attr < 128; ++attr) {
    const int pair = ColorPairOf(static_cast<std::uint8_t>(attr), sixteen);
    if (pair == 0) continue;
    const int foreground = sixteen ? attr & 0x0F : attr & 0x07;
    init_pair(static_cast<short>(pair), static_cast<short>(PcToAnsi(foreground)),
              static_cast<short>(PcToAnsi(attr >> 4 & 0x07)));
  }
}

void SetUpShapes() {
  const char* term = std::getenv("TERM");
  const std::string_view name = term != nullptr ? term : "";
  gTerminal.setShape = StringCapability("Ss");
  gTerminal.resetShape = StringCapability("Se");
  // tmux understands DECSCUSR also when its terminal description does not say so.
  if (gTerminal.setShape != nullptr || name.starts_with("tmux") || name.starts_with("screen")) {
    gTerminal.shapeControl = ShapeControl::kDecscusr;
    if (gTerminal.resetShape == nullptr) gTerminal.resetShape = kDefaultShape;
  }
}

void Start() {
  if (gTerminal.started) return;
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    Fail("standard input and standard output must be a terminal.");
  }
  std::setlocale(LC_CTYPE, "");
  // The glyphs go out as UTF-8 even when the locale names another character set.
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  tcgetattr(STDIN_FILENO, &gTerminal.savedModes);
  const char* term = std::getenv("TERM");
  const std::string type = "the terminal type \"" + std::string(term != nullptr ? term : "") + "\"";
  // Looked up before anything is sent: a terminal that cannot place the cursor (a dumb one,
  // a printing one) would show a blank screen.
  int found = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &found) != OK) {
    Fail(type + " is unknown; set TERM to one the system knows, such as xterm-256color.");
  }
  const bool addressable = StringCapability("cup") != nullptr;
  del_curterm(cur_term);
  if (!addressable) {
    Fail(type + " cannot place the cursor; set TERM to one that can, such as xterm-256color.");
  }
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
  SetUpColours();
  SetUpShapes();
  gTerminal.alternateScreen = StringCapability("smcup") != nullptr;
  AppendRestore(StringCapability("rmcup"));
  AppendRestore(StringCapability("sgr0"));
  AppendRestore(StringCapability("cnorm"));
  if (gTerminal.shapeControl == ShapeControl::kDecscusr) AppendRestore(gTerminal.resetShape);

  if (pipe2(gTerminal.wake, O_CLOEXEC | O_NONBLOCK) != 0) gTerminal.wake[0] = -1;
  for (const int signal : kEndSignals) Handle(signal, OnEndSignal);
  for (const int signal : kFatalSignals) Handle(signal, OnFatalSignal, SA_RESETHAND | SA_NODEFER);
  std::set_terminate(OnTerminate);
  Handle(SIGALRM, OnAlarm);
  Handle(SIGWINCH, OnResize);
  gTerminal.holdsTerminal = 1;
  gTerminal.started = true;
  CheckSize();
}

// A signal ends the program; a resize redraws.
void HandleEvents() {
  if (gTerminal.pendingSignal != 0 && !gTerminal.exiting && !gTerminal.suspended) {
    gTerminal.exiting = true;
    alarm(0);
    Exit(128 + gTerminal.pendingSignal);
  }
  if (gTerminal.resized != 0 && gTerminal.started && !gTerminal.suspended) {
    gTerminal.resized = 0;
    CheckSize();
    Draw(true);
  }
}

// Keys typed while the page cannot be seen are not taken, except that Esc and Ctrl+C leave
// the program as an interrupt does: the user can always get out.
void DropKeysWhileTooSmall() {
  constexpr std::uint8_t kCtrlC = 3;
  bool scanCode = false;
  while (const auto key = gTerminal.keys.Next(Now())) {
    if (scanCode) {
      scanCode = false;
    } else if (*key == 0) {
      scanCode = true;
    } else if (*key == kCtrlC || *key == key::kEsc) {
      gTerminal.exiting = true;
      Exit(128 + SIGINT);
    }
  }
}

// Waits for the keyboard or a signal for at most `timeout` ms (-1: no limit); returns whether
// the keyboard has bytes.
bool WaitForInput(bool keyboard, int timeout) {
  pollfd fds[2] = {{gTerminal.wake[0], POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  const int ready = poll(fds, keyboard ? 2 : 1, timeout);
  if (ready <= 0) return false;
  if (fds[0].revents != 0) DrainWake();
  return keyboard && fds[1].revents != 0;
}

}  // namespace

int PcToAnsi(int pc) {
  return (pc & 0x0A) | (pc & 0x01) << 2 | (pc & 0x04) >> 2;
}

int ColorPairOf(std::uint8_t attr, bool sixteenColours) {
  const int foreground = attr & 0x0F;
  const int background = attr >> 4 & 0x07;
  const int index =
      sixteenColours ? background << 4 | foreground : background << 3 | (foreground & 0x07);
  return index ^ 0x07;
}

CursorLook CursorLookOf(std::uint16_t shape, int column, int row) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return CursorLook::kHidden;
  const int start = shape >> 8;
  const int end = shape & 0xFF;
  return end - start <= 1 ? CursorLook::kBar : CursorLook::kBlock;
}

TerminalBackend::~TerminalBackend() {
  if (gTerminal.started && !gTerminal.stopped) Shutdown({});
}

void TerminalBackend::Present(const std::uint16_t* page, int cursorColumn, int cursorRow,
                              std::uint16_t cursorShape, bool force) {
  Start();
  std::memcpy(gTerminal.latest, page, sizeof gTerminal.latest);
  gTerminal.latestColumn = cursorColumn;
  gTerminal.latestRow = cursorRow;
  gTerminal.latestShape = cursorShape;
  gTerminal.haveLatest = true;
  HandleEvents();
  if (!gTerminal.suspended) Draw(force);
}

std::uint8_t TerminalBackend::ReadKey() {
  Start();
  for (;;) {
    HandleEvents();
    if (gTerminal.tooSmall) {
      DropKeysWhileTooSmall();
    } else if (const auto key = gTerminal.keys.Next(Now())) {
      return *key;
    }
    if (!WaitForInput(true, gTerminal.keys.WaitMilliseconds(Now()))) continue;
    char bytes[256];
    const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
    if (got > 0) {
      gTerminal.keys.Feed(std::string_view(bytes, static_cast<std::size_t>(got)), Now());
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal went away.
      gTerminal.exiting = true;
      Exit(128 + SIGHUP);
    }
  }
}

void TerminalBackend::Tone(unsigned) {
  if (gTerminal.started && !gTerminal.stopped) beep();
}

void TerminalBackend::NoTone() {}

void TerminalBackend::Pause(unsigned milliseconds) {
  if (gTerminal.started && !gTerminal.stopped && !gTerminal.suspended) refresh();
  const std::uint64_t until = Now() + milliseconds;
  for (std::uint64_t now = Now(); now < until; now = Now()) {
    HandleEvents();
    WaitForInput(false, static_cast<int>(until - now));
  }
}

std::uint64_t TerminalBackend::NowMilliseconds() {
  return Now();
}

void TerminalBackend::Suspend() {
  if (!gTerminal.started || gTerminal.stopped || gTerminal.suspended) return;
  ResetLook();
  def_prog_mode();
  endwin();
  gTerminal.holdsTerminal = 0;
  gTerminal.suspended = 1;
}

void TerminalBackend::Resume() {
  if (!gTerminal.started || gTerminal.stopped || !gTerminal.suspended) return;
  gTerminal.suspended = 0;
  gTerminal.holdsTerminal = 1;
  reset_prog_mode();
  gTerminal.resized = 0;
  CheckSize();
  Draw(true);
  HandleEvents();
}

void TerminalBackend::Shutdown(const std::vector<std::string>& consoleLines) {
  if (gTerminal.started && !gTerminal.stopped) {
    alarm(0);
    gTerminal.holdsTerminal = 0;
    if (!gTerminal.suspended) {
      ResetLook();
      endwin();
    }
    // Without an alternate screen the page would stay; the lines start on a clear screen,
    // as they did when the program started.
    if (!gTerminal.alternateScreen) {
      if (const char* clear = StringCapability("clear")) Emit(clear);
    }
    std::fflush(stdout);
    for (const int signal : kEndSignals) Handle(signal, SIG_DFL);
    for (const int signal : kFatalSignals) Handle(signal, SIG_DFL);
    Handle(SIGWINCH, SIG_DFL);
    gTerminal.stopped = true;
  }
  std::string text;
  for (const std::string& line : consoleLines) {
    for (const char ch : line) {
      const auto code = static_cast<std::uint8_t>(ch);
      AppendUtf8(text, code < 0x80 ? code : Cp437ToUnicode(code));
    }
    text += '\n';
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void TerminalBackend::Terminate(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(code);
}

}  // namespace platform
