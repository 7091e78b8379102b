// The frame the passage windows share (the text window, the side-by-side window, the lexicon
// window): over the help panel beside the list, to the screen's right edge; their lines in
// columns 3 to 49 of rows 3 to 19 below the title row, arrows in the bottom frame when more
// lies above or below.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "search/found_list.h"
#include "tui/window.h"

namespace results::passage {

inline constexpr std::uint16_t kX1 = 28;
inline constexpr std::uint16_t kY1 = 3;
inline constexpr std::uint16_t kX2 = 78;
inline constexpr std::uint16_t kY2 = 22;
inline constexpr tui::WindowStyle kStyle = {tui::Role::PassageText, tui::Role::ResultsShadow};
// Window-relative.
inline constexpr std::uint16_t kTextColumn = 3;
inline constexpr std::uint16_t kFirstTextRow = 3;
inline constexpr int kTextWidth = kX2 - kX1 - 3;
inline constexpr int kTextRows = kY2 - kY1 - 2;

// The first line shown when the last one is on the last row; 0 when all fit.
int LastScroll(int lineCount);
// The first line shown after Up, Down, PgUp, PgDn, Home or End (another key leaves it), kept
// between 0 and LastScroll.
int Scrolled(int scroll, std::uint8_t scan, int lineCount);
// Draws the window's text rows from line `scroll` on, each by drawLine(index) from its text
// column (the row is blanked first), then the arrows. Pre: the window is active.
void DrawLines(int scroll, int lineCount, const std::function<void(int index)>& drawLine);

// A window of the frame that only shows lines (the lexicon's, the notes'): titled, no cursor,
// its `lineCount` lines drawn by drawLine(index) and scrolled by the arrows and pages until Esc
// or `closeLetter` (in capitals). The page beneath comes back as it was. False when the window
// found no memory for its saved background.
bool ShowScrollingLines(std::string_view title, char closeLetter, int lineCount,
                        const std::function<void(int index)>& drawLine);

// Titles the window with the reference of the list's entry `current` (from 0).
void TitleWithReference(search::FoundList head, std::int32_t current, tui::Window& window);

}  // namespace results::passage
