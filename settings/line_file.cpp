/*
 * Names, reads and replaces the small text files kept beside the settings, one record to a line.
 * Reading loads the file whole and offers its lines to the caller's take, which answers with an
 * empty string to keep a line or with the problem that rules it out. A bad line costs that line
 * alone.
 */
#include "settings/line_file.h"

#include <cstdint>

#include "platform/files.h"
#include "platform/places.h"

namespace settings {
namespace {

constexpr std::string_view kSettingsExtension = ".CFG";
// Larger than any file of these records grows to: a larger one is not read.
constexpr std::uint32_t kLargestFile = 8 * 1024 * 1024;

std::string NameOf(const std::string& fileName) {
  // Without a slash rfind gives npos, and adding 1 wraps it to 0, so the whole name is returned.
  return fileName.substr(fileName.rfind('/') + 1);
}

}  // namespace

std::string BesideSettings(const std::string& settingsName, std::string_view extension) {
  std::string name = settingsName;
  // With ".history", "veradyne.CFG" becomes "veradyne.history"; a name that does not end in
  // exactly ".CFG" just gets the extension added.
  if (name.ends_with(kSettingsExtension)) name.resize(name.size() - kSettingsExtension.size());
  return name.append(extension);
}

std::string OwnFileName(const std::string& besideName) {
  return platform::OwnFilePath(besideName, platform::UserConfigDirectory());
}

ReadLines ReadLineFile(const std::string& fileName,
                       const std::function<std::string(std::string_view line)>& take) {
  ReadLines read;
  platform::File file;
  const int opened = platform::OpenFile(file, fileName, platform::OpenMode::kRead);
  // A file that does not exist yet is no problem: the result is simply empty.
  if (opened == platform::kFileNotFound || opened == platform::kPathNotFound) return read;
  const std::string name = NameOf(fileName);
  if (opened != platform::kOk) {
    read.problems.push_back(name + ": " + platform::OpenFailureReason(fileName, opened));
    return read;
  }
  std::uint32_t size = 0;
  std::string text;
  std::size_t got = 0;
  // The size is checked before the buffer is allocated, so an oversized file costs no memory.
  bool whole = platform::FileSize(file, size) == platform::kOk && size <= kLargestFile;
  if (whole) {
    text.resize(size);
    whole = platform::ReadBytes(file, text.data(), size, got) == platform::kOk && got == size;
  }
  platform::CloseFile(file);
  if (!whole) {
    read.problems.push_back(name + ": cannot be read whole");
    return read;
  }
  std::string_view rest = text;
  for (int number = 1; !rest.empty(); ++number) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // A last line without a newline is still taken; a final newline leaves rest empty and adds no
    // line.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines are skipped but still counted, so the number reported matches the one an editor
    // shows.
    if (line.empty()) continue;
    const std::string problem = take(line);
    if (problem.empty()) {
      read.lines.emplace_back(line);
    } else {
      std::string message = name;
      message.append(": line ").append(std::to_string(number)).append(": ").append(problem);
      read.problems.push_back(message.append("; passed over"));
    }
  }
  return read;
}

int ReplaceLineFile(const std::string& fileName, const std::vector<std::string>& lines) {
  const std::size_t slash = fileName.rfind('/');
  if (slash != std::string::npos && !platform::MakeDirectories(fileName.substr(0, slash))) {
    return platform::kPathNotFound;
  }
  platform::File file;
  const int opened = platform::OpenFile(file, fileName, platform::OpenMode::kCreate);
  if (opened != platform::kOk) return opened;
  std::string text;
  for (const std::string& line : lines) text.append(line).append("\n");
  // A failed write still closes the file, and its code takes precedence over the close's.
  const int written = platform::WriteBytes(file, text.data(), text.size());
  const int closed = platform::CloseFile(file);
  return written != platform::kOk ? written : closed;
}

}  // namespace settings
