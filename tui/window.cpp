/*
 * Draws framed, shadowed windows on the text page and puts back what they covered. Opening saves
 * the cells under the window and its shadow into a heap buffer and then draws over them; closing
 * copies them back and releases the buffer. Hiding and showing exchange that buffer for one
 * holding the other picture, so the Saved field holds the background while a window is visible and
 * the window itself while it is hidden. A null Saved means there is nothing to restore.
 */
#include "tui/window.h"

#include "platform/arena.h"
#include "platform/platform.h"
#include "tui/screen.h"
#include "tui/strings.h"

namespace tui {
namespace {

constexpr std::uint8_t kSpace = ' ';
constexpr std::uint8_t kUpperHalfBlock = 223;

struct FrameChars {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// Indexed by frame style: double lines, single lines, then spaces, which blank the border cells.
constexpr FrameChars kFrames[3] = {
    {201, 187, 200, 188, 205, 186},
    {218, 191, 192, 217, 196, 179},
    {32, 32, 32, 32, 32, 32},
};

// A save buffer of SaveSize bytes from the run-time heap; nullptr when the heap has no room.
std::uint8_t* NewBuffer(const Window& w) {
  platform::Arena& heap = platform::RuntimeHeap();
  const std::uint32_t unit = heap.unit();
  if (w.SaveSize > heap.LargestFreeUnits() * unit) return nullptr;
  // Rounds up to whole units: were the unit 16 bytes, 100 bytes would take (100 + 15) / 16 = 7.
  const std::uint32_t handle = heap.Allocate((w.SaveSize + unit - 1) / unit);
  if (handle == 0) return nullptr;
  return static_cast<std::uint8_t*>(heap.Address(handle));
}

// Clears the caller's pointer too, since null is how the other functions recognise a window
// without a buffer. Pre: buffer came from NewBuffer.
void ReleaseBuffer(std::uint8_t*& buffer) {
  platform::Arena& heap = platform::RuntimeHeap();
  heap.Release(heap.HandleOf(buffer));
  buffer = nullptr;
}

}  // namespace

void ResetKit() {
  ResetScreen();
  ResetStrings();
}

bool OpenWindow(const Rect& rect, const WindowStyle& style, Window& w) {
  const auto frame = static_cast<std::uint8_t>(style.frame);
  const auto shadow = static_cast<std::uint8_t>(style.shadowStyle);
  const auto [x1, y1, x2, y2] = rect;
  w.Title = "";
  w.AdapterIndex = Screen().ActiveAdapter;
  // These extents must match the cells DrawShadow touches, or the saved rectangle would miss part
  // of the shadow.
  if (shadow <= 2) {
    w.ShadowWidth = 2;
    w.ShadowDepth = 1;
  } else if (shadow == 3) {
    w.ShadowWidth = 1;
    w.ShadowDepth = 1;
  } else {
    w.ShadowWidth = 0;
    w.ShadowDepth = 0;
  }
  w.Frame = frame;
  w.Shadow = shadow;
  w.TextColor = style.text.pair.fg;
  w.TextBackground = style.text.pair.bg;
  w.ShadowColor = style.shadow.pair.fg;
  w.ShadowBackground = style.shadow.pair.bg;
  w.X1 = x1;
  w.Y1 = y1;
  w.X2 = x2;
  w.Y2 = y2;
  // Every buffer of the window has room for the widest shadow, whatever its style.
  w.SaveSize = static_cast<std::uint16_t>(SaveImageSize(x1, y1, x2 + 2, y2 + 1));
  w.Saved = NewBuffer(w);
  // Nothing has been drawn yet, so a failed opening leaves the screen as it was.
  if (w.Saved == nullptr) return false;

  // Must come before any drawing, and takes in the shadow as well as the window.
  SaveRect(x1, y1, x2 + w.ShadowWidth, y2 + w.ShadowDepth, w.Saved);

  SetColors(w.TextColor, w.TextBackground);
  DrawFrame(x1, y1, x2, y2, frame);
  FillRect(x1 + 1, y1 + 1, x2 - 1, y2 - 1, kSpace);
  SetColors(w.ShadowColor, w.ShadowBackground);
  DrawShadow(x1, y1, x2, y2, shadow);
  return true;
}

void SetWindowTitle(std::string_view text, std::uint8_t justification, std::uint8_t color,
                    std::uint8_t background, Window& w) {
  w.TitleColor = color;
  w.TitleBackground = background;
  if (text.empty()) {
    w.Title = "";
  } else {
    // The width is that between the side borders: X1 = 10 and X2 = 30 give 19. PadText never
    // shortens, so the text must fit within it.
    PadText(text, w.Title, static_cast<std::uint8_t>(w.X2 - w.X1 - 1), justification);
  }
  DrawTitle(w);
}

void SetWindowTitle(std::string_view text, Role role, Window& w) {
  const ColourPair colours = ColoursOf(role);
  SetWindowTitle(text, JustifyCentre, colours.fg, colours.bg, w);
}

// The window's coordinates count as screen coordinates here, but the drawing calls take them
// relative to the output rectangle. The two agree while that rectangle starts at (1, 1), so
// deactivate before drawing the title.
void ActivateWindow(const Window& w) {
  SetOutputRect(w.X1, w.Y1, w.X2, w.Y2);
}

void DeactivateWindow(const Window& w) {
  const ScreenDescriptor& d = Screen().descriptors[w.AdapterIndex == 1 ? 0 : 1];
  SetOutputRect(1, 1, d.Columns, d.Rows);
}

// Swaps the visible window for its background. Nothing records which picture Saved holds, so calls
// must alternate with ShowWindow.
bool HideWindow(Window& w) {
  if (w.Saved == nullptr) return true;
  // The second buffer is obtained first, so a full heap leaves both the screen and Saved
  // unchanged.
  std::uint8_t* image = NewBuffer(w);
  if (image == nullptr) return false;
  // The shadow is left out of the image, because ShowWindow draws it afresh.
  SaveRect(w.X1, w.Y1, w.X2, w.Y2, image);
  RestoreRect(w.X1, w.Y1, w.Saved);
  ReleaseBuffer(w.Saved);
  w.Saved = image;
  return true;
}

bool ShowWindow(Window& w) {
  if (w.Saved == nullptr) return true;
  std::uint8_t* beneath = NewBuffer(w);
  if (beneath == nullptr) return false;
  // The screen may have changed while the window was hidden, so the background is saved again,
  // shadow area included.
  SaveRect(w.X1, w.Y1, w.X2 + w.ShadowWidth, w.Y2 + w.ShadowDepth, beneath);
  RestoreRect(w.X1, w.Y1, w.Saved);
  ReleaseBuffer(w.Saved);
  SetColors(w.ShadowColor, w.ShadowBackground);
  DrawShadow(w.X1, w.Y1, w.X2, w.Y2, w.Shadow);
  w.Saved = beneath;
  return true;
}

void CloseWindow(Window& w) {
  // A window that is not open has nothing to put back.
  if (w.Saved == nullptr) return;
  // Expects a visible window, when Saved holds the background. The image carries its own size, so
  // the shadow area returns with it.
  RestoreRect(w.X1, w.Y1, w.Saved);
  ReleaseBuffer(w.Saved);
}

void DrawFrame(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
               std::uint8_t style) {
  // Read once, so that the push and the pop always pair up. The hardware cursor returns to its
  // place, but the write position stays where drawing left it.
  const bool follow = Screen().CursorFollow;
  if (follow) PushCursorGlobal();
  if (style < 3) {
    const FrameChars& f = kFrames[style];
    // Pre: x1 < x2, or the unsigned count would wrap.
    const auto inner = static_cast<std::uint16_t>(x2 - x1 - 1);
    GotoCell(x1, y1);
    WriteChar(f.topLeft);
    GotoCell(x2, y1);
    WriteChar(f.topRight);
    GotoCell(x1, y2);
    WriteChar(f.bottomLeft);
    GotoCell(x2, y2);
    WriteChar(f.bottomRight);
    GotoCell(x1 + 1, y1);
    WriteRepeated(inner, f.horizontal);
    GotoCell(x1 + 1, y2);
    WriteRepeated(inner, f.horizontal);
    for (int row = y1 + 1; row < y2; ++row) {
      GotoCell(x1, static_cast<std::uint16_t>(row));
      WriteChar(f.vertical);
      GotoCell(x2, static_cast<std::uint16_t>(row));
      WriteChar(f.vertical);
    }
  }
  if (follow) PopCursorGlobal();
}

void DrawShadow(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
                std::uint8_t style) {
  if (style <= 2) {
    const auto shade = static_cast<std::uint8_t>(176 + style);
    // For a window from (10, 5) to (20, 9) this fills row 10 from column 12 to 21, and the next
    // line columns 21 and 22 from row 6 to 10. The offset start makes the shadow look cast down
    // and to the right.
    FillRect(x1 + 2, y2 + 1, x2 + 1, y2 + 1, shade);
    FillRect(x2 + 1, y1 + 1, x2 + 2, y2 + 1, shade);
  } else if (style == 3) {
    const std::uint8_t attr = Screen().CurrentAttr;
    // Keeps just the background bits, as the spaces show no foreground; the full attribute is set
    // back afterwards.
    SetAttribute(attr & 0xF0);
    FillRect(x2 + 1, y1 + 1, x2 + 1, y2, kSpace);
    SetAttribute(attr);
    // The half block takes the shadow background as its colour over the old background.
    std::uint16_t* page = platform::TextPage();
    // Each cell needs its own attribute, so the page is written directly and the bounds are tested
    // here.
    for (int column = x1 + 1; column <= x2 + 1; ++column) {
      const std::int32_t cell = CellAddress(static_cast<std::uint16_t>(column), y2 + 1);
      if (cell < 0 || cell >= platform::kCells) continue;
      const auto old = static_cast<std::uint8_t>(page[cell] >> 8);
      // With shadow attribute 0x70 over an old 0x1E this gives 0x17: the upper half takes colour
      // 7, the lower keeps background 1.
      const auto composed = static_cast<std::uint8_t>((old & 0xF0) | (attr >> 4));
      page[cell] = static_cast<std::uint16_t>(kUpperHalfBlock | composed << 8);
    }
  }
}

void DrawTitle(Window& w) {
  if (w.Title.empty()) {
    SetColors(w.TextColor, w.TextBackground);
    // The title occupies the first row inside the frame, not the border; with no title that row is
    // blanked in the text colours.
    GotoCell(w.X1 + 1, w.Y1 + 1);
    WriteRepeated(static_cast<std::uint16_t>(w.X2 - w.X1 - 1), kSpace);
  } else {
    SetColors(w.TitleColor, w.TitleBackground);
    GotoCell(w.X1 + 1, w.Y1 + 1);
    WriteText(w.Title.view());
  }
}

}  // namespace tui
