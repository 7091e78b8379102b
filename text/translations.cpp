/*
 * Reads and writes the list of translations, a text file with one line for each: a short name, a
 * title and a data path between tabs. Parsing passes over a bad line with a reason and goes on, so
 * one mistake does not lose the rest. Data paths under the list's folder are stored relative to it
 * and completed again on reading. A reader tries the user's own file and falls back to the
 * installed one only when the first is not there. In memory the short name is the key for adding
 * and finding.
 */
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
  // Only '/' is looked for. A bare name gives "./", so the result always ends with a slash and can
  // be put straight before a relative path.
  const std::size_t slash = fileName.rfind('/');
  return slash == std::string::npos ? "./" : fileName.substr(0, slash + 1);
}

std::string WithSeparator(std::string path) {
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  return path;
}

bool IsAbsolute(std::string_view path) {
  // A colon in second place marks a drive, so "C:" at the start counts as absolute even without a
  // slash after it.
  return !path.empty() &&
         (path[0] == '/' || path[0] == '\\' || (path.size() >= 2 && path[1] == ':'));
}

// The fields of one line between its tabs.
std::vector<std::string_view> Fields(std::string_view line) {
  // Empty fields are kept: "kjv", two tabs and a path give three fields with the middle one empty,
  // which the parser can then report as a missing title.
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
  // The match is on upper case: "a.CFG" gives "a.translations", but "a.cfg" gives
  // "a.cfg.translations".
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

bool HoldsControlCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    // In UTF-8 the control characters U+0080 to U+009F are 0xC2 and a byte from 0x80 to 0x9F. The
    // pair is tested because those second bytes also occur inside ordinary letters.
    const bool c1 = b == 0xC2 && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (b < 0x20 || b == 0x7F || c1) return true;
  }
  return false;
}

ParsedTranslations ParseTranslations(std::string_view text, const std::string& directory) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Left in, the mark would become part of the first name and that line would be refused.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  ParsedTranslations parsed;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank lines are skipped, so the number in a fault is the one an editor shows.
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    const std::vector<std::string_view> fields = Fields(line);
    std::string why;
    // The count comes first, as the tests after it index three fields. The first reason that holds
    // is the one reported.
    if (fields.size() != 3) {
      why = "not three fields between tabs (a name, a title and a data path)";
    } else if (std::any_of(fields.begin(), fields.end(), HoldsControlCharacter)) {
      why = "a control character";
    } else if (!IsShortName(fields[0])) {
      why = "the name is not 1 to 16 of a-z, 0-9, '-' and '_'";
    } else if (fields[1].empty()) {
      why = "no title";
    } else if (fields[2].empty()) {
      why = "no data path";
    } else if (FindTranslation(parsed.list, fields[0]) != nullptr) {
      // The first good line with a name wins. A line refused earlier is not in the list, so its
      // name is still free.
      why = "the name " + std::string(fields[0]) + " is listed above";
    }
    if (!why.empty()) {
      parsed.faults.push_back({number, why});
      continue;
    }
    std::string path = WithSeparator(std::string(fields[2]));
    // directory must end with a separator, as nothing is put between: "/home/x/" and "kjv" give
    // "/home/x/kjv/".
    if (!IsAbsolute(path)) path.insert(0, directory);
    parsed.list.push_back(Translation{std::string(fields[0]), std::string(fields[1]), path});
  }
  return parsed;
}

std::string FormatTranslations(const TranslationList& list, const std::string& directory) {
  // With its separator, "/home/x/" is not taken for the start of "/home/xy/kjv/".
  const std::string home = WithSeparator(directory);
  std::string text;
  for (const Translation& entry : list) {
    std::string path = entry.dataPath;
    // Only a rest that reads as relative: "/home/x//" must not become "/".
    if (path.starts_with(home) && path.size() > home.size() &&
        !IsAbsolute(path.substr(home.size()))) {
      // A path equal to home stays whole, since an empty field would be refused on reading as no
      // data path.
      path.erase(0, home.size());
    }
    text.append(entry.name).append("\t").append(entry.title).append("\t").append(path).append("\n");
  }
  return text;
}

