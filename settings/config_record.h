// The settings record kept between runs of the searcher: 834 bytes, written as it stands in
// memory. The searcher reads and writes it, veradyne-find reads its data path, veradyne-import
// writes the first one.
#pragma once

#include <optional>
#include <string_view>
#include <system_error>

#include "base/short_string.h"
#include "platform/files.h"
#include "text/book_table.h"

namespace settings {

struct ConfigRecord {
  String255 DataPath;
  String255 ViewerCommand;
  String255 LastCriterion;
  text::BookSelection Selection;
};
static_assert(sizeof(ConfigRecord) == 834);

inline constexpr const char* kDefaultDataPath = "C:\\QORVEX\\KJV\\";

// A record of zeros but for the data path.
ConfigRecord RecordWithDataPath(std::string_view dataPath);
// The record a new user starts with: the data path, every book marked and less as the viewer,
// opened at the verse, so the first Enter searches and the first V shows the verse.
ConfigRecord FirstStartRecord(std::string_view dataPath);
inline constexpr const char* kFirstStartViewer = "LESS +%L";

// The whole record in the file opened in mode; nothing when the file does not open that way
// or does not hold exactly one record.
std::optional<ConfigRecord> ReadConfigRecord(std::string_view fileName, platform::OpenMode mode);
// Creates the file, or empties it, and writes the record; the DOS error code of the first step
// that failed, or 0. `why`, when given, gets the system's error of that step.
int WriteConfigRecord(std::string_view fileName, const ConfigRecord& record,
                      std::error_code* why = nullptr);

}  // namespace settings
