/*
 * Adds the window kit's reset and startup to the fresh machine, so that a body can draw at once.
 */
#include "test_support/fresh_kit.h"

#include "test_support/fresh_machine.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace test_support {

void FreshKit() {
  FreshMachine();
  tui::ResetKit();
}

void StartKit() {
  tui::ScreenStartup();
}

int RunOnKit(platform::HeadlessBackend& backend, std::string_view keys,
             const std::function<void()>& body) {
  return RunFresh(backend, keys, [&body] {
    // RunFresh has already reset machine and arenas, so only the kit remains.
    tui::ResetKit();
    StartKit();
    body();
  });
}

}  // namespace test_support
