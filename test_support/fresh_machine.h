// The machine as the program finds it when it is loaded, and headless runs from there, for the
// tests of every layer.
#pragma once

#include <functional>
#include <string_view>

#include "platform/headless.h"

namespace test_support {

// The machine (page, clock, cursor, executable path) and the memory arenas as at load.
void FreshMachine();

// Runs `body` headless with `keys` typed, after FreshMachine. Returns the exit code (0 when
// body returns, -1 when the keys ran out).
int RunFresh(platform::HeadlessBackend& backend, std::string_view keys,
             const std::function<void()>& body);

}  // namespace test_support
