#include "text/translations.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/dos_names.h"
#include "platform/files.h"
#include "platform/places.h"
#include "text/library.h"

namespace text {
namespace {

constexpr std::string_view kSettingsExtension = ".CFG";
constexpr std::string_view kListExtension = ".translations";
// Far beyond any real list; a bigger file is not one.
constexpr std::uint32_t kLargestList = 64 * 1024;
constexpr std::size_t kLongestName = 16;

std::string DirectoryOf(const std::string& fileName) {
  const std::size_t slash = fileName.rfind('/');
  return slash == std::string::npos ? "./" : fileName.substr(0, slash + 1);
}

std::string WithSeparator(std::string path) {
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  return path;
}

bool IsAbsolute(std::string_view path) {
  return !path.empty() &&
         (path[0] == '/' || path[0] == '\\' || (path.size() >= 2 && path[1] == ':'));
}

// The fields of one line between its tabs.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t tab; (tab = line.find('\t')) != std::string_view::npos;) {
    fields.push_back(line.substr(0, tab));
    line.remove_prefix(tab + 1);
  }
  fields.push_back(line);
  return fields;
}

}  // namespace

std::string TranslationsBesideName(const std::string& settingsName) {
  std::string name = settingsName;
  if (name.ends_with(kSettingsExtension)) name.resize(name.size() - kSettingsExtension.size());
  return name.append(kListExtension);
}

std::string TranslationsFileName(const std::string& besideName) {
  return platform::OwnFilePath(besideName, platform::UserConfigDirectory());
}

bool IsShortName(std::string_view name) {
  return !name.empty() && name.size() <= kLongestName &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
         });
}

std::optional<TranslationList> ParseTranslations(std::string_view text,
                                                 const std::string& directory) {
  TranslationList list;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    if (line.find('\0') != std::string_view::npos) return std::nullopt;
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() != 3 || !IsShortName(fields[0]) || fields[1].empty() || fields[2].empty() ||
        FindTranslation(list, fields[0]) != nullptr) {
      return std::nullopt;
    }
    std::string path = WithSeparator(std::string(fields[2]));
    if (!IsAbsolute(path)) path.insert(0, directory);
    list.push_back(Translation{std::string(fields[0]), std::string(fields[1]), path});
  }
  return list;
}

std::string FormatTranslations(const TranslationList& list, const std::string& directory) {
  const std::string home = WithSeparator(directory);
  std::string text;
  for (const Translation& entry : list) {
    std::string path = entry.dataPath;
    if (path.starts_with(home) && path.size() > home.size()) path.erase(0, home.size());
    text.append(entry.name).append("\t").append(entry.title).append("\t").append(path).append("\n");
  }
  return text;
}

std::optional<TranslationList> ReadTranslationsFile(const std::string& fileName) {
  platform::File file;
  if (platform::OpenFile(file, fileName, platform::OpenMode::kRead) != platform::kOk) {
    return std::nullopt;
  }
  std::uint32_t size = 0;
  std::string text;
  std::size_t got = 0;
  bool whole = platform::FileSize(file, size) == platform::kOk && size <= kLargestList;
  if (whole) {
    text.resize(size);
    whole = platform::ReadBytes(file, text.data(), size, got) == platform::kOk && got == size;
  }
  platform::CloseFile(file);
  if (!whole) return std::nullopt;
  return ParseTranslations(text, DirectoryOf(platform::HostPath(fileName)));
}

TranslationList ReadTranslations(const std::string& besideName) {
  const std::string name = TranslationsFileName(besideName);
  if (auto list = ReadTranslationsFile(name)) return *list;
  if (name == besideName) return {};
  const std::string defaults =
      platform::InstalledDataDirectory() + besideName.substr(besideName.rfind('/') + 1);
  return ReadTranslationsFile(defaults).value_or(TranslationList{});
}

std::error_code WriteTranslationsFile(const std::string& fileName, const TranslationList& list) {
  const std::string directory = DirectoryOf(fileName);
  platform::File file;
  if (!platform::MakeDirectories(directory))
    return platform::SystemError(file, platform::kPathNotFound);
  const int opened = platform::OpenFile(file, fileName, platform::OpenMode::kCreate);
  if (opened != platform::kOk) return platform::SystemError(file, opened);
  const std::string text = FormatTranslations(list, FolderKey(directory));
  platform::WriteBytes(file, text.data(), text.size());
  std::error_code why;
  platform::CloseFile(file, &why);
  return why;
}

void PutTranslation(TranslationList& list, const Translation& entry) {
  for (Translation& listed : list) {
    if (listed.name == entry.name) {
      listed = entry;
      return;
    }
  }
  list.push_back(entry);
}

const Translation* FindTranslation(const TranslationList& list, std::string_view name) {
  const auto found = std::find_if(list.begin(), list.end(),
                                  [name](const Translation& entry) { return entry.name == name; });
  return found == list.end() ? nullptr : &*found;
}

const Translation* TranslationAtPath(const TranslationList& list, std::string_view dataPath) {
  if (dataPath.empty()) return nullptr;
  const std::string key = FolderKey(dataPath);
  const auto found = std::find_if(list.begin(), list.end(), [&key](const Translation& entry) {
    return FolderKey(entry.dataPath) == key;
  });
  return found == list.end() ? nullptr : &*found;
}

}  // namespace text
