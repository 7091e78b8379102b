// The window kit as the program finds it when it is loaded, and headless runs on it, for the
// tests of the kit and the layers above it.
#pragma once

#include <functional>
#include <string_view>

#include "platform/headless.h"

namespace test_support {

// The machine, the memory arenas and the window kit as at load, in that order.
void FreshKit();
// Starts the window kit as the program does before its first window.
void StartKit();

// Runs `body` headless with `keys` typed, after FreshKit and StartKit. Returns the exit code
// (0 when body returns, -1 when the keys ran out).
int RunOnKit(platform::HeadlessBackend& backend, std::string_view keys,
             const std::function<void()>& body);

}  // namespace test_support
