#include "tools/import/verse_text.h"

#include <array>
#include <cstdlib>

#include "platform/ascii.h"
#include "platform/utf8.h"
#include "tools/import/utf8.h"

namespace importer {
namespace {

constexpr char32_t kMarker = 0x01;
constexpr char32_t kParagraphMark = 0x00B6;

// Elements whose content belongs to the words of the verse: the words themselves, the
// translators' additions, the words of Christ, the divine name.
constexpr std::array<std::string_view, 14> kInline = {
    "w",    "transChange", "q",    "divineName", "seg",       "foreign", "hi",
    "name", "inscription", "abbr", "date",       "mentioned", "rdg",     "catchWord"};

// Elements whose content is not scripture: notes (with their cross references), speakers'
// labels and references set into the text.
constexpr std::array<std::string_view, 4> kDropped = {"note", "speaker", "reference", "figure"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
  for (const auto n : names) {
    if (n == name) return true;
  }
  return false;
}

bool IsDropped(const Tag& tag) {
  if (Contains(kDropped, tag.name)) return true;
  // Headings are dropped; the canonical psalm titles are scripture.
  return tag.name == "title" && !tag.canonical;
}

bool IsSpace(char32_t c) {
  return c == ' ' || c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000 || (c < 0x20 && c != kMarker);
}

bool IsInvisible(char32_t c) {
  return (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF || c == 0xAD;
}

bool IsAsciiLetter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Punctuation that leans on the text before it, or on the text after it: no space is put
// between it and its neighbour where markup stood.
bool LeansLeft(char32_t c) {
  return std::u32string_view(U".,;:!?)]}'\"\u2019\u201D\u2026\u2014\u2013-\u00BB").find(c) !=
         std::u32string_view::npos;
}
bool LeansRight(char32_t c) {
  return std::u32string_view(U"([{\u201C\u2018\u2014\u2013-\u00AB").find(c) !=
         std::u32string_view::npos;
}

// Source markup left in the text as words, such as "\nd" or "\+nd*", becomes a separator.
std::size_t ResidueLength(const std::u32string& text, std::size_t at) {
  std::size_t end = at + 1;
  if (end < text.size() && text[end] == '+') ++end;
  const std::size_t letters = end;
  while (end < text.size() && IsAsciiLetter(text[end])) ++end;
  if (end == letters) return 0;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end < text.size() && text[end] == '*') ++end;
  return end - at;
}

std::string Clean(std::string_view utf8) {
  std::u32string text = DecodeUtf8(utf8);
  std::u32string marked;
  marked.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == '\\') {
      if (const std::size_t n = ResidueLength(text, i); n > 0) {
        marked += kMarker;
        i += n - 1;
        continue;
      }
    }
    if (IsInvisible(c)) continue;
    marked += (c == kParagraphMark || IsSpace(c)) ? U' ' : c;
  }

  std::u32string out;
  out.reserve(marked.size());
  for (std::size_t i = 0; i < marked.size(); ++i) {
    char32_t c = marked[i];
    if (c == kMarker) {
      std::size_t next = i;
      while (next < marked.size() && marked[next] == kMarker) ++next;
      const bool apart = !out.empty() && next < marked.size() && out.back() != ' ' &&
                         marked[next] != ' ' && !LeansRight(out.back()) && !LeansLeft(marked[next]);
      i = next - 1;
      if (!apart) continue;
      c = ' ';
    }
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return EncodeUtf8(out);
}

}  // namespace

// Replaces the five predefined entities and character references.
std::string DecodeEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t semicolon = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
    if (semicolon == std::string_view::npos || semicolon - i > 10) {
      out += text[i];
      continue;
    }
    const std::string_view name = text.substr(i + 1, semicolon - i - 1);
    char32_t c = 0;
    if (name == "amp") {
      c = '&';
    } else if (name == "lt") {
      c = '<';
    } else if (name == "gt") {
      c = '>';
    } else if (name == "quot") {
      c = '"';
    } else if (name == "apos") {
      c = '\'';
    } else if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const std::string digits(name.substr(hex ? 2 : 1));
      char* end = nullptr;
      const unsigned long value = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
      if (!digits.empty() && *end == '\0' && value > 0 && value <= 0x10FFFF) {
        c = static_cast<char32_t>(value);
      }
    }
    if (c == 0) {
      out += text[i];
      continue;
    }
    platform::AppendUtf8(out, c);
    i = semicolon;
  }
  return out;
}

