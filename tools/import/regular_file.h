// Reading a whole file that must be a regular one, without ever waiting in the open: a FIFO, a
// device or a directory given in its place is refused with the reason.
#pragma once

#include <string>

namespace importer {

enum class ReadResult { kRead, kMissing, kNotRegular, kUnreadable };

// Reads the file at `path` into `bytes`. Other than kRead, `why` says what stood in the way:
// "missing", "not a regular file (a FIFO)", "cannot be read: Permission denied".
ReadResult ReadRegularFile(const std::string& path, std::string& bytes, std::string& why);

}  // namespace importer
