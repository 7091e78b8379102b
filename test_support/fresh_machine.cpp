/*
 * Puts the machine and the arenas back to their load state, alone or at the start of a headless
 * run.
 */
#include "test_support/fresh_machine.h"

#include "platform/arena.h"
#include "platform/platform.h"

namespace test_support {

void FreshMachine() {
  platform::ResetMachine();
  platform::ResetArenas();
}

int RunFresh(platform::HeadlessBackend& backend, std::string_view keys,
             const std::function<void()>& body) {
  backend.Type(keys);
  return platform::RunHeadless(backend, [&body] {
    FreshMachine();
    body();
    // A body that returns ends the run with exit code 0.
    return 0;
  });
}

}  // namespace test_support
