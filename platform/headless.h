// The headless backend: the page in memory, keys from a script, tones and pauses on a virtual
// clock. Tests run the real program on it and read the page as text and attributes.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace platform {

// Key script notation: plain characters are typed as they stand; <Name> is one special key:
// <Enter> <Esc> <BkSp> <Tab> <Space> <Home> <Up> <PgUp> <Left> <Right> <End> <Down> <PgDn>
// <Ins> <Del> <F1>..<F10>, <^A>..<^Z> for Ctrl+letter, <#n> for the raw byte n, <Lt> for '<'.
// Names match without regard to case. Returns the key bytes (extended keys as 0 and the scan
// code); an unknown name or an unclosed < is an error that `error` reports, with no keys.
std::vector<std::uint8_t> ParseKeyScript(std::string_view script, std::string* error = nullptr);

class HeadlessBackend : public Backend {
 public:
  struct Event {
    enum class Kind { kTone, kNoTone, kPause, kRun } kind;  // kRun: another program was run
    std::uint64_t at;                                       // virtual milliseconds when it happened
    unsigned value;                                         // hertz or milliseconds
  };

  HeadlessBackend();
  // Appends keys in the script notation; a script in error throws std::invalid_argument.
  void Type(std::string_view script);

  // Called every time the program reads a key byte, before it is taken; it may Type more.
  std::function<void(HeadlessBackend&)> onWait;

  // The page as last presented; character 0 shows as a blank.
  std::string Row(int row) const;  // the 80 characters of screen row 1..25
  std::uint8_t CharAt(int column, int row) const;
  std::uint8_t AttrAt(int column, int row) const;
  // `text` of row `row` from `column` on, as the screen shows it; false past the row's end.
  bool Shows(int column, int row, std::string_view text) const;
  int cursorColumn() const { return cursorColumn_; }
  int cursorRow() const { return cursorRow_; }
  std::uint16_t cursorShape() const { return cursorShape_; }

  const std::vector<Event>& events() const { return events_; }
  // The texts offered to the clipboard, in order.
  const std::vector<std::string>& clipboard() const { return clipboard_; }
  // Lines printed on the normal screen at the end.
  const std::vector<std::string>& printedLines() const { return printed_; }
  bool ranOutOfKeys() const { return ranOut_; }
  std::size_t keysLeft() const { return keys_.size(); }

  void Present(const std::uint16_t* page, int cursorColumn, int cursorRow,
               std::uint16_t cursorShape, bool force) override;
  std::uint8_t ReadKey() override;
  void Tone(unsigned hertz) override;
  void NoTone() override;
  void Pause(unsigned milliseconds) override;
  std::uint64_t NowMilliseconds() override { return now_; }
  void CopyToClipboard(std::string_view utf8) override { clipboard_.emplace_back(utf8); }
  void Suspend() override;
  void Resume() override;
  void Shutdown(const std::vector<std::string>& lines) override;
  [[noreturn]] void Terminate(int code) override;

 private:
  std::deque<std::uint8_t> keys_;
  std::uint16_t page_[kCells] = {};
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  std::uint16_t cursorShape_ = 0;
  std::uint64_t now_ = 0;
  std::vector<Event> events_;
  std::vector<std::string> clipboard_;
  std::vector<std::string> printed_;
  bool ranOut_ = false;

  friend int RunHeadless(HeadlessBackend& backend, const std::function<int()>& program);
};

// Runs `program` (the real main logic) on `backend` from a freshly reset machine and returns
// its exit code, whether it returned (then it ends through Exit, as the entry point does) or
// ended through Exit. Running out of scripted keys ends the run (ranOutOfKeys() then tells)
// with exit code -1. The page is presented once more at the end, so a test sees it as left.
int RunHeadless(HeadlessBackend& backend, const std::function<int()>& program);

}  // namespace platform
