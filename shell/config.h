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

// The configuration file's name: the executable's path with ".CFG" in place of its extension,
// or appended when it has none; nothing for a path shorter than 5 characters.
std::optional<std::string> ConfigFileName();
std::optional<std::string> ConfigFileNameFor(const std::string& executablePath);
// The settings file this user reads and writes: the configuration file's name, where it is
// kept beside the program, or the same name in the user's configuration directory.
std::optional<std::string> SettingsFileName();
// The record in the settings file, or the defaults when there is none of the right size that
// opens for reading and writing. A user who has no settings file of their own yet gets the
// installed default settings, when the program is installed with them.
ConfigRecord LoadConfig();
// Writes the record to the settings file, creating the user's directory for it; silent.
void SaveConfig(const ConfigRecord& config);
// The remembered criterion goes into the record when there is one; an empty one keeps what
// the record holds.
void KeepCriterion(ConfigRecord& config, const String255& remembered);

}  // namespace shell
