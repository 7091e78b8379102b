#include "shell/config.h"

#include "platform/platform.h"
#include "settings/settings_file.h"

namespace shell {
namespace {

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

ConfigRecord LoadConfig() {
  const auto name = ConfigFileName();
  // Opened for reading and writing: a read-only file is passed over.
  const auto loaded =
      name ? settings::ReadSettings(*name, platform::OpenMode::kReadWrite) : std::nullopt;
  return loaded ? *loaded : settings::RecordWithDataPath(kDefaultDataPath);
}

void SaveConfig(const ConfigRecord& config) {
  const auto name = ConfigFileName();
  if (name) settings::WriteSettings(*name, config);
}

void KeepCriterion(ConfigRecord& config, const String255& remembered) {
  if (!remembered.empty()) config.LastCriterion.Assign(remembered);
}

}  // namespace shell
