/*
 * Edits a text in place while showing it in a field of fixed width on the page. A run saves the
 * cursor's state, trims and draws the text, then takes keys one at a time until Enter or Esc, and
 * finally restores the cursor and trims again. Each key either changes the text and the two
 * positions together or only moves the cursor. The main loop sets the screen position again before
 * every key, so the handlers need not all leave the cursor in place.
 */
#include "tui/line_editor.h"

#include <cstring>

#include "base/text.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "tui/screen.h"
#include "tui/strings.h"

namespace tui {
namespace {

using namespace platform::key;

// One run of the editor over its field.
class Editor {
 public:
  Editor(std::uint16_t column, std::uint16_t row, std::uint8_t width, bool upperCase,
         String255& text)
      : column_(column), row_(row), width_(width), upperCase_(upperCase), text_(text) {}

  void Run() {
    Enter();
    bool done = false;
    while (!done) {
      GotoCell(FieldColumn(pos_), row_);
      std::uint8_t code = Read();
      // Only this first byte is upper-cased; scan codes are fetched by a separate read and keep
      // their value.
      if (upperCase_) code = static_cast<std::uint8_t>(base::UpperChar(static_cast<char>(code)));
      if (code == 0) {
        Extended(Read());
      } else {
        done = Ordinary(code);
      }
      if (last_ == kEnter) done = true;
    }
    Leave();
  }

 private:
  std::uint8_t Read() {
    last_ = platform::ReadKey();
    return last_;
  }

  std::uint16_t FieldColumn(int pos) const { return static_cast<std::uint16_t>(column_ + pos - 1); }
  int Length() const { return text_.length; }
  std::uint8_t CursorBottomLine() const { return ActiveDescriptor().CursorBottomLine; }

  void Enter() {
    savedFollow_ = SetCursorFollow(true);
    GetCursorShape(savedShape_);
    // The tall cursor stands for overwriting, the mode each run starts in; Ins switches to a low
    // one of two lines.
    SetCursorLines(1, CursorBottomLine());
    insertMode_ = false;
    pos_ = 1;
    PushCursor(savedPosition_);
    GotoCell(column_, row_);
    base::TrimSpaces(text_, text_);
    // Text beyond the field is dropped for good, so that the end position never passes width_ + 1.
    // A text of 4 characters in a field of 10 is followed by 6 blanks and gets end position 5.
    if (Length() > width_) text_.length = static_cast<std::uint8_t>(width_);
    WriteText(text_.view());
    WriteRepeated(static_cast<std::uint16_t>(width_ - Length()), ' ');
    endPos_ = Length() + 1;
  }

  void Leave() {
    PopCursor(savedPosition_);
    SetCursorShape(savedShape_);
    // Blanks typed at either end are removed from the result only; the field is not drawn again.
    base::TrimSpaces(text_, text_);
    SetCursorFollow(savedFollow_);
  }

  // Writes the text from the field's start, followed by `blanks` spaces.
  void Redraw(int blanks) {
    GotoCell(column_, row_);
    WriteText(text_.view());
    WriteRepeated(static_cast<std::uint16_t>(blanks), ' ');
  }

  // Removes the character at 1-based index i.
  void Erase(int i) {
    // Moves the characters behind i one place down: with "abcd" and i = 2, two bytes move and
    // "acd" is left.
    std::memmove(text_.text + i - 1, text_.text + i, static_cast<std::size_t>(Length() - i));
    --text_.length;
  }

  // True when the key ends the editing.
  bool Ordinary(std::uint8_t code) {
    switch (code) {
      case kEnter:
        return true;
      case kEsc:
        // The field is blanked on the page as well, since the caller gets an empty text.
        GotoCell(column_, row_);
        WriteRepeated(static_cast<std::uint16_t>(width_), ' ');
        text_.length = 0;
        return true;
      case kBackspace:
        if (pos_ > 1) {
          Erase(pos_ - 1);
          // The text is now one shorter, so one blank covers its former last character.
          Redraw(1);
          --endPos_;
          --pos_;
          GotoCell(FieldColumn(pos_), row_);
        }
        return false;
      case kCtrlQ:
        Command(Read());
        return false;
      default:
        Type(code);
        return false;
    }
  }

