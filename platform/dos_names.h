// DOS names on POSIX: a drive letter and backslashes, and each existing component found
// without regard to the case of its letters.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The host path a DOS name stands for (case-insensitive lookup of each existing component).
std::string HostPath(std::string_view dosName);
// The host path with every component as given, looked up nowhere: HostPath's answer when it
// exists.
std::string GivenPath(std::string_view dosName);

}  // namespace platform
