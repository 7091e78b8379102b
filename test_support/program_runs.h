// The whole program for the tests: its fresh start and headless runs of it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "test_support/temp_dir.h"

namespace test_support {

// Every subsystem's state as the program finds it when it is loaded: the machine, the memory
// arenas and the window kit (the layers above the kit keep none between runs).
void FreshProgram();

// The settings file of the program run in `dir`: <dir>/veradyne.CFG.
std::filesystem::path ConfigPath(const TempDir& dir);
// A settings record whose data path is <dir>/data/ (with a GEN.TXT there), so that Enter in
// the book selection dialog is accepted.
void WriteDataDirAndConfig(const TempDir& dir);
// A Genesis of three verses whose first and third hold "love" (the third over two lines), for a
// search through the whole program.
inline constexpr const char* kLoveInGenesis =
    "Genesis\r\n"
    "\x1FGEN 1:1  In the beginning God created love.\r\n"
    "\x1FGEN 1:2  And the earth was without form.\r\n"
    "\x1FGEN 1:3  And LOVE was there\r\n"
    "and light.\r\n";
// Runs the real program headless from a fresh start as <dir>/veradyne with `arguments`
// (without the program name), its self-check off. Returns the exit code.
int RunProgram(const TempDir& dir, platform::HeadlessBackend& screen,
               const std::vector<std::string>& arguments = {});

}  // namespace test_support
