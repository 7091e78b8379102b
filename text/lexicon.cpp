#include "text/lexicon.h"

#include <algorithm>

#include "platform/ascii.h"
#include "platform/files.h"

namespace text {
namespace {

constexpr std::size_t kDigits = 4;
constexpr int kFields = 6;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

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
  if (text.size() >= 2 && text.front() == '<' && text.back() == '>') {
    text = text.substr(1, text.size() - 2);
  }
  if (text.size() < 2) return std::nullopt;
  const char language = platform::UpperChar(text[0]);
  if (language != 'G' && language != 'H') return std::nullopt;
  std::string_view digits = text.substr(1);
  if (!std::all_of(digits.begin(), digits.end(), IsDigit)) return std::nullopt;
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  if (digits == "0") return std::nullopt;
  std::string number(1, language);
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
    at = end + 1;
    if (fields.size() != kFields) continue;
    const std::optional<std::string> number = NormalStrongsNumber(fields[0]);
    if (!number || *number != fields[0]) continue;
    entries_.push_back(LexiconEntry{*number, std::string(fields[1]), std::string(fields[2]),
                                    std::string(fields[3]), std::string(fields[4]),
                                    std::string(fields[5])});
  }
  // The file keeps its lines in order; a file put together otherwise is sorted here.
  const auto byNumber = [](const LexiconEntry& a, const LexiconEntry& b) {
    return a.number < b.number;
  };
  if (!std::is_sorted(entries_.begin(), entries_.end(), byNumber)) {
    std::stable_sort(entries_.begin(), entries_.end(), byNumber);
  }
}

const LexiconEntry* Lexicon::Find(std::string_view number) const {
  const auto found = std::lower_bound(
      entries_.begin(), entries_.end(), number,
      [](const LexiconEntry& entry, std::string_view n) { return entry.number < n; });
  if (found == entries_.end() || found->number != number) return nullptr;
  return &*found;
}

std::optional<Lexicon> ReadLexicon(std::string_view dataPath) {
  std::string name(dataPath);
  if (!name.empty() && name.back() != '/' && name.back() != '\\') name += '/';
  name += kLexiconFileName;
  platform::File file;
  if (platform::OpenFile(file, name, platform::OpenMode::kRead) != platform::kOk) {
    return std::nullopt;
  }
  std::string text;
  char piece[1 << 16];
  for (;;) {
    std::size_t got = 0;
    if (platform::ReadBytes(file, piece, sizeof piece, got) != platform::kOk) {
      platform::CloseFile(file);
      return std::nullopt;
    }
    if (got == 0) break;
    text.append(piece, got);
  }
  platform::CloseFile(file);
  return Lexicon(text);
}

bool IsStrongsTagAt(std::string_view text, std::size_t at, std::size_t* length) {
  if (at + kDigits + 3 > text.size() || text[at] != '<') return false;
  const char language = text[at + 1];
  if (language != 'G' && language != 'H') return false;
  std::size_t end = at + 2;
  while (end < text.size() && IsDigit(text[end])) ++end;
  if (end - (at + 2) < kDigits || end >= text.size() || text[end] != '>') return false;
  if (length != nullptr) *length = end + 1 - at;
  return true;
}

std::vector<std::string> StrongsTagsIn(std::string_view text) {
  std::vector<std::string> numbers;
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    std::size_t length = 0;
    if (!IsStrongsTagAt(text, at, &length)) continue;
    std::string number(text.substr(at + 1, length - 2));
    if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) {
      numbers.push_back(std::move(number));
    }
  }
  return numbers;
}

std::string WithoutStrongsTags(std::string_view text, std::vector<std::size_t>* to) {
  std::string out;
  out.reserve(text.size());
  if (to != nullptr) to->assign(text.size() + 1, 0);
  const auto passed = [&](std::size_t from, std::size_t end) {
    for (std::size_t i = from; to != nullptr && i < end; ++i) (*to)[i] = out.size();
  };
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 0;
    if (IsStrongsTagAt(text, at, &length)) {
      if (!out.empty() && out.back() == ' ') out.pop_back();
      passed(at, at + length);
      at += length;
      // A tag that began the text leaves no blank before what follows it.
      if (out.empty()) {
        for (; at < text.size() && text[at] == ' '; ++at) passed(at, at + 1);
      }
      continue;
    }
    passed(at, at + 1);
    out += text[at++];
  }
  passed(text.size(), text.size() + 1);
  return out;
}

}  // namespace text
