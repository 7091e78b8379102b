/*
 * Checks a data directory in two stages and gathers what is wrong as faults in one report.
 * CheckDataDirectory gives each book's bytes to a BookChecker, which splits them into lines,
 * checks each line and adds up the length of each verse's text in a map shared by all the books.
 * CheckSideData has to come last, because it looks up its verses in that finished map. A book that
 * cannot be read becomes a fault and the run goes on.
 */
#include "tools/import/data_check.h"

#include <filesystem>
#include <map>
#include <string_view>
#include <utility>

#include "platform/dos_names.h"
#include "text/book_table.h"
#include "text/library.h"
#include "text/side_data.h"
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

// The byte must be unsigned: codes of 128 and up count as text, but as a signed char they would be
// negative and fail the test.
bool IsTextByte(unsigned char c) {
  return c >= 32 && c != 127;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The length of each verse's text as the searcher reads it back: its lines without mark and
// reference, trimmed, joined with single blanks.
using VerseLengths = std::map<text::VerseKey, std::size_t>;

// Serves one book. Each book gets a new checker with no verse open, so a title line never adds to
// the last verse of the book before.
class BookChecker {
 public:
  BookChecker(std::string file, std::string code, CheckReport& report, VerseLengths& lengths)
      : file_(std::move(file)), code_(std::move(code)), report_(report), lengths_(lengths) {}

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
      Measure(line);
      at = end;
      if (at < bytes.size() && bytes[at] != text::kEndOfText) {
        // CR LF is one line end; taken as two it would add an empty line and shift every later
        // line number.
        if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
        ++at;
      }
    }
    // The loop stops at character 26 or at the end of the bytes. A 26 that is the last byte is no
    // fault; with anything after it, the fault gets the number following the last line read.
    if (at + 1 < bytes.size()) {
      Add(number + 1, "text after character 26 is never read");
    }
    if (verses == 0) Add(0, "no line begins a verse");
    report_.verses += verses;
  }

 private:
  // A verse start points length_ at its verse's count, and the lines after it add to that count. A
  // reference that cannot be parsed leaves length_ null, so nothing is counted until the next
  // verse start. A reference met again starts from zero, so the later text counts.
  void Measure(std::string_view line) {
    if (!line.empty() && line[0] == text::VerseMark) {
      const std::string_view searched = line.substr(0, text::kStoredLength);
      const std::size_t pair = searched.find("  ", 1);
      text::VerseKey key;
      length_ = nullptr;
      if (pair == std::string_view::npos || !text::KeyOfReference(line.substr(1, pair - 1), key)) {
        return;
      }
      // The pointer stays good while other verses are added, since a std::map does not move its
      // elements.
      length_ = &lengths_[key];
      *length_ = 0;
      line.remove_prefix(pair + 2);
    }
    const std::string_view piece = Trimmed(line);
    // An empty piece must return here, or it would add a joining blank. Pieces of 17 and 19
    // characters make 17 + 1 + 19 = 37.
    if (length_ == nullptr || piece.empty()) return;
    *length_ += (*length_ > 0 ? 1 : 0) + piece.size();
  }

  void Add(long line, std::string what) {
    report_.faults.push_back(Fault{file_, line, std::move(what)});
  }

  void CheckLine(long number, std::string_view line) {
    if (line.size() > text::kStoredLength) {
      Add(number, std::to_string(line.size()) + " characters: the search sees only the first 80");
    }
    // Stops at the first bad byte, so a line gives at most one fault of this kind.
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
    // The search begins after the mark. With "EXO 1:2" and two spaces the pair is at 8, which
    // makes the reference the 7 characters from 1; a pair at 1 means an empty reference.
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
  VerseLengths& lengths_;
  std::size_t* length_ = nullptr;  // of the verse being read
};

std::string ReferenceOf(const text::VerseKey& key) {
  return text::BookCatalogue()[key.book].Code.str() + " " + std::to_string(key.chapter) + ":" +
         std::to_string(key.verse);
}

void CheckSideData(const std::string& directory, const VerseLengths& lengths, CheckReport& report) {
  const std::string name(text::kSideDataName);
  const std::string file = FindFile(directory, name);
  std::error_code missing;
  // Side data is optional, so a directory without it has no fault.
  if (!std::filesystem::exists(file, missing)) return;
  report.sideData = true;
  std::string problem;
  const auto fault = [&](std::string what) {
    report.faults.push_back(Fault{name, 0, std::move(what)});
  };
  const auto data = text::SideData::Open(file, problem);
  if (data == nullptr || !data->CheckWhole(problem)) {
    // The reason names the file; the fault names it already.
    fault(problem.substr(problem.rfind(": ") + 2));
    return;
  }
  // A place may end exactly where the text ends: in 37 characters 30 + 7 fits and 30 + 8 does not.
  const auto outside = [](std::size_t start, std::size_t length, std::size_t text) {
    return start + length > text;
  };
  data->ForEachVerse(
      [&](const text::VerseKey& key, const text::VerseSide& side) {
        ++report.sideVerses;
        const auto held = lengths.find(key);
        if (held == lengths.end()) {
          fault(ReferenceOf(key) + " is no verse of the books");
          return;
        }
        for (const text::TextSpan& span : side.spans) {
          // An empty span is a fault too, while a note's word may have length 0.
          if (span.length == 0 || outside(span.start, span.length, held->second)) {
            fault(ReferenceOf(key) + ": the " + std::string(text::SpanKindName(span.kind)) +
                  " span at " + std::to_string(span.start) + " (" + std::to_string(span.length) +
                  " long) lies outside its " + std::to_string(held->second) + " characters");
          }
        }
        for (const text::VerseNote& note : side.notes) {
          if (outside(note.anchorStart, note.anchorLength, held->second)) {
            fault(ReferenceOf(key) + ": a note's word lies outside its " +
                  std::to_string(held->second) + " characters");
          }
        }
      },
      problem);
}

}  // namespace

CheckReport CheckDataDirectory(const std::string& directory) {
  CheckReport report;
  VerseLengths lengths;
  for (int book = 1; book <= text::kBooks; ++book) {
    const std::string code = text::BookCatalogue()[book].Code.str();
    const std::string name = text::BookFileName("", book);
    std::string bytes;
    std::string why;
    if (ReadRegularFile(FindFile(directory, name), bytes, why) != ReadResult::kRead) {
      report.faults.push_back(Fault{name, 0, why});
      // The skipped book leaves no lengths, so side data for its verses is reported as well.
      continue;
    }
    ++report.books;
    BookChecker(name, code, report, lengths).Check(bytes);
  }
  CheckSideData(directory, lengths, report);
  return report;
}

}  // namespace importer
