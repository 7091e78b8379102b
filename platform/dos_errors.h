// The DOS error codes with which the file layer and program runs answer instead of aborting.
#pragma once

namespace platform {

inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kWriteFault = 29;
inline constexpr int kReadFault = 30;

}  // namespace platform