namespace {

std::string_view LocalName(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The value of attribute `name` inside the text of a start tag, empty when absent.
std::string_view AttributeValue(std::string_view attributes, std::string_view name) {
  std::size_t at = 0;
  while ((at = attributes.find(name, at)) != std::string_view::npos) {
    const bool starts = at == 0 || attributes[at - 1] == ' ' || attributes[at - 1] == '\t' ||
                        attributes[at - 1] == '\n';
    std::size_t after = at + name.size();
    while (after < attributes.size() && attributes[after] == ' ') ++after;
    if (starts && after + 1 < attributes.size() && attributes[after] == '=') {
      std::size_t quote = after + 1;
      while (quote < attributes.size() && attributes[quote] == ' ') ++quote;
      if (quote < attributes.size() && (attributes[quote] == '"' || attributes[quote] == '\'')) {
        const std::size_t close = attributes.find(attributes[quote], quote + 1);
        if (close != std::string_view::npos) {
          return attributes.substr(quote + 1, close - quote - 1);
        }
      }
    }
    at += name.size();
  }
  return {};
}

}  // namespace

std::string StrongsTags(std::string_view lemma) {
  constexpr std::string_view kPrefix = "strong:";
  constexpr std::size_t kDigits = 4;
  std::string tags;
  for (std::size_t at = lemma.find(kPrefix); at != std::string_view::npos;
       at = lemma.find(kPrefix, at + 1)) {
    std::size_t i = at + kPrefix.size();
    if (i >= lemma.size()) break;
    const char language = platform::UpperChar(lemma[i]);
    if (language != 'G' && language != 'H') continue;
    std::size_t end = ++i;
    while (end < lemma.size() && lemma[end] >= '0' && lemma[end] <= '9') ++end;
    std::string_view digits = lemma.substr(i, end - i);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    if (digits.empty() || digits == "0") continue;
    if (!tags.empty()) tags += ' ';
    tags += '<';
    tags += language;
    if (digits.size() < kDigits) tags.append(kDigits - digits.size(), '0');
    tags += digits;
    tags += '>';
  }
  return tags;
}

void VerseText::Open(const Tag& tag) {
  if (skipDepth_ > 0) {
    if (!tag.empty && tag.name == skipName_) ++skipDepth_;
    return;
  }
  if (strongs_ && tag.name == "w" && !tag.empty && !bookEnded_) {
    wordNumbers_.push_back(StrongsTags(tag.lemma));
  }
  if (tag.name == "div" && tag.type == "book" && tag.endMilestone) bookEnded_ = true;
  if (tag.name == "divineName" && !tag.empty) ++divineName_;
  if (bookEnded_ || Contains(kInline, tag.name)) return;
  Separate();
  if (IsDropped(tag) && !tag.empty) {
    skipName_ = tag.name;
    skipDepth_ = 1;
  }
}

void VerseText::Close(std::string_view name) {
  if (skipDepth_ > 0) {
    if (name == skipName_ && --skipDepth_ == 0) Separate();
    return;
  }
  // An entry can close a divine name that opened in the verse before.
  if (name == "divineName" && divineName_ > 0) --divineName_;
  if (name == "w" && !wordNumbers_.empty()) {
    if (!wordNumbers_.back().empty() && !bookEnded_) text_ += " " + wordNumbers_.back();
    wordNumbers_.pop_back();
  }
  if (!bookEnded_ && !Contains(kInline, name)) Separate();
}

void VerseText::Characters(std::string_view utf8) {
  if (skipDepth_ > 0 || bookEnded_) return;
  const std::size_t start = text_.size();
  text_ += utf8;
  // The divine name is printed in small capitals; in plain text it is written in capitals.
  if (divineName_ > 0) {
    for (std::size_t i = start; i < text_.size(); ++i) {
      text_[i] = platform::UpperChar(text_[i]);
    }
  }
}

std::string VerseText::Finish() const {
  return Clean(text_);
}

std::string PlainTextOfEntry(std::string_view raw, bool strongs) {
  VerseText verse(strongs);
  std::size_t at = 0;
  while (at < raw.size()) {
    const std::size_t open = raw.find('<', at);
    if (open != at) {
      const std::size_t end = open == std::string_view::npos ? raw.size() : open;
      verse.Characters(DecodeEntities(raw.substr(at, end - at)));
      at = end;
      continue;
    }
    if (raw.substr(open, 4) == "<!--") {
      const std::size_t close = raw.find("-->", open);
      at = close == std::string_view::npos ? raw.size() : close + 3;
      continue;
    }
    const std::size_t close = raw.find('>', open);
    if (close == std::string_view::npos) break;  // a cut-off tag at the end carries no text
    std::string_view inside = raw.substr(open + 1, close - open - 1);
    at = close + 1;
    if (inside.empty() || inside[0] == '?' || inside[0] == '!') continue;
    if (inside[0] == '/') {
      verse.Close(LocalName(inside.substr(1, inside.find_first_of(" \t\n", 1) - 1)));
      continue;
    }
    Tag tag;
    tag.empty = inside.back() == '/';
    if (tag.empty) inside.remove_suffix(1);
    const std::size_t nameEnd = std::min(inside.find_first_of(" \t\n"), inside.size());
    tag.name = LocalName(inside.substr(0, nameEnd));
    const std::string_view attributes = inside.substr(nameEnd);
    tag.type = AttributeValue(attributes, "type");
    tag.canonical = AttributeValue(attributes, "canonical") == "true";
    tag.endMilestone = !AttributeValue(attributes, "eID").empty();
    tag.lemma = AttributeValue(attributes, "lemma");
    verse.Open(tag);
  }
  return verse.Finish();
}

std::string CleanPlainText(std::string_view utf8) {
  return Clean(utf8);
}

}  // namespace importer
