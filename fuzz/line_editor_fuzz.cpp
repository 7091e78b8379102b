// The line editor: a field width, a flags byte, the starting text up to a 0 byte, then the key
// bytes (extended keys as 0 and a scan code). The edit must end with the text trimmed and no
// longer than the field, and nothing outside the field's row may change.
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tui/line_editor.h"
#include "tui/screen.h"
#include "tui/window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const auto width = static_cast<std::uint8_t>(1 + input.Byte() % 60);
  const std::uint8_t flags = input.Byte();
  const std::string start(input.Until('\0'));
  std::string script;
  for (const char c : input.Rest())
    script += "<#" + std::to_string(static_cast<unsigned char>(c)) + ">";
  script += "<Enter><Enter>";  // the second for a 0 that takes the first as its scan code

  platform::HeadlessBackend backend;
  backend.Type(script);
  std::string result;
  std::uint16_t before[platform::kCells];
  platform::RunHeadless(backend, [&] {
    tui::ResetKit();
    tui::ScreenStartup();
    tui::SetOutputRect(10, 5, 70, 17);
    tui::SetColors(tui::Role::Panel);
    std::copy_n(platform::TextPage(), platform::kCells, before);
    String255 text(start);
    if (flags & 2) {
      tui::EditNewField(3, 4, width, flags & 1, text);
    } else {
      tui::EditField(3, 4, width, flags & 1, text);
    }
    result = text.str();
    return 0;
  });
  if (backend.ranOutOfKeys()) return 0;  // a Ctrl+Q waiting for its second key
  const auto detail = [&] {
    return fuzz::Quoted(start) + " width " + std::to_string(width) + " keys " + script;
  };
  fuzz::Require(result.size() <= width, "the text is longer than its field", detail);
  fuzz::Require(result.empty() || (result.front() != ' ' && result.back() != ' '),
                "the text is not trimmed", detail);
  const std::uint16_t* page = platform::TextPage();
  for (int cell = 0; cell < platform::kCells; ++cell) {
    if (cell / platform::kColumns == 7) continue;  // screen row 8, the field's
    fuzz::Require(page[cell] == before[cell], "a cell outside the field changed", detail);
  }
  return 0;
}