  // The second key of Ctrl+Q, never upper-cased; 13 ends the editing through the main loop.
  void Command(std::uint8_t key) {
    if (key == kCtrlY || key == 'Y' || key == 'y') {
      // Cuts from the cursor to the end. With 8 characters in a field of 10 and the cursor on 4, 3
      // remain and 7 blanks follow them.
      text_.length = static_cast<std::uint8_t>(pos_ - 1);
      endPos_ = pos_;
      Redraw(width_ - Length());
    } else if (key == 0) {
      // An extended key after Ctrl+Q is dropped whole; its scan code would otherwise be taken as
      // the next typed character.
      Read();
    }
  }

  void Type(std::uint8_t c) {
    // In a full field the cursor can stand one past the last cell, where nothing more is accepted.
    if (pos_ > width_) return;
    if (!insertMode_ && pos_ < endPos_) {
      text_.at1(static_cast<std::size_t>(pos_)) = static_cast<char>(c);
      ++pos_;
    } else if (endPos_ <= width_) {
      // With "abcd" and the cursor on 2, the three characters "bcd" move one place up. The regions
      // overlap, hence memmove.
      const int moved = Length() - pos_ + 1;
      std::memmove(text_.text + pos_, text_.text + pos_ - 1, static_cast<std::size_t>(moved));
      text_.at1(static_cast<std::size_t>(pos_)) = static_cast<char>(c);
      ++text_.length;
      ++endPos_;
      ++pos_;
    }
    if (pos_ < endPos_) {
      Redraw(0);
      GotoCell(FieldColumn(pos_), row_);
    } else {
      // The character went to the end of the text: the write position is still its cell.
      WriteChar(c);
    }
  }

  void Extended(std::uint8_t scan) {
    switch (scan) {
      case kHome:
        pos_ = 1;
        break;
      // By design, a one-line field's quick moves: Up, PgUp 2, 3 cells right; Down, PgDn left.
      case kUp:
        // A jump that would pass the end is not shortened but left out: with the end at 5, Up
        // moves from 3 to 5 and does nothing from 4.
        if (pos_ + 2 <= endPos_) pos_ += 2;
        break;
      case kPgUp:
        if (pos_ + 3 <= endPos_) pos_ += 3;
        break;
      case kLeft:
        if (pos_ > 1) --pos_;
        break;
      case kRight:
        if (pos_ < endPos_) ++pos_;
        break;
      case kEnd:
        pos_ = endPos_;
        break;
      case kDown:
        if (pos_ >= 3) pos_ -= 2;
        break;
      case kPgDn:
        if (pos_ >= 4) pos_ -= 3;
        break;
      case kIns:
        insertMode_ = !insertMode_;
        if (insertMode_) {
          SetCursorLines(static_cast<std::uint8_t>(CursorBottomLine() - 1), CursorBottomLine());
        } else {
          SetCursorLines(1, CursorBottomLine());
        }
        break;
      case kDel:
        // At the end position there is no character under the cursor to delete.
        if (Length() > 0 && pos_ < endPos_) {
          Erase(pos_);
          Redraw(1);
          --endPos_;
          GotoCell(FieldColumn(pos_), row_);
        }
        break;
      default:
        break;
    }
  }

  const std::uint16_t column_;
  const std::uint16_t row_;
  const int width_;
  const bool upperCase_;
  String255& text_;

  // Both positions count from 1. Between keys 1 <= pos_ <= endPos_ <= width_ + 1 holds, and
  // endPos_ is Length() + 1, so every change of the length must change it too.
  int pos_ = 1;
  int endPos_ = 1;
  bool insertMode_ = false;
  bool savedFollow_ = true;
  std::uint16_t savedShape_ = 0;
  CursorStack savedPosition_;
  // The latest byte from any read, also one taken inside a handler, which is how the main loop
  // sees it.
  std::uint8_t last_ = 0;
};

}  // namespace

void EditField(std::uint16_t column, std::uint16_t row, std::uint8_t width, bool upperCase,
               String255& text) {
  Editor(column, row, width, upperCase, text).Run();
}

void EditNewField(std::uint16_t column, std::uint16_t row, std::uint8_t width, bool upperCase,
                  String255& text) {
  text = "";
  EditField(column, row, width, upperCase, text);
}

}  // namespace tui
