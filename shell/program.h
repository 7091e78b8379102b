// The program's spine: start-up, the main loop and shut-down.
#pragma once

namespace shell {

inline constexpr const char* kTitleLine = "Veradyne Bible Text Searcher (King James Version)";
inline constexpr const char* kVersionLine =
    "Version 1.00  Free software from the veradyne developers";
inline constexpr const char* kModifiedLine =
    "veradyne: the program file has been modified; reinstall it.";

// Runs the whole program and gives its exit code (abrupt ends go through platform::Exit).
int VeradyneMain();

// From now on an allocation that finds no memory ends the program as the window kit does when
// it has none: terminal restored, "Out of memory.", exit code 1. A reserve set aside now is
// given back first, so that the way out has room.
void EndOnMemoryExhaustion();

}  // namespace shell
