// Random keys and resizes at the searcher in a pseudo-terminal, run after run, each ended a
// different way (Esc, a signal, two signals at once); after every end the terminal must be in
// its old modes and off the alternate screen, and the status honest.
//   terminal_stress FOLDER RUNS SEED [STEPS]
// FOLDER holds ./veradyne and its settings; prints one line per failed run and a summary, and
// exits 1 when any run failed. STRESS_KEEP_OUTPUT names a file for the whole output of the
// last failed run.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kEnterAlternate = "\x1B[?1049h";
constexpr std::string_view kLeaveAlternate = "\x1B[?1049l";

// Keys of every kind the screens take: letters of their commands, digits, Enter, Esc (rare:
// it leaves), Backspace, Space, arrows, page keys, F1 and a Ctrl key.
constexpr std::array<std::string_view, 24> kTypedKeys = {
    "a",      "t",    "n",      "i",      " ",       "\r",      "\r",     "2",
    "love",   "\x7F", "\x1B[A", "\x1B[B", "\x1B[5~", "\x1B[6~", "\x1B[H", "\x1B[F",
    "\x1BOP", "s",    "v",      "x",      "\x1B",    "\x1B[C",  "\x1B[D", "\x01",
};

enum class Ending { kKeys, kTerminate, kHangUp, kInterrupt, kTwoSignals, kAlarm };
constexpr std::array<const char*, 6> kEndingNames = {"Esc keys", "SIGTERM",        "SIGHUP",
                                                     "SIGINT",   "SIGTERM+SIGHUP", "SIGALRM"};

// The signal an ending sends (the first, of two); 0 for the keys.
int SignalOf(Ending ending) {
  switch (ending) {
    case Ending::kKeys:
      return 0;
    case Ending::kTerminate:
    case Ending::kTwoSignals:
      return SIGTERM;
    case Ending::kHangUp:
      return SIGHUP;
    case Ending::kInterrupt:
      return SIGINT;
    case Ending::kAlarm:
      return SIGALRM;
  }
  return 0;
}

std::string ModesOf(const termios& modes) {
  return std::to_string(modes.c_iflag) + " " + std::to_string(modes.c_oflag) + " " +
         std::to_string(modes.c_lflag);
}

struct Run {
  int master = -1;
  pid_t child = -1;
  std::string out;

  void Drain(int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            until - std::chrono::steady_clock::now())
                            .count();
      pollfd fd{master, POLLIN, 0};
      if (poll(&fd, 1, left > 0 ? static_cast<int>(left) : 0) <= 0) return;
      char bytes[8192];
      const ssize_t got = read(master, bytes, sizeof bytes);
      if (got <= 0) return;
      out.append(bytes, static_cast<std::size_t>(got));
    }
  }

  void Type(std::string_view bytes) const {
    [[maybe_unused]] const ssize_t written = write(master, bytes.data(), bytes.size());
  }

  void Resize(int columns, int rows) const {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master, TIOCSWINSZ, &size);
  }

  bool Ended(int& status) const { return waitpid(child, &status, WNOHANG) == child; }
};