TranslationsRead ReadTranslationsFile(const std::string& fileName) {
  TranslationsRead read;
  platform::File file;
  const int opened = platform::OpenFile(file, fileName, platform::OpenMode::kRead);
  if (opened != platform::kOk) {
    // Only a missing file or folder counts as not found. A file that is there but cannot be opened
    // is found and has a fault, so ReadTranslations reports it and does not show the installed
    // list in its place.
    read.found = opened != platform::kFileNotFound && opened != platform::kPathNotFound;
    if (read.found) {
      read.faults.push_back(fileName + ": " + platform::OpenFailureReason(fileName, opened));
    }
    return read;
  }
  read.found = true;
  std::uint32_t size = 0;
  std::string text;
  std::size_t got = 0;
  bool whole = platform::FileSize(file, size) == platform::kOk;
  // Checked before the text is given its size, so an oversized file is never loaded. Exactly 64
  // KiB is still read.
  if (whole && size > kLargestList) {
    read.faults.push_back(fileName + ": over " + std::to_string(kLargestList / 1024) +
                          " KiB, more than a list of translations holds; not read");
    platform::CloseFile(file);
    return read;
  }
  if (whole) {
    text.resize(size);
    // A read that ends early counts as a failure, or a cut list would pass for a complete one.
    whole = platform::ReadBytes(file, text.data(), size, got) == platform::kOk && got == size;
  }
  platform::CloseFile(file);
  if (!whole) {
    read.faults.push_back(fileName + ": cannot be read");
    return read;
  }
  ParsedTranslations parsed = ParseTranslations(text, DirectoryOf(platform::HostPath(fileName)));
  read.list = std::move(parsed.list);
  for (const ListLineFault& fault : parsed.faults) {
    read.faults.push_back(fileName + " line " + std::to_string(fault.line) + ": " + fault.why +
                          "; passed over");
  }
  // False when a line was passed over: writing this list back would lose that line.
  read.whole = parsed.faults.empty();
  return read;
}

TranslationList ReadTranslations(const std::string& besideName, std::vector<std::string>* faults) {
  const std::string name = TranslationsFileName(besideName);
  TranslationsRead read = ReadTranslationsFile(name);
  // When both names are the same there is no separate file of the user's, and the installed list
  // is not tried.
  if (!read.found && name != besideName) {
    const std::string defaults =
        platform::InstalledDataDirectory() + besideName.substr(besideName.rfind('/') + 1);
    read = ReadTranslationsFile(defaults);
  }
  // Added to what the caller already has there, not put in its place.
  if (faults != nullptr) faults->insert(faults->end(), read.faults.begin(), read.faults.end());
  // A member of a local is copied by a plain return, so the move is spelled out.
  return std::move(read.list);
}

std::error_code WriteTranslationsFile(const std::string& fileName, const TranslationList& list) {
  const std::string directory = DirectoryOf(fileName);
  platform::File file;
  // The folder has to be there before the file can be created in it.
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
      // Replaced where it stands, so the order of the list does not change; a new name goes to the
      // end.
      listed = entry;
      return;
    }
  }
  list.push_back(entry);
}

const Translation* FindTranslation(const TranslationList& list, std::string_view name) {
  const auto found = std::find_if(list.begin(), list.end(),
                                  [name](const Translation& entry) { return entry.name == name; });
  // The pointer is into the list, so adding to the list may leave it dangling.
  return found == list.end() ? nullptr : &*found;
}

const Translation* TranslationAtPath(const TranslationList& list, std::string_view dataPath) {
  // An empty path names no translation and is answered before any folders are compared.
  if (dataPath.empty()) return nullptr;
  const auto found = std::find_if(list.begin(), list.end(), [dataPath](const Translation& entry) {
    return SameFolder(entry.dataPath, dataPath);
  });
  return found == list.end() ? nullptr : &*found;
}

}  // namespace text
