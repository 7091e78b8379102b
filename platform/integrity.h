// The integrity self-check: the executable carries a checksum of its code and read-only data
// (its loadable segments that are never written), stamped into it after linking. Any changed
// byte of those shows; stripping symbols or splitting off debug information, which leave the
// loaded bytes alone, does not.
#pragma once

#include <string>

namespace platform {

// Whether the running program's code and read-only data, as loaded, still have the bytes it
// was stamped with. An unstamped program counts as changed.
bool ExecutableIsIntact();
// Tests run unstamped binaries in-process; they turn the check off (it answers true).
void SetIntegrityCheckForTesting(bool enabled);

// DOS code "invalid data": the file carries no stamp to fill.
inline constexpr int kNoStamp = 13;

// Whether the executable file at `hostPath` matches the checksum stamped into it. A file
// without a stamp, unreadable or not an executable of this machine counts as changed.
bool FileIsIntact(const std::string& hostPath);
// Writes the checksum of the executable file at `hostPath` into its stamp; running it twice changes
// nothing. 0 when done, kNoStamp, or the DOS code of a failed open, read or write.
int StampFile(const std::string& hostPath);

}  // namespace platform
