/*
 * Resets machine, arenas and window kit together and runs test bodies headless from that state.
 * RunOnKit goes through RunFresh, so the kit is started only after the reset.
 */
#include "test_support/fresh_program.h"

#include "platform/arena.h"
#include "platform/platform.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace test_support {

void FreshProgram() {
  platform::ResetMachine();
  platform::ResetArenas();
  tui::ResetKit();
}

void StartKit() {
  tui::ScreenStartup();
}

int RunFresh(platform::HeadlessBackend& backend, std::string_view keys,
             const std::function<void()>& body) {
  backend.Type(keys);
  return platform::RunHeadless(backend, [&body] {
    // Reset inside the run, so that nothing an earlier test left reaches the body.
    FreshProgram();
    body();
    return 0;
  });
}

int RunOnKit(platform::HeadlessBackend& backend, std::string_view keys,
             const std::function<void()>& body) {
  return RunFresh(backend, keys, [&body] {
    StartKit();
    body();
  });
}

}  // namespace test_support
