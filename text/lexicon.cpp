/*
 * Turns the tab-separated text of a lexicon into a table searched by number. ReadLexicon gathers
 * the whole file in memory and hands it to the Lexicon constructor, which splits each line with
 * Fields and keeps it only when it has six fields and its number is already in the form
 * NormalStrongsNumber gives. Find relies on the order the constructor leaves. LexiconLine writes
 * the fields in the order the constructor reads them, so the two must change together.
 */
#include "text/lexicon.h"

#include <algorithm>

#include "platform/ascii.h"
#include "platform/dos_names.h"
#include "platform/files.h"

namespace text {
namespace {

constexpr std::size_t kDigits = 4;
constexpr int kFields = 6;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The views point into `line` and hold only as long as its text does. Empty fields count: "a\t\tb"
// gives three, and an empty line gives one empty field.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', at);
    fields.push_back(
        line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
    if (tab == std::string_view::npos) return fields;
    at = tab + 1;
  }
}

}  // namespace

std::optional<std::string> NormalStrongsNumber(std::string_view text) {
  // The brackets come off only as a pair; "<G25" keeps its '<' and fails at the letter below.
  if (text.size() >= 2 && text.front() == '<' && text.back() == '>') {
    text = text.substr(1, text.size() - 2);
  }
  if (text.size() < 2) return std::nullopt;
  const char language = platform::UpperChar(text[0]);
  if (language != 'G' && language != 'H') return std::nullopt;
  std::string_view digits = text.substr(1);
  if (!std::all_of(digits.begin(), digits.end(), IsDigit)) return std::nullopt;
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  // Zeros alone were stripped down to one "0", so "G0" and "G000" both end here.
  if (digits == "0") return std::nullopt;
  std::string number(1, language);
  // "G25" gets two zeros and becomes "G0025"; "G12345" is longer than kDigits and keeps all its
  // digits.
  if (digits.size() < kDigits) number.append(kDigits - digits.size(), '0');
  number += digits;
  return number;
}

std::string LexiconLine(const LexiconEntry& entry) {
  std::string line = entry.number;
  for (const std::string* field : {&entry.word, &entry.transliteration, &entry.pronunciation,
                                   &entry.definition, &entry.derivation}) {
    line += '\t';
    line += *field;
  }
  return line;
}

Lexicon::Lexicon(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::vector<std::string_view> fields = Fields(text.substr(at, end - at));
    // When the last line has no line end this steps past text.size(), which ends the loop.
    at = end + 1;
    if (fields.size() != kFields) continue;
    const std::optional<std::string> number = NormalStrongsNumber(fields[0]);
    // Find compares numbers exactly, so a line that begins "G25" instead of "G0025" is dropped,
    // not mended.
    if (!number || *number != fields[0]) continue;
    entries_.push_back(LexiconEntry{*number, std::string(fields[1]), std::string(fields[2]),
                                    std::string(fields[3]), std::string(fields[4]),
                                    std::string(fields[5])});
  }
  // The file keeps its lines in order; a file put together otherwise is sorted here.
  const auto byNumber = [](const LexiconEntry& a, const LexiconEntry& b) {
    // The order is that of the characters, not of the values: "G12345" comes before "G2000". Find
    // must compare the same way.
    return a.number < b.number;
  };
  if (!std::is_sorted(entries_.begin(), entries_.end(), byNumber)) {
    // Stable, so entries with the same number keep their order in the file and Find gives the
    // first of them.
    std::stable_sort(entries_.begin(), entries_.end(), byNumber);
  }
}

// The pointer leads into entries_ and is good only while this Lexicon lives and is not assigned
// to.
const LexiconEntry* Lexicon::Find(std::string_view number) const {
  const auto found = std::lower_bound(
      entries_.begin(), entries_.end(), number,
      [](const LexiconEntry& entry, std::string_view n) { return entry.number < n; });
  // lower_bound stops at the first number not less than the one sought, which may be the next
  // entry, so equality is checked too.
  if (found == entries_.end() || found->number != number) return nullptr;
  return &*found;
}

std::optional<Lexicon> ReadLexicon(std::string_view dataPath, std::error_code* why) {
  std::string name(dataPath);
  if (!name.empty() && name.back() != '/' && name.back() != '\\') name += '/';
  name += kLexiconFileName;
  platform::File file;
  const auto failed = [&file, why](int status) {
    // The error is taken from the file before CloseFile, while it is still as the failed call left
    // it.
    if (why != nullptr) *why = platform::SystemError(file, status);
    platform::CloseFile(file);
    return std::nullopt;
  };
  if (const int opened = platform::OpenFile(file, name, platform::OpenMode::kRead);
      opened != platform::kOk) {
    return failed(opened);
  }
  std::string text;
  char piece[1 << 16];
  for (;;) {
    std::size_t got = 0;
    if (const int read = platform::ReadBytes(file, piece, sizeof piece, got);
        read != platform::kOk) {
      return failed(read);
    }
    // A read that succeeds with no bytes is the end of the file.
    if (got == 0) break;
    text.append(piece, got);
    // Checked after each piece, so the text in memory passes the bound by one piece at most.
    if (text.size() > kLargestLexicon) {
      platform::CloseFile(file);
      if (why != nullptr) *why = std::make_error_code(std::errc::file_too_large);
      return std::nullopt;
    }
  }
  platform::CloseFile(file);
  // Clears what an earlier call may have left in the caller's variable.
  if (why != nullptr) *why = {};
  return Lexicon(text);
}

}  // namespace text
