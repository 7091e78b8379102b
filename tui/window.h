// Framed, shadowed, titled windows over saved backgrounds, and the kit's out-of-memory handler.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/short_string.h"

namespace tui {

struct Window {
  std::uint8_t AdapterIndex = 0;
  std::uint8_t FrameStyle = 0;
  std::uint8_t ShadowStyle = 0;
  std::uint8_t ShadowWidth = 0;
  std::uint8_t ShadowDepth = 0;
  std::uint8_t TextColor = 0;
  std::uint8_t TextBackground = 0;
  std::uint8_t ShadowColor = 0;
  std::uint8_t ShadowBackground = 0;
  std::uint8_t TitleColor = 0;
  std::uint8_t TitleBackground = 0;
  std::uint16_t SaveSize = 0;
  std::uint16_t X1 = 0;
  std::uint16_t Y1 = 0;
  std::uint16_t X2 = 0;
  std::uint16_t Y2 = 0;
  String255 Title;
  std::uint8_t* Saved = nullptr;  // in the run-time heap
};

// Back to the state at program load for the whole kit: screen driver, cursor stack, hooks.
void ResetKit();
void WindowStartup();
void OpenWindow(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
                std::uint8_t textColor, std::uint8_t textBackground, std::uint8_t shadowColor,
                std::uint8_t shadowBackground, std::uint8_t frameStyle, std::uint8_t shadowStyle,
                Window& w);
void SetWindowTitle(std::string_view text, std::uint8_t justification, std::uint8_t color,
                    std::uint8_t background, Window& w);
void ActivateWindow(const Window& w);
void DeactivateWindow(const Window& w);
void HideWindow(Window& w);
void ShowWindow(Window& w);
void CloseWindow(Window& w);
void DrawFrame(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
               std::uint8_t style);
void DrawShadow(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
                std::uint8_t style);
void DrawTitle(Window& w);
// Ends the program as a window without room for its saved background does: the screen
// blanked, "Out of memory." on the console, exit code 1.
[[noreturn]] void EndOutOfMemory();

}  // namespace tui
