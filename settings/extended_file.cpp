/*
 * Keeps the extended criterion in a text file: one function derives the name, another picks the
 * user's place for it, and the other two read and write the lines. Reading starts from an empty
 * memory and fills in only what it finds, so a missing file or line leaves the defaults.
 */
#include "settings/extended_file.h"

#include <string_view>

#include "platform/files.h"
#include "platform/places.h"
#include "platform/text_lines.h"

namespace settings {
namespace {

constexpr std::string_view kSettingsExtension = ".CFG";
constexpr std::string_view kExtendedExtension = ".extended";
constexpr std::string_view kExactCaseLine = "exact case";

}  // namespace

std::string ExtendedBesideName(const std::string& settingsName) {
  std::string name = settingsName;
  // The match is exact: veradyne.CFG becomes veradyne.extended, while a name ending in .cfg keeps
  // that and gains the new ending.
  if (name.ends_with(kSettingsExtension)) name.resize(name.size() - kSettingsExtension.size());
  return name.append(kExtendedExtension);
}

std::string ExtendedFileName(const std::string& besideName) {
  return platform::OwnFilePath(besideName, platform::UserConfigDirectory());
}

ExtendedMemory ReadExtendedFile(const std::string& fileName) {
  ExtendedMemory memory;
  platform::File file;
  if (platform::OpenFile(file, fileName, platform::OpenMode::kRead) != platform::kOk) {
    return memory;
  }
  char line[255];
  std::uint8_t length = 0;
  if (!platform::AtEndOfText(file) && platform::ReadTextLine(file, line, length) == platform::kOk) {
    // Taken over before the second read reuses the buffer.
    memory.criterion.Assign(std::string_view(line, length));
    if (!platform::AtEndOfText(file) &&
        platform::ReadTextLine(file, line, length) == platform::kOk) {
      // Any other second line counts as false.
      memory.exactCase = std::string_view(line, length) == kExactCaseLine;
    }
  }
  platform::CloseFile(file);
  return memory;
}

int WriteExtendedFile(const std::string& fileName, const ExtendedMemory& memory) {
  const std::size_t slash = fileName.rfind('/');
  // A name without a slash has no directory to make.
  if (slash != std::string::npos && !platform::MakeDirectories(fileName.substr(0, slash))) {
    return platform::kPathNotFound;
  }
  platform::File file;
  const int opened = platform::OpenFile(file, fileName, platform::OpenMode::kCreate);
  if (opened != platform::kOk) return opened;
  int written = platform::WriteTextLine(file, memory.criterion.view());
  // The second line is tried only if the first was written, so the first error is kept.
  if (written == platform::kOk && memory.exactCase) {
    written = platform::WriteTextLine(file, kExactCaseLine);
  }
  const int closed = platform::CloseFile(file);
  return written != platform::kOk ? written : closed;
}

}  // namespace settings
