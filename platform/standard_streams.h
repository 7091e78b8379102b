// Standard output and standard error of the process, written without the C library's buffers.
#pragma once

#include <streambuf>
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
// The text with every control character shown as \xHH, so that no byte of a file or an
// argument reaches a terminal as a command: those below a space but tab and line feed, DEL, and
// the C1 controls U+0080 to U+009F written in UTF-8.
std::string EscapeControls(std::string_view text);

// A stream buffer that hands what is written to another with its control characters escaped,
// as EscapeControls does: for a stream (standard error) that shows text from files.
class ControlEscapingBuffer : public std::streambuf {
 public:
  explicit ControlEscapingBuffer(std::streambuf* target) : target_(target) {}
  ControlEscapingBuffer(const ControlEscapingBuffer&) = delete;
  ControlEscapingBuffer& operator=(const ControlEscapingBuffer&) = delete;
  ~ControlEscapingBuffer() override;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;

 private:
  std::streambuf* target_;
  bool heldLead_ = false;  // a 0xC2 written last, which a C1 control may follow
};

// A reader of the standard output that goes away makes writes fail with kReaderGone instead
// of ending the process, so a tool can end with its own code.
void IgnoreBrokenPipe();

// The columns of the terminal standard output writes to; else $COLUMNS when it is a number;
// else 80.
int StandardOutputColumns();

}  // namespace platform
