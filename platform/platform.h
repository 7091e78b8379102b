// The machine under the searcher: process, console, text page, keyboard, speaker and clock,
// environment and program runs. Nothing above this layer touches the outside world directly.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// ---- Process ----------------------------------------------------------------------------------

// Records the command line; called once by the entry point before anything else.
void SetArguments(int argc, char** argv);
// Full real path of the running executable (not argv[0] as typed).
std::string ExecutablePath();
// Tests name another executable path; ResetMachine returns to the real one.
void SetExecutablePath(std::string path);
// The first command-line argument, empty when there is none. As on DOS the arguments form one
// command tail, split at blanks and tabs.
std::string FirstArgument();
// Ends the program with the given exit code: brings the terminal back, prints the console
// lines that belong on the normal screen, then exits. Never returns.
[[noreturn]] void Exit(int code);
// What the program does before it ends on a signal, on losing its terminal or on the way out
// of the too-small screen (the shell keeps the settings there); an empty step does nothing.
void SetInterruptedEndStep(std::function<void()> step);
// Ends the program so interrupted: the step once (it is dropped first, so a step that ends
// again does not loop), then Exit with `code`.
[[noreturn]] void EndInterrupted(int code);

// ---- Text page --------------------------------------------------------------------------------

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kCells = kColumns * kRows;

// The 80 x 25 page of cells: low byte the code page 437 character, high byte the attribute.
std::uint16_t* TextPage();
// The BIOS word that tells the adapter: 3B4h would be monochrome; this platform is colour.
std::uint16_t CrtControllerPort();

// Hardware cursor, 1-based screen column and row.
void SetHardwareCursor(int column, int row);
void GetHardwareCursor(int& column, int& row);
// Cursor shape: start scan line in the high byte, end scan line in the low byte.
std::uint16_t GetCursorShape();
void SetCursorShape(std::uint16_t shape);

// Writes one line at the console cursor (the hardware cursor) in the page, as the console
// does: on to the next row past column 80, a new line at the end, the page scrolling up past
// row 25. Every line takes the colour, without blink, of the cell that stood under the cursor
// when the first line was written. Each line is kept for the normal screen, where it stands
// when the program ends.
void WriteConsoleLine(std::string_view line);
// Keeps a line for standard error, written when the program ends, after the terminal is back
// and the console lines stand on the normal screen.
void WriteErrorLine(std::string_view line);

// Brings the display up to date with the page now. Reading a key, a tone, a pause and running
// a program do it first.
void Refresh();
// During long work: brings the display up to date when 50 ms of the backend's clock have
// passed since it last was, or when it never was.
void RefreshSometimes();
// Whether RefreshSometimes would bring the display up to date now (the clock asked once): work
// that draws only for the display may draw then, and only then.
bool RefreshDue();

// ---- Keyboard, speaker, clock -----------------------------------------------------------------

// Next key code: 1 to 255 for an ordinary key; an extended key arrives as 0, then its scan code.
std::uint8_t ReadKey();
// Starts a tone of the given frequency; NoTone stops it.
void Tone(unsigned hertz);
void NoTone();
// Brings the display up to date, then waits.
void Pause(unsigned milliseconds);
// The machine's monotonic clock in milliseconds, to a tick of the system (a few milliseconds):
// a fifth of the precise clock's cost, cheap enough to be asked at every progress report. The
// terminal's refreshes are timed by it.
std::uint64_t CoarseMilliseconds();

// ---- Clipboard --------------------------------------------------------------------------------

// Hands UTF-8 text to the clipboard of the terminal (the OSC 52 escape, which xterm, kitty and
// tmux with set-clipboard take); a terminal that does not take it leaves it.
void CopyToClipboard(std::string_view utf8);

// ---- Environment and running programs ---------------------------------------------------------

// Value of an environment variable, empty when unset. COMSPEC falls back to the bundled
// command interpreter beside the running program.
std::string GetEnvironment(std::string_view name);
// Hands the terminal to the system, runs the program named by `program` (a DOS or POSIX path)
// with `commandLine` (cut to 126 characters) as its single argument string, waits, takes the
// terminal back and redraws. Returns 0 when it started, whatever its own exit status, else a
// DOS error code: 2 no such file, 5 not an executable file, 8 no memory or process for it,
// 11 a format the system cannot run. A program that cannot start leaves the terminal alone.
// Ctrl+C and Ctrl+\ belong to the program while it runs, not to the waiting searcher.
int RunProgram(std::string_view program, std::string_view commandLine);

// ---- Backends ---------------------------------------------------------------------------------

// What a display and keyboard must do; the terminal and the headless backends implement it.
class Backend {
 public:
  virtual ~Backend() = default;
  // Shows the page and the cursor; `force` redraws every cell.
  virtual void Present(const std::uint16_t* page, int cursorColumn, int cursorRow,
                       std::uint16_t cursorShape, bool force) = 0;
  // Next key byte (0 then scan code for extended keys).
  virtual std::uint8_t ReadKey() = 0;
  virtual void Tone(unsigned hertz) = 0;
  virtual void NoTone() = 0;
  virtual void Pause(unsigned milliseconds) = 0;
  // Offers UTF-8 text to the clipboard of whatever shows the page.
  virtual void CopyToClipboard(std::string_view utf8) = 0;
  // Milliseconds on the backend's clock (the headless clock is virtual).
  virtual std::uint64_t NowMilliseconds() = 0;
  // Around running another program: give the terminal back, then take it again.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // Called once by Exit: restore the terminal (when the full-screen display was ever started)
  // and print the console lines on the normal screen, so that they stand above the prompt.
  virtual void Shutdown(const std::vector<std::string>& lines) = 0;
  // Ends the process (the headless backend hands control back to its test instead).
  [[noreturn]] virtual void Terminate(int code) = 0;
};

// Installs the backend used from now on; the platform does not own it. nullptr goes back to the
// stand-in of a program without a display: nothing shown, every key Esc, console lines printed
// to standard output at the end.
void SetBackend(Backend* backend);
// The backend in use, the stand-in when none is installed.
Backend* CurrentBackend();

// Back to the state of a freshly loaded program: blank page (spaces in attribute 7), cursor at
// column 1, row 1 in its start-up shape, no arguments or console lines, the real executable
// path, nothing presented yet. The backend and the memory arenas stay. Tests call it between
// runs.
void ResetMachine();

}  // namespace platform
