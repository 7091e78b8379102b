/*
 * Runs a program against a simulated screen and keyboard so that a test can script its input and
 * inspect its output. Key scripts are parsed into bytes and queued; the program's reads drain that
 * queue, while presented pages, sounds and pauses are stored in the backend for the accessors.
 * Time is virtual and moves only when the program pauses. A run ends by an exception that unwinds
 * out of the program to RunHeadless, which turns it into an exit code. Keys can be queued before
 * the run or from the onWait hook during it.
 */
#include "platform/headless.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/ascii.h"

namespace platform {
namespace {

struct NamedKey {
  std::string_view name;
  std::uint8_t code;
  bool extended;  // sent as 0, then the scan code
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", 13, false}, {"Esc", 27, false}, {"BkSp", 8, false},  {"Tab", 9, false},
    {"Space", 32, false}, {"Lt", '<', false}, {"Home", 71, true},  {"Up", 72, true},
    {"PgUp", 73, true},   {"Left", 75, true}, {"Right", 77, true}, {"End", 79, true},
    {"Down", 80, true},   {"PgDn", 81, true}, {"Ins", 82, true},   {"Del", 83, true},
    {"F1", 59, true},     {"F2", 60, true},   {"F3", 61, true},    {"F4", 62, true},
    {"F5", 63, true},     {"F6", 64, true},   {"F7", 65, true},    {"F8", 66, true},
    {"F9", 67, true},     {"F10", 68, true},
};

// The key bytes of one <name>, or false when the name means nothing.
bool KeyOfName(std::string_view name, std::vector<std::uint8_t>& keys) {
  for (const NamedKey& key : kNamedKeys) {
    if (!SameIgnoringCase(name, key.name)) continue;
    // An extended key takes two reads: <Up> queues 0 and then 72.
    if (key.extended) keys.push_back(0);
    keys.push_back(key.code);
    return true;
  }
  if (name.size() == 2 && name[0] == '^' && UpperChar(name[1]) >= 'A' &&
      UpperChar(name[1]) <= 'Z') {
    // Letters map to 1..26 in either case, so <^C> and <^c> both give 3.
    keys.push_back(static_cast<std::uint8_t>(UpperChar(name[1]) - 'A' + 1));
    return true;
  }
  // One to three digits may follow the '#', which keeps the value at 999 or less before the range
  // check: <#27> gives 27, <#256> is refused.
  if (name.size() >= 2 && name.size() <= 4 && name[0] == '#') {
    unsigned value = 0;
    for (const char digit : name.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(digit))) return false;
      value = value * 10 + static_cast<unsigned>(digit - '0');
    }
    if (value > 255) return false;
    keys.push_back(static_cast<std::uint8_t>(value));
    return true;
  }
  return false;
}

// Ends a headless run; only RunHeadless catches it.
struct RunEnded {
  int code = 0;
};

// A program can also end with -1 itself, so ranOut_ is what tells the two apart.
constexpr int kRanOutOfKeysCode = -1;

}  // namespace

std::vector<std::uint8_t> ParseKeyScript(std::string_view script, std::string* error) {
  std::vector<std::uint8_t> keys;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '<') {
      keys.push_back(static_cast<std::uint8_t>(script[i]));
      continue;
    }
    // The name runs to the next '>', so a second '<' before it becomes part of the name and makes
    // it unknown. A '>' outside a name is an ordinary character.
    const std::size_t close = script.find('>', i + 1);
    if (close == std::string_view::npos) {
      if (error)
        *error =
            "unclosed '<' at offset " + std::to_string(i) + " of \"" + std::string(script) + "\"";
      return {};
    }
    const std::string_view name = script.substr(i + 1, close - i - 1);
    if (!KeyOfName(name, keys)) {
      if (error)
        *error = "unknown key <" + std::string(name) + "> in \"" + std::string(script) + "\"";
      return {};
    }
    // The loop's increment then steps past the '>'. For "<Up>a", i goes from 0 to 3 and on to 4,
    // giving 0, 72, 97.
    i = close;
  }
  // Type takes an empty message as success, so a reused string must not keep an old one.
  if (error) error->clear();
  return keys;
}

