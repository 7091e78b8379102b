#include "tools/import/data_check.h"

#include <string_view>
#include <utility>

#include "platform/dos_names.h"
#include "text/book_table.h"
#include "text/library.h"
#include "text/verse_line.h"
#include "tools/import/book_file.h"
#include "tools/import/regular_file.h"

namespace importer {
namespace {

// The file the searcher opens for the book: the name as given, else the first in byte order
// that differs only in case.
std::string FindFile(const std::string& directory, const std::string& name) {
  return platform::HostPath(directory.empty() ? name : directory + "/" + name);
}

bool IsTextByte(unsigned char c) {
  return c >= 32 && c != 127;
}

class BookChecker {
 public:
  BookChecker(std::string file, std::string code, CheckReport& report)
      : file_(std::move(file)), code_(std::move(code)), report_(report) {}

  void Check(const std::string& bytes) {
    std::size_t at = 0;
    long number = 0;
    long verses = 0;
    while (at < bytes.size() && bytes[at] != text::kEndOfText) {
      // A line ends where the searcher ends it: at CR, CR LF or a bare LF.
      std::size_t end = at;
      while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n' &&
             bytes[end] != text::kEndOfText) {
        ++end;
      }
      ++number;
      const std::string_view line(bytes.data() + at, end - at);
      if (!line.empty() && line[0] == text::VerseMark) ++verses;
      CheckLine(number, line);
      at = end;
      if (at < bytes.size() && bytes[at] != text::kEndOfText) {
        if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
        ++at;
      }
    }
    if (at + 1 < bytes.size()) {
      Add(number + 1, "text after character 26 is never read");
    }
    if (verses == 0) Add(0, "no line begins a verse");
    report_.verses += verses;
  }

 private:
  void Add(long line, std::string what) {
    report_.faults.push_back(Fault{file_, line, std::move(what)});
  }

  void CheckLine(long number, std::string_view line) {
    if (line.size() > text::kStoredLength) {
      Add(number, std::to_string(line.size()) + " characters: the search sees only the first 80");
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
      const auto c = static_cast<unsigned char>(line[i]);
      if (IsTextByte(c) || (i == 0 && c == text::VerseMark)) continue;
      Add(number, "character " + std::to_string(i + 1) + " is code " + std::to_string(c) +
                      ", which is not text");
      break;
    }
    if (line.empty() || line[0] != text::VerseMark) return;
    // The reference is taken from the part of the line the search keeps.
    const std::string_view searched = line.substr(0, text::kStoredLength);
    const std::size_t pair = searched.find("  ", 1);
    if (pair == std::string_view::npos) {
      Add(number, "a verse start without two spaces after the reference");
      return;
    }
    const std::string_view reference = searched.substr(1, pair - 1);
    if (reference.empty()) {
      Add(number, "a verse start without a reference");
      return;
    }
    if (reference.size() > kReferenceLimit) {
      Add(number, "reference \"" + std::string(reference) + "\" is longer than 11 characters");
    }
    if (!reference.starts_with(code_)) {
      Add(number, "reference \"" + std::string(reference) + "\" does not begin with " + code_);
    }
  }

  std::string file_;
  std::string code_;
  CheckReport& report_;
};

}  // namespace

CheckReport CheckDataDirectory(const std::string& directory) {
  CheckReport report;
  for (int book = 1; book <= text::kBooks; ++book) {
    const std::string code = text::BookCatalogue()[book].Code.str();
    const std::string name = text::BookFileName("", book);
    std::string bytes;
    std::string why;
    if (ReadRegularFile(FindFile(directory, name), bytes, why) != ReadResult::kRead) {
      report.faults.push_back(Fault{name, 0, why});
      continue;
    }
    ++report.books;
    BookChecker(name, code, report).Check(bytes);
  }
  return report;
}

}  // namespace importer
