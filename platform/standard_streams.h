// Standard output and standard error of the process, written without the C library's buffers.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Standard output and standard error of the process, by their file descriptors.
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;
// Writes all of bytes to one of them; empty when done, else why not in the system's words
// ("No space left on device"), or kReaderGone when the reader of a pipe has gone.
std::string WriteStandardStream(int stream, std::string_view bytes);
inline constexpr std::string_view kReaderGone = "Broken pipe";
// Reads the whole of standard input into bytes; empty when done, else why not in the system's
// words.
std::string ReadStandardInput(std::string& bytes);
// Ends a program's standard output: flushes it and, when a write to it failed (a full disk, a
// closed stream), says so on standard error after "PROGRAM: standard output: " and answers 2
// in place of a status of 0; otherwise, and when the reader of a pipe has gone, answers
// `status`.
int FinishStandardOutput(std::string_view program, int status);
// A reader of the standard output that goes away makes writes fail with kReaderGone instead
// of ending the process, so a tool can end with its own code.
void IgnoreBrokenPipe();

}  // namespace platform
