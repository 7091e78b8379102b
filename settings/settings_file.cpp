#include "settings/settings_file.h"

#include "platform/places.h"

namespace settings {
namespace {

std::string BaseName(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

}  // namespace

std::string SettingsFileName(const std::string& besideName) {
  return platform::OwnFilePath(besideName, platform::UserConfigDirectory());
}

std::optional<ConfigRecord> ReadSettings(const std::string& besideName, platform::OpenMode mode) {
  const std::string name = SettingsFileName(besideName);
  if (auto record = ReadConfigRecord(name, mode)) return record;
  // No file of the user's, or one that does not open in mode (read-only) or is not a whole
  // record: the installed defaults, where the program is installed with them.
  auto defaults = ReadConfigRecord(platform::InstalledDataDirectory() + BaseName(besideName),
                                   platform::OpenMode::kRead);
  if (defaults) defaults->DataPath.Assign(platform::InstalledDataPath(defaults->DataPath.str()));
  return defaults;
}

int WriteSettings(const std::string& besideName, const ConfigRecord& record) {
  const std::string name = SettingsFileName(besideName);
  if (name != besideName && !platform::MakeDirectories(name.substr(0, name.rfind('/')))) {
    return platform::kPathNotFound;
  }
  return WriteConfigRecord(name, record);
}

}  // namespace settings
