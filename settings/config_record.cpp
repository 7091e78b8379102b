/*
 * Builds settings records and moves them to and from disk as one raw block; a file is accepted by
 * its size, and its contents are not examined.
 */
#include "settings/config_record.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace settings {

ConfigRecord RecordWithDataPath(std::string_view dataPath) {
  // Zeroed first, so the bytes behind a short path reach the file as zeros.
  ConfigRecord record{};
  record.DataPath.Assign(dataPath);
  return record;
}

ConfigRecord FirstStartRecord(std::string_view dataPath) {
  ConfigRecord record = RecordWithDataPath(dataPath);
  record.ViewerCommand.Assign(kFirstStartViewer);
  std::fill(std::begin(record.Selection.flag), std::end(record.Selection.flag), 1);
  return record;
}

std::optional<ConfigRecord> ReadConfigRecord(std::string_view fileName, platform::OpenMode mode) {
  platform::File file;
  if (platform::OpenFile(file, fileName, mode) != platform::kOk) return std::nullopt;
  std::uint32_t size = 0;
  ConfigRecord record;
  std::size_t got = 0;
  // The chain stops at the first failure, so nothing is read unless the size is exactly 834; got
  // catches a short read.
  const bool whole = platform::FileSize(file, size) == platform::kOk && size == sizeof record &&
                     platform::ReadBytes(file, &record, sizeof record, got) == platform::kOk &&
                     got == sizeof record;
  platform::CloseFile(file);
  if (!whole) return std::nullopt;
  return record;
}

int WriteConfigRecord(std::string_view fileName, const ConfigRecord& record, std::error_code* why) {
  platform::File file;
  const int opened = platform::OpenFile(file, fileName, platform::OpenMode::kCreate);
  if (opened != platform::kOk) {
    if (why != nullptr) *why = platform::SystemError(file, opened);
    return opened;
  }
  // The file is closed even after a failed write, and the write's code is then returned before the
  // close's.
  const int written = platform::WriteBytes(file, &record, sizeof record);
  const int closed = platform::CloseFile(file, why);
  return written != platform::kOk ? written : closed;
}

}  // namespace settings
