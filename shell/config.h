// The settings kept between runs: the record in a file named after the program, kept beside
// it or in the user's configuration directory (settings/settings_file.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/short_string.h"
#include "settings/config_record.h"

namespace shell {

using settings::ConfigRecord;
using settings::kDefaultDataPath;

// The configuration file's name: the executable's path with ".CFG" in place of its extension,
// or appended when it has none; nothing for a path shorter than 5 characters.
std::optional<std::string> ConfigFileName();
std::optional<std::string> ConfigFileNameFor(const std::string& executablePath);
// The record in the user's settings file, or the defaults when there is none of the right size
// that opens for reading and writing (or, for a user who has no file yet, installed defaults).
ConfigRecord LoadConfig();
// Writes the record to the user's settings file; silent.
void SaveConfig(const ConfigRecord& config);
// The remembered criterion goes into the record when there is one; an empty one keeps what
// the record holds.
void KeepCriterion(ConfigRecord& config, const String255& remembered);

}  // namespace shell
