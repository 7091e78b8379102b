/*
 * Edits a long string in a few cells by a loop that draws the view, reads one key and applies it.
 * Stop keys are tested first, then other extended keys go to movement and deletion, and ordinary
 * codes to typing, erasing or ending. The text and the caller's place are changed directly through
 * references, so edits remain whichever key ends the loop. The scroll offset alone belongs to the
 * call and is worked out again from the cursor on each draw.
 */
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
                 FieldPlace& place)
      : column_(column), row_(row), width_(width), text_(text), place_(place) {
    // A place kept from a longer text may point past this one: cursor 9 in "abc" becomes 3, the
    // cell behind the text.
    place_.cursor = std::min<std::size_t>(place_.cursor, text_.length);
  }

  FieldEnd Run(std::initializer_list<std::uint8_t> stopKeys, Key& stoppedBy) {
    // Draw shows the cursor merely by setting the write position, which needs following on; the
    // caller's setting returns at the end.
    const bool follow = SetCursorFollow(true);
    std::uint16_t shape = 0;
    GetCursorShape(shape);
    ShowMode();
    FieldEnd end = FieldEnd::kKey;
    for (bool done = false; !done;) {
      Draw();
      const Key key = ReadWholeKey();
      // Tested before Move, so a stop key loses any editing meaning it has. Ordinary keys never
      // match, even with an equal code.
      if (key.extended && std::find(stopKeys.begin(), stopKeys.end(), key.code) != stopKeys.end()) {
        stoppedBy = key;
        end = FieldEnd::kKey;
        done = true;
      } else if (key.extended) {
        Move(key.code);
      } else {
        done = Ordinary(key.code, end);
      }
    }
    SetCursorShape(shape);
    SetCursorFollow(follow);
    return end;
  }

 private:
  std::size_t& cursor() { return place_.cursor; }

  void Draw() {
    // The view keeps the cursor inside it, and no blank cells at its right while text lies
    // left of it.
    if (cursor() < scroll_) scroll_ = cursor();
    // Puts the cursor in the last cell: width 4 and cursor 10 give offset 10 - 4 + 1 = 7.
    if (cursor() >= scroll_ + width_) scroll_ = cursor() - width_ + 1;
    // The extra one is the cell behind the text, where the cursor may stand. The comparison keeps
    // the unsigned subtraction from wrapping when the text is short.
    const std::size_t fullView = text_.length + 1u > width_ ? text_.length + 1u - width_ : 0;
    scroll_ = std::min(scroll_, fullView);
    GotoCell(column_, row_);
    const std::size_t shown = std::min<std::size_t>(width_, text_.length - scroll_);
    WriteText(text_.view().substr(scroll_, shown));
    // Blanks the rest of the field, or characters of a text that has since become shorter would
    // remain.
    WriteRepeated(static_cast<std::uint16_t>(width_ - shown), ' ');
    // The writes moved the position to the end of the field, so it is set back to the cursor's
    // cell.
    GotoCell(static_cast<std::uint16_t>(column_ + cursor() - scroll_), row_);
  }

  // A block cursor while overwriting, its two lowest lines while inserting.
  void ShowMode() {
    const std::uint8_t bottom = ActiveDescriptor().CursorBottomLine;
    SetCursorLines(place_.insertMode ? static_cast<std::uint8_t>(bottom - 1) : 1, bottom);
  }

  // A move that would leave the text (or the cell just behind it) is not made at all.
  void MoveRight(std::size_t by) {
    if (cursor() + by <= text_.length) cursor() += by;
  }
  void MoveLeft(std::size_t by) {
    // The test also keeps the unsigned index from wrapping below zero.
    if (cursor() >= by) cursor() -= by;
  }

  void Move(std::uint8_t scan) {
    switch (scan) {
      case kLeft:
        MoveLeft(1);
        break;
      case kRight:
        MoveRight(1);
        break;
      case kUp:
        MoveRight(2);
        break;
      case kPgUp:
        MoveRight(3);
        break;
      case kDown:
        MoveLeft(2);
        break;
      case kPgDn:
        MoveLeft(3);
        break;
      case kHome:
        cursor() = 0;
        break;
      case kEnd:
        cursor() = text_.length;
        break;
      case kIns:
        place_.insertMode = !place_.insertMode;
        ShowMode();
        break;
      case kDel:
        if (cursor() < text_.length) Erase(cursor());
        break;
      default:
        break;
    }
  }

  // Closes the gap over one character. Pre: at < length, or the byte count would underflow. The
  // cursor is left to the caller.
  void Erase(std::size_t at) {
    std::memmove(text_.text + at, text_.text + at + 1, text_.length - at - 1);
    --text_.length;
  }

  // True when the key ends the editing, with `end` saying how.
  bool Ordinary(std::uint8_t code, FieldEnd& end) {
    switch (code) {
      case kEnter:
        end = FieldEnd::kEnter;
        return true;
      case kEsc:
        end = FieldEnd::kEsc;
        return true;
      case kBackspace:
        // The cursor steps back first, so the character erased is the one that stood before it.
        if (cursor() > 0) Erase(--cursor());
        return false;
      case kCtrlQ:
        return Command(ReadWholeKey(), end);
      default:
        Type(code);
        return false;
    }
  }

  // The second key of Ctrl+Q: Y, y or Ctrl+Y cuts the text at the cursor, Enter ends the
  // editing, any other key is passed over.
  bool Command(Key key, FieldEnd& end) {
    // An extended second key is swallowed here, even one of the stop keys.
    if (key.extended) return false;
    if (key.code == kCtrlY || key.code == 'Y' || key.code == 'y') {
      // Cuts by shortening the length alone; the bytes behind it stay but no longer count.
      text_.length = static_cast<std::uint8_t>(cursor());
    } else if (key.code == kEnter) {
      end = FieldEnd::kEnter;
      return true;
    }
    return false;
  }

  void Type(std::uint8_t code) {
    if (code < kFirstPrintable || code == kDeleteCode) return;
    // Overwriting needs a character under the cursor; behind the text both modes append through
    // the code below.
    if (!place_.insertMode && cursor() < text_.length) {
      text_.text[cursor()++] = static_cast<char>(code);
      return;
    }
    // Only growth is refused, so a full text can still be overwritten.
    if (text_.length == String255::kCapacity) return;
    // Opens a gap of one: "z" inserted at 1 in "abc" first moves "bc" up, giving "azbc". At the
    // end of the text nothing moves.
    std::memmove(text_.text + cursor() + 1, text_.text + cursor(), text_.length - cursor());
    text_.text[cursor()++] = static_cast<char>(code);
    ++text_.length;
  }

  const std::uint16_t column_;
  const std::uint16_t row_;
  const std::uint8_t width_;
  String255& text_;
  FieldPlace& place_;
  std::size_t scroll_ = 0;
};

}  // namespace

FieldEnd EditScrollingField(std::uint16_t column, std::uint16_t row, std::uint8_t width,
                            String255& text, FieldPlace& place,
                            std::initializer_list<std::uint8_t> stopKeys, Key& stoppedBy) {
  return ScrollingField(column, row, width, text, place).Run(stopKeys, stoppedBy);
}

}  // namespace tui
