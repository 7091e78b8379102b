// The version of the index's format, in a header of its own: the build reads it to know
// whether the indexes of its texts must be written again (tools/import/index_current.cmake).
// Raise it with any change to what the index holds or how it lays it out.
#pragma once

#include <cstdint>

namespace text {

inline constexpr std::uint32_t kWordIndexVersion = 3;

}  // namespace text