// One run; empty when the terminal came back, else what was wrong.
std::string OneRun(const std::string& folder, std::mt19937& random, int steps) {
  Run run;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  run.child = forkpty(&run.master, nullptr, nullptr, &size);
  if (run.child < 0) return "forkpty failed";
  if (run.child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(90);
    setenv("TERM", "xterm-256color", 1);
    setenv("PATH", (folder + "/bin:/usr/bin:/bin").c_str(), 1);
    execl("./veradyne", "veradyne", static_cast<char*>(nullptr));
    _exit(91);
  }
  termios before{};
  tcgetattr(run.master, &before);
  int status = 0;
  bool ended = false;
  for (int step = 0; step < steps && !ended; ++step) {
    const auto what = static_cast<unsigned>(random() % 10);
    if (what < 7) {
      run.Type(kTypedKeys[random() % kTypedKeys.size()]);
    } else if (what < 9) {
      // Sometimes below the page, mostly around it.
      run.Resize(70 + static_cast<int>(random() % 30), 20 + static_cast<int>(random() % 12));
    } else {
      run.Resize(80, 25);
    }
    run.Drain(static_cast<int>(random() % 20));
    ended = run.Ended(status);
  }
  const auto ending = static_cast<Ending>(random() % kEndingNames.size());
  if (!ended) {
    switch (ending) {
      case Ending::kKeys:
        run.Resize(80, 25);
        run.Drain(50);
        for (int i = 0; i < 6; ++i) {
          run.Type("\x1B");
          run.Drain(150);
        }
        break;
      case Ending::kTerminate:
      case Ending::kHangUp:
      case Ending::kInterrupt:
      case Ending::kAlarm:
        kill(run.child, SignalOf(ending));
        break;
      case Ending::kTwoSignals:
        kill(run.child, SIGTERM);
        usleep(static_cast<useconds_t>(random() % 3000));
        kill(run.child, SIGHUP);
        break;
    }
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!ended && !(ended = run.Ended(status))) {
    if (std::chrono::steady_clock::now() > until) {
      kill(run.child, SIGKILL);
      waitpid(run.child, &status, 0);
      close(run.master);
      return std::string("did not end after ") + kEndingNames[static_cast<std::size_t>(ending)];
    }
    run.Drain(10);
  }
  run.Drain(100);
  termios after{};
  tcgetattr(run.master, &after);
  close(run.master);
  std::string wrong;
  if (ModesOf(after) != ModesOf(before)) wrong += " modes left changed;";
  const std::size_t entered = run.out.rfind(kEnterAlternate);
  if (entered != std::string::npos && run.out.find(kLeaveAlternate, entered) == std::string::npos) {
    wrong += " left on the alternate screen;";
  }
  const bool exited = WIFEXITED(status);
  const int code = exited ? WEXITSTATUS(status) : -1;
  // A signal that comes when the terminal is back and the program is ending already (by a
  // key, or by the first of two signals) ends the program itself.
  const bool endedBySent = ending != Ending::kKeys && WIFSIGNALED(status) &&
                           (WTERMSIG(status) == SignalOf(ending) ||
                            (ending == Ending::kTwoSignals && WTERMSIG(status) == SIGHUP));
  if (!endedBySent && (!exited || (code != 0 && code < 128))) {
    wrong += " status " + std::to_string(status) + ";";
  }
  if (wrong.empty()) return {};
  if (const char* keep = std::getenv("STRESS_KEEP_OUTPUT")) {
    if (FILE* file = std::fopen(keep, "wb")) {
      std::fwrite(run.out.data(), 1, run.out.size(), file);
      std::fclose(file);
    }
  }
  const std::size_t tail = run.out.size() > 400 ? run.out.size() - 400 : 0;
  std::string shown;
  for (const char ch : run.out.substr(tail)) {
    shown += (ch == '\x1B') ? std::string("\\e") : std::string(1, ch);
  }
  return "after " + std::string(kEndingNames[static_cast<std::size_t>(ending)]) + ":" + wrong +
         " output ends: " + shown;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: terminal_stress FOLDER RUNS SEED [STEPS]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const int runs = std::atoi(argv[2]);
  const unsigned seed = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
  const int steps = argc > 4 ? std::atoi(argv[4]) : 60;
  signal(SIGPIPE, SIG_IGN);
  int failed = 0;
  for (int i = 0; i < runs; ++i) {
    // Each run has its own seed, so a failed one can be run again alone.
    std::mt19937 random(seed + static_cast<unsigned>(i));
    const std::string wrong = OneRun(folder, random, steps);
    if (!wrong.empty()) {
      ++failed;
      std::printf("run %d (seed %u): %s\n", i, seed + static_cast<unsigned>(i), wrong.c_str());
      std::fflush(stdout);
    }
  }
  std::printf("terminal stress: %d passed, %d failed\n", runs - failed, failed);
  return failed == 0 ? 0 : 1;
}
