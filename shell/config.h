// The settings kept between runs: one 834-byte record in a file beside the program, or, for an
// installed program or one the user may not write beside, in the user's configuration
// directory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/short_string.h"
#include "search/book_table.h"

namespace shell {

struct ConfigRecord {
  String255 DataPath;
  String255 ViewerCommand;
  String255 LastCriterion;
  search::BookSelection Selection;
};
static_assert(sizeof(ConfigRecord) == 834);

inline constexpr const char* kDefaultDataPath = "C:\\QORVEX\\KJV\\";

// The program's one settings record.
ConfigRecord& Config();

// The configuration file's name: the executable's path with ".CFG" in place of its extension,
// or appended when it has none; nothing for a path shorter than 5 characters.
std::optional<std::string> ConfigFileName();
std::optional<std::string> ConfigFileNameFor(const std::string& executablePath);
// The settings file this user reads and writes: the configuration file's name, where it is
// kept beside the program, or the same name in the user's configuration directory.
std::optional<std::string> SettingsFileName();
// Fills Config from the settings file; when that lies in the user's directory and is not
// there yet, from the installed default settings; else with the defaults; may set the engine's
// LastCriterion.
void LoadConfig();
// Writes Config (with the engine's LastCriterion when it has one) to the file; silent.
void SaveConfig();

}  // namespace shell
