#include "shell/config.h"

#include "platform/files.h"
#include "platform/places.h"
#include "platform/platform.h"

namespace shell {
namespace {

void SetDefaults(ConfigRecord& config) {
  config = ConfigRecord{};
  config.DataPath.Assign(kDefaultDataPath);
}

bool HasDosExtension(const std::string& path) {
  const std::size_t n = path.size();
  if (n < 4 || path[n - 4] != '.') return false;
  for (std::size_t i = n - 3; i < n; ++i) {
    if (path[i] == '/' || path[i] == '\\' || path[i] == '.') return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> ConfigFileNameFor(const std::string& executablePath) {
  std::string path = executablePath.substr(0, 255);
  if (path.size() < 5) return std::nullopt;
  // An executable without a DOS extension keeps its whole name: "veradyne" gives
  // "veradyne.CFG", where cutting four characters would give "vera.CFG".
  if (HasDosExtension(path)) path.resize(path.size() - 4);
  return path + ".CFG";
}

std::optional<std::string> ConfigFileName() {
  return ConfigFileNameFor(platform::ExecutablePath());
}

std::optional<std::string> SettingsFileName() {
  const auto beside = ConfigFileName();
  if (!beside) return std::nullopt;
  return platform::OwnFilePath(*beside, platform::UserConfigDirectory());
}

namespace {

// Reads a whole 834-byte record from `name`; false, with `record` untouched, for a file that
// does not open in `mode` or has another size.
bool ReadRecord(const std::string& name, platform::OpenMode mode, ConfigRecord& record) {
  platform::File file;
  if (platform::OpenFile(file, name, mode) != platform::kOk) return false;
  std::uint32_t size = 0;
  ConfigRecord loaded;
  std::size_t got = 0;
  const bool whole = platform::FileSize(file, size) == platform::kOk && size == sizeof loaded &&
                     platform::ReadBytes(file, &loaded, sizeof loaded, got) == platform::kOk &&
                     got == sizeof loaded;
  platform::CloseFile(file);
  if (whole) record = loaded;
  return whole;
}

// The installed program's default settings, for a user who has none yet: their data path
// names the installed text.
void ReadInstalledDefaults(const std::string& settingsName, ConfigRecord& config) {
  const std::string name = settingsName.substr(settingsName.rfind('/') + 1);
  ConfigRecord defaults;
  if (!ReadRecord(platform::InstalledDataDirectory() + name, platform::OpenMode::kRead, defaults)) {
    return;
  }
  config = defaults;
  config.DataPath.Assign(platform::InstalledDataPath(defaults.DataPath.str()));
}

}  // namespace

ConfigRecord LoadConfig() {
  ConfigRecord config;
  SetDefaults(config);
  const auto name = SettingsFileName();
  if (!name) return config;
  if (!ReadRecord(*name, platform::OpenMode::kReadWrite, config) && *name != ConfigFileName() &&
      !platform::NameExists(*name)) {
    ReadInstalledDefaults(*name, config);
  }
  return config;
}

void SaveConfig(const ConfigRecord& config) {
  const auto name = SettingsFileName();
  if (!name) return;
  if (*name != ConfigFileName() && !platform::MakeDirectories(name->substr(0, name->rfind('/')))) {
    return;
  }
  platform::File file;
  if (platform::OpenFile(file, *name, platform::OpenMode::kCreate) != platform::kOk) return;
  platform::WriteBytes(file, &config, sizeof config);
  platform::CloseFile(file);
}

void KeepCriterion(ConfigRecord& config, const String255& remembered) {
  if (!remembered.empty()) config.LastCriterion.Assign(remembered);
}

}  // namespace shell
