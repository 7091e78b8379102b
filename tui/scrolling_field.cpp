#include "tui/scrolling_field.h"

#include <algorithm>
#include <cstring>

#include "platform/key_codes.h"
#include "tui/screen.h"
#include "tui/strings.h"

namespace tui {
namespace {

using namespace platform::key;

constexpr std::uint8_t kFirstPrintable = 32;
constexpr std::uint8_t kDeleteCode = 127;

class ScrollingField {
 public:
  ScrollingField(std::uint16_t column, std::uint16_t row, std::uint8_t width, String255& text,
                 std::size_t& cursor)
      : column_(column), row_(row), width_(width), text_(text), cursor_(cursor) {
    cursor_ = std::min<std::size_t>(cursor_, text_.length);
  }

  FieldEnd Run(std::initializer_list<std::uint8_t> stopKeys, Key& stoppedBy) {
    const bool follow = SetCursorFollow(true);
    std::uint16_t shape = 0;
    GetCursorShape(shape);
    for (;;) {
      Draw();
      const Key key = ReadWholeKey();
      if (key.extended && std::find(stopKeys.begin(), stopKeys.end(), key.code) != stopKeys.end()) {
        stoppedBy = key;
        SetCursorShape(shape);
        SetCursorFollow(follow);
        return FieldEnd::kKey;
      }
      if (!key.extended && (key.code == kEnter || key.code == kEsc)) {
        SetCursorShape(shape);
        SetCursorFollow(follow);
        return key.code == kEnter ? FieldEnd::kEnter : FieldEnd::kEsc;
      }
      if (key.extended) {
        Move(key.code);
      } else {
        Edit(key.code);
      }
    }
  }

 private:
  void Draw() {
    // The view keeps the cursor inside it, and no blank cells at its right while text lies
    // left of it.
    if (cursor_ < scroll_) scroll_ = cursor_;
    if (cursor_ >= scroll_ + width_) scroll_ = cursor_ - width_ + 1;
    const std::size_t fullView = text_.length + 1u > width_ ? text_.length + 1u - width_ : 0;
    scroll_ = std::min(scroll_, fullView);
    GotoCell(column_, row_);
    const std::size_t shown = std::min<std::size_t>(width_, text_.length - scroll_);
    WriteText(text_.view().substr(scroll_, shown));
    WriteRepeated(static_cast<std::uint16_t>(width_ - shown), ' ');
    GotoCell(static_cast<std::uint16_t>(column_ + cursor_ - scroll_), row_);
  }

  void Move(std::uint8_t scan) {
    switch (scan) {
      case kLeft:
        if (cursor_ > 0) --cursor_;
        break;
      case kRight:
        if (cursor_ < text_.length) ++cursor_;
        break;
      case kHome:
        cursor_ = 0;
        break;
      case kEnd:
        cursor_ = text_.length;
        break;
      case kIns:
        overwrite_ = !overwrite_;
        break;
      case kDel:
        if (cursor_ < text_.length) Erase(cursor_);
        break;
      default:
        break;
    }
  }

  void Erase(std::size_t at) {
    std::memmove(text_.text + at, text_.text + at + 1, text_.length - at - 1);
    --text_.length;
  }

  void Edit(std::uint8_t code) {
    if (code == kBackspace) {
      if (cursor_ > 0) Erase(--cursor_);
      return;
    }
    if (code == kCtrlY) {
      text_.length = 0;
      cursor_ = 0;
      return;
    }
    if (code < kFirstPrintable || code == kDeleteCode) return;
    if (overwrite_ && cursor_ < text_.length) {
      text_.text[cursor_++] = static_cast<char>(code);
      return;
    }
    if (text_.length == String255::kCapacity) return;
    std::memmove(text_.text + cursor_ + 1, text_.text + cursor_, text_.length - cursor_);
    text_.text[cursor_++] = static_cast<char>(code);
    ++text_.length;
  }

  const std::uint16_t column_;
  const std::uint16_t row_;
  const std::uint8_t width_;
  String255& text_;
  std::size_t& cursor_;
  std::size_t scroll_ = 0;
  bool overwrite_ = false;
};

}  // namespace

FieldEnd EditScrollingField(std::uint16_t column, std::uint16_t row, std::uint8_t width,
                            String255& text, std::size_t& cursor,
                            std::initializer_list<std::uint8_t> stopKeys, Key& stoppedBy) {
  return ScrollingField(column, row, width, text, cursor).Run(stopKeys, stoppedBy);
}

}  // namespace tui
