// The integrity self-check: the executable carries a checksum of its own bytes, stamped into
// it after linking, and any changed byte of the file shows.
#pragma once

#include <string>

namespace platform {

// Whether the running executable's file still has the bytes it was stamped with. An unstamped
// or unreadable file counts as changed.
bool ExecutableIsIntact();
// Tests run unstamped binaries in-process; they turn the check off (it answers true).
void SetIntegrityCheckForTesting(bool enabled);

// DOS code "invalid data": the file carries no stamp to fill.
inline constexpr int kNoStamp = 13;

// Whether the file at `hostPath` matches the checksum stamped into it.
bool FileIsIntact(const std::string& hostPath);
// Writes the checksum of the file at `hostPath` into its stamp; running it twice changes
// nothing. 0 when done, kNoStamp, or the DOS code of a failed open, read or write.
int StampFile(const std::string& hostPath);

}  // namespace platform
