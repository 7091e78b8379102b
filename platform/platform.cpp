#include "platform/platform.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>

#include "platform/calendar.h"
#include "platform/dos_errors.h"
#include "platform/dos_names.h"
#include "platform/locale_text.h"
#include "platform/standard_streams.h"

namespace platform {
namespace {

constexpr std::uint16_t kBlankCell = 0x0720;
constexpr std::uint16_t kColourPort = 0x3D4;
// The colour adapter's start-up cursor: scan lines 6 to 7, an underline.
constexpr std::uint16_t kInitialCursorShape = 0x0607;
constexpr std::uint64_t kRefreshIntervalMs = 50;

// Until a display is installed nothing is shown and nothing can be typed: every key reads as
// Esc, which every dialog takes as leave, and the console lines go to standard output at the
// end.
class NoBackend : public Backend {
 public:
  void Present(const std::uint16_t*, int, int, std::uint16_t, bool) override {}
  std::uint8_t ReadKey() override { return 27; }
  void Tone(unsigned) override {}
  void NoTone() override {}
  void Pause(unsigned milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  std::uint64_t NowMilliseconds() override {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
  }
  void CopyToClipboard(std::string_view) override {}
  void Suspend() override {}
  void Resume() override {}
  void Shutdown(const std::vector<std::string>& lines) override {
    for (const std::string& line : lines) {
      std::printf("%s\n", EscapeControls(Cp437ToLocale(line, LocaleCharset())).c_str());
    }
    std::fflush(stdout);
  }
  [[noreturn]] void Terminate(int code) override { std::exit(code); }
};

NoBackend gNoBackend;

struct MachineState {
  std::vector<std::string> arguments;
  std::optional<std::string> executablePath;  // set by tests in place of the real one
  std::optional<std::string> executableFound;  // the real one, once looked up
  std::uint16_t page[kCells];
  int cursorColumn = 1;
  int cursorRow = 1;
  std::uint16_t cursorShape = kInitialCursorShape;
  std::vector<std::string> consoleLines;
  std::vector<std::string> errorLines;
  std::optional<std::uint8_t> consoleAttr;  // taken from the page by the first console line
  std::optional<std::uint64_t> lastPresent;
  std::function<void()> interruptedEndStep;
  Backend* backend = &gNoBackend;
};

MachineState LoadedMachine() {
  MachineState state;
  std::fill_n(state.page, kCells, kBlankCell);
  return state;
}

MachineState gMachine = LoadedMachine();

std::uint16_t& CellAt(int column, int row) {
  return gMachine.page[(row - 1) * kColumns + (column - 1)];
}

// Moves every row up by one and blanks the bottom row, as the console does past the last row.
void ScrollUp(std::uint8_t attr) {
  std::copy(gMachine.page + kColumns, gMachine.page + kCells, gMachine.page);
  std::fill_n(gMachine.page + kCells - kColumns, kColumns,
              static_cast<std::uint16_t>(' ' | attr << 8));
}

void Present(bool force) {
  gMachine.backend->Present(gMachine.page, gMachine.cursorColumn, gMachine.cursorRow,
                            gMachine.cursorShape, force);
  gMachine.lastPresent = gMachine.backend->NowMilliseconds();
}

void NewLine(std::uint8_t attr) {
  gMachine.cursorColumn = 1;
  if (gMachine.cursorRow < kRows) {
    ++gMachine.cursorRow;
  } else {
    ScrollUp(attr);
  }
}

// The DOS loader takes at most 126 characters of command line.
constexpr std::size_t kCommandLineLimit = 126;
constexpr int kNotEnoughMemory = 8;
constexpr int kInvalidFormat = 11;

int DosCodeOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kFileNotFound;
    case ENOMEM:
    case E2BIG:
    case EAGAIN:
      return kNotEnoughMemory;
    case ENOEXEC:
      return kInvalidFormat;
    default:
      return kAccessDenied;
  }
}

// While the other program owns the terminal, Ctrl+C and Ctrl+\ are meant for it, not for the
// waiting searcher (as system() does it).
struct QuietSignals {
  struct sigaction oldInterrupt {};
  struct sigaction oldQuit {};
  QuietSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInterrupt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
  }
  void Restore() const {
    sigaction(SIGINT, &oldInterrupt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
  }
  ~QuietSignals() { Restore(); }
};

// Starts path with argv in a child and waits for it. 0 when the program started, else the DOS
// code of why it did not. The child reports a failed exec through a close-on-exec pipe, so an
// empty pipe means the program is running.
int StartAndWait(const std::string& path, char* const argv[]) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return kNotEnoughMemory;
  const QuietSignals quiet;
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return kNotEnoughMemory;
  }
  if (child == 0) {
    quiet.Restore();
    // The searcher lets a write over the file-size limit fail; the program run gets the usual
    // action.
    signal(SIGXFSZ, SIG_DFL);
    close(report[0]);
    execv(path.c_str(), argv);
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(report[1], &error, sizeof error);
    _exit(127);
  }
  close(report[1]);
  int error = 0;
  ssize_t got;
  do {
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return got == static_cast<ssize_t>(sizeof error) ? DosCodeOf(error) : kOk;
}

}  // namespace

// ---- Process ----------------------------------------------------------------------------------

void SetArguments(int argc, char** argv) {
  gMachine.arguments.clear();
  for (int i = 0; i < argc; ++i) gMachine.arguments.emplace_back(argv[i]);
}

void SetExecutablePath(std::string path) {
  gMachine.executablePath = std::move(path);
}

std::string ExecutablePath() {
  if (gMachine.executablePath) return *gMachine.executablePath;
  // The program does not move while it runs: its path is looked up once.
  if (!gMachine.executableFound) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::canonical("/proc/self/exe", error);
    gMachine.executableFound = error ? std::string() : path.string();
  }
  return *gMachine.executableFound;
}

