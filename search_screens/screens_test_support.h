// What the tests of the search screens share beside the engine's: a headless run with the
// window kit started.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "search/search_test_support.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace search_screens::testing {

using search::testing::BookDir;
using search::testing::Snapshot;

// Runs `body` on fresh memory and a freshly started kit with `keys` typed; every wait for a key
// adds a snapshot. Returns the exit code (0 when body returns).
inline int RunScreens(platform::HeadlessBackend& screen, const std::string& keys,
                      const std::function<void()>& body, std::vector<Snapshot>* waits = nullptr) {
  return search::testing::RunEngine(
      screen, keys,
      [&body] {
        tui::ResetKit();
        tui::ScreenStartup();
        tui::WindowStartup();
        body();
      },
      waits);
}

}  // namespace search_screens::testing
