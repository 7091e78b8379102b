// One fresh start for every test that runs program code: every subsystem's state as the
// program finds it when it is loaded, and headless runs from there.
#pragma once

#include <functional>
#include <string_view>

#include "platform/headless.h"

namespace test_support {

// The machine (page, clock, cursor, executable path), the memory arenas and the window kit as
// at load, in that order.
void FreshProgram();
// Starts the window kit as the program does before its first window.
void StartKit();

// Runs `body` headless with `keys` typed, after FreshProgram. Returns the exit code (0 when
// body returns, -1 when the keys ran out).
int RunFresh(platform::HeadlessBackend& backend, std::string_view keys,
             const std::function<void()>& body);
// The same with the window kit started, for code that draws.
int RunOnKit(platform::HeadlessBackend& backend, std::string_view keys,
             const std::function<void()>& body);

}  // namespace test_support