// The program sees one command tail, as the DOS loader gives it: the arguments joined by
// blanks, in which arguments are separated by blanks or tabs.
std::string FirstArgument() {
  std::string tail;
  for (std::size_t i = 1; i < gMachine.arguments.size(); ++i) {
    tail += ' ';
    tail += gMachine.arguments[i];
  }
  const std::size_t begin = tail.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  const std::size_t end = tail.find_first_of(" \t", begin);
  return tail.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

void Exit(int code) {
  gMachine.backend->Shutdown(gMachine.consoleLines);
  // A message may name a file or hold its text: its control characters are shown, not obeyed.
  for (const std::string& line : gMachine.errorLines) {
    std::fprintf(stderr, "%s\n", EscapeControls(line).c_str());
  }
  std::fflush(stderr);
  gMachine.backend->Terminate(code);
  // Terminate never returns; the compiler cannot see that through the virtual call.
  std::abort();
}

void SetInterruptedEndStep(std::function<void()> step) {
  gMachine.interruptedEndStep = std::move(step);
}

void EndInterrupted(int code) {
  if (const std::function<void()> step = std::exchange(gMachine.interruptedEndStep, {})) step();
  Exit(code);
}

// ---- Text page --------------------------------------------------------------------------------

std::uint16_t* TextPage() {
  return gMachine.page;
}

std::uint16_t CrtControllerPort() {
  return kColourPort;
}

void SetHardwareCursor(int column, int row) {
  gMachine.cursorColumn = column;
  gMachine.cursorRow = row;
}

void GetHardwareCursor(int& column, int& row) {
  column = gMachine.cursorColumn;
  row = gMachine.cursorRow;
}

std::uint16_t GetCursorShape() {
  return gMachine.cursorShape;
}

void SetCursorShape(std::uint16_t shape) {
  gMachine.cursorShape = shape;
}

// The console writes like the BIOS teletype: at the cursor, on to the next row past the last
// column, and a new line at the end; the page scrolls up when the bottom row is passed.
void WriteConsoleLine(std::string_view line) {
  // A cursor moved off the page writes from the nearest cell on it.
  gMachine.cursorColumn = std::clamp(gMachine.cursorColumn, 1, kColumns);
  gMachine.cursorRow = std::clamp(gMachine.cursorRow, 1, kRows);
  if (!gMachine.consoleAttr) {
    gMachine.consoleAttr =
        static_cast<std::uint8_t>((CellAt(gMachine.cursorColumn, gMachine.cursorRow) >> 8) & 0x7F);
  }
  const std::uint8_t attr = *gMachine.consoleAttr;
  for (const char ch : line) {
    CellAt(gMachine.cursorColumn, gMachine.cursorRow) =
        static_cast<std::uint16_t>(static_cast<std::uint8_t>(ch) | attr << 8);
    if (++gMachine.cursorColumn > kColumns) NewLine(attr);
  }
  NewLine(attr);
  gMachine.consoleLines.emplace_back(line);
}

void WriteErrorLine(std::string_view line) {
  gMachine.errorLines.emplace_back(line);
}

void Refresh() {
  Present(false);
}

void RefreshSometimes() {
  if (RefreshDue()) Refresh();
}

bool RefreshDue() {
  return !gMachine.lastPresent ||
         gMachine.backend->NowMilliseconds() - *gMachine.lastPresent >= kRefreshIntervalMs;
}

// ---- Keyboard, speaker, clock -----------------------------------------------------------------

std::uint8_t ReadKey() {
  Refresh();
  return gMachine.backend->ReadKey();
}

void Tone(unsigned hertz) {
  Refresh();
  gMachine.backend->Tone(hertz);
}

void NoTone() {
  gMachine.backend->NoTone();
}

void Pause(unsigned milliseconds) {
  Refresh();
  gMachine.backend->Pause(milliseconds);
}

void CopyToClipboard(std::string_view utf8) {
  gMachine.backend->CopyToClipboard(utf8);
}

std::uint64_t CoarseMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000 +
         static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

// ---- Environment and running programs ---------------------------------------------------------

std::string GetEnvironment(std::string_view name) {
  const std::string key(name);
  if (const char* value = std::getenv(key.c_str())) return value;
  if (key == "COMSPEC") {
    const std::string self = ExecutablePath();
    if (!self.empty()) {
      return (std::filesystem::path(self).parent_path() / "veradyne-command").string();
    }
  }
  return {};
}

int RunProgram(std::string_view program, std::string_view commandLine) {
  Refresh();
  std::string path = HostPath(program);
  // A program that cannot start leaves the display alone.
  if (path.empty()) return kFileNotFound;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return DosCodeOf(errno);
  if (!S_ISREG(info.st_mode) || access(path.c_str(), X_OK) != 0) return kAccessDenied;

  std::string argument(commandLine.substr(0, kCommandLineLimit));
  char* argv[] = {path.data(), argument.data(), nullptr};
  gMachine.backend->Suspend();
  const int code = StartAndWait(path, argv);
  gMachine.backend->Resume();
  // The other program wrote over the terminal: every cell is drawn again.
  Present(true);
  return code;
}

// ---- Backends ---------------------------------------------------------------------------------

void SetBackend(Backend* backend) {
  gMachine.backend = backend ? backend : &gNoBackend;
  // Another backend keeps another clock.
  gMachine.lastPresent.reset();
}

Backend* CurrentBackend() {
  return gMachine.backend;
}

void ResetMachine() {
  Backend* backend = gMachine.backend;
  gMachine = LoadedMachine();
  gMachine.backend = backend;
  SetToday(std::nullopt);
}

}  // namespace platform
