// Headless runs of the results browser and of the whole program.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/short_string.h"
#include "platform/headless.h"
#include "search/library.h"
#include "test_support/books.h"
#include "test_support/temp_dir.h"

namespace test_support {

// Runs the browser from a fresh start with the references and the keys; the viewer command
// is read and written. Returns the run's exit code (-1 when the keys ran out).
int RunBrowser(platform::HeadlessBackend& backend, const std::vector<std::string>& references,
               const std::string& keys, String255& viewer,
               const search::Library& library = search::Library("C:\\QORVEX\\KJV\\"));

// The settings file of the program run in `dir`: <dir>/veradyne.CFG.
std::filesystem::path ConfigPath(const TempDir& dir);
// A settings record whose data path is <dir>/data/ (with a GEN.TXT there), so that Enter in
// the book selection dialog is accepted.
void WriteDataDirAndConfig(const TempDir& dir);
// Runs the real program headless from a fresh start as <dir>/veradyne with `arguments`
// (without the program name), its self-check off. Returns the exit code.
int RunProgram(const TempDir& dir, platform::HeadlessBackend& screen,
               const std::vector<std::string>& arguments = {});

}  // namespace test_support