HeadlessBackend::HeadlessBackend() {
  // The low byte is the character and the high byte the attribute: blanks (0x20) with attribute 7.
  std::fill_n(page_, kCells, std::uint16_t{0x0720});
}

void HeadlessBackend::Type(std::string_view script) {
  std::string error;
  const std::vector<std::uint8_t> keys = ParseKeyScript(script, &error);
  // A mistyped script is a broken test; it must not run on with keys missing.
  if (!error.empty()) throw std::invalid_argument(error);
  // Queued only after the whole script has parsed, so a bad script adds no keys at all.
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

std::string HeadlessBackend::Row(int row) const {
  std::string text(kColumns, ' ');
  for (int column = 1; column <= kColumns; ++column) {
    // A row off the page reads as 0 throughout and so comes back as all blanks.
    const std::uint8_t ch = CharAt(column, row);
    text[static_cast<std::size_t>(column - 1)] = ch == 0 ? ' ' : static_cast<char>(ch);
  }
  return text;
}

std::uint8_t HeadlessBackend::CharAt(int column, int row) const {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return 0;
  return static_cast<std::uint8_t>(page_[(row - 1) * kColumns + column - 1] & 0xFF);
}

std::uint8_t HeadlessBackend::AttrAt(int column, int row) const {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return 0;
  return static_cast<std::uint8_t>(page_[(row - 1) * kColumns + column - 1] >> 8);
}

bool HeadlessBackend::Shows(int column, int row, std::string_view text) const {
  // Without the row check, blank text would match a row off the page, and a column below 1 would
  // wrap in the unsigned sum that follows.
  if (column < 1 || row < 1 || row > kRows) return false;
  if (static_cast<std::size_t>(column - 1) + text.size() > static_cast<std::size_t>(kColumns)) {
    return false;
  }
  return Row(row).compare(static_cast<std::size_t>(column - 1), text.size(), text) == 0;
}

void HeadlessBackend::Present(const std::uint16_t* page, int cursorColumn, int cursorRow,
                              std::uint16_t cursorShape, bool) {
  std::copy_n(page, kCells, page_);
  cursorColumn_ = cursorColumn;
  cursorRow_ = cursorRow;
  cursorShape_ = cursorShape;
}

std::uint8_t HeadlessBackend::ReadKey() {
  // The hook runs before the queue is tested, so it can supply the key that keeps the run going.
  if (onWait) onWait(*this);
  if (keys_.empty()) {
    ranOut_ = true;
    throw RunEnded{kRanOutOfKeysCode};
  }
  const std::uint8_t key = keys_.front();
  keys_.pop_front();
  return key;
}

void HeadlessBackend::Tone(unsigned hertz) {
  events_.push_back({Event::Kind::kTone, now_, hertz});
}

void HeadlessBackend::NoTone() {
  events_.push_back({Event::Kind::kNoTone, now_, 0});
}

void HeadlessBackend::Pause(unsigned milliseconds) {
  // The event carries the time the pause began; a tone after a first pause of 100 is stamped 100.
  events_.push_back({Event::Kind::kPause, now_, milliseconds});
  now_ += milliseconds;
}

void HeadlessBackend::Suspend() {
  events_.push_back({Event::Kind::kRun, now_, 0});
}

void HeadlessBackend::Resume() {}

void HeadlessBackend::Shutdown(const std::vector<std::string>& lines) {
  // Replaces the lines of an earlier call instead of adding to them.
  printed_ = lines;
}

void HeadlessBackend::Terminate(int code) {
  throw RunEnded{code};
}

int RunHeadless(HeadlessBackend& backend, const std::function<int()>& program) {
  ResetMachine();
  // Only this flag is cleared here; unread keys, the clock and recorded events stay in the backend
  // for a further run.
  backend.ranOut_ = false;
  SetBackend(&backend);
  // The backend is uninstalled however the run ends, also when a test's assertion throws.
  struct Uninstall {
    // Runs after the final Refresh, which therefore still has this backend installed.
    ~Uninstall() { SetBackend(nullptr); }
  } uninstall;
  int code = 0;
  try {
    // A program that returns ends as the entry point ends it.
    Exit(program());
  } catch (const RunEnded& end) {
    code = end.code;
  }
  // The page as the run left it, also after an end that shows nothing more.
  Refresh();
  return code;
}

}  // namespace platform
