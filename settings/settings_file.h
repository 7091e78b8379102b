// Where a user's settings record lives: the configuration file beside the program, for a
// copy in a build tree or a portable folder; for an installed program, or one
// whose directory the user may not write, the same name in the user's configuration directory,
// with the installed default settings read until the user has a file there.
#pragma once

#include <optional>
#include <string>

#include "platform/files.h"
#include "settings/config_record.h"

namespace settings {

// The settings file this user reads and writes in place of `besideName`, the configuration
// file beside the program.
std::string SettingsFileName(const std::string& besideName);
// The record in the user's settings file, opened in `mode`; when that file is not there, does
// not open in `mode` (read-only) or holds no whole record, the installed default settings,
// their data path made absolute. Nothing when neither holds a whole record.
std::optional<ConfigRecord> ReadSettings(const std::string& besideName, platform::OpenMode mode);
// Writes the record to the user's settings file, creating the user's directory for it; the
// DOS error code of the first step that failed, or 0.
int WriteSettings(const std::string& besideName, const ConfigRecord& record);

}  // namespace settings
