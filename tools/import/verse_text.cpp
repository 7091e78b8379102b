/*
 * Turns the markup of one verse entry into plain words, with the spans, notes and headings kept
 * beside them. PlainTextOfEntry cuts the raw text into tags and runs of characters and feeds them
 * in order to a VerseText, whose Open, Close and Characters gather the words in text_ and the side
 * text elsewhere. Offsets are taken in that uncleaned text; Finish then has Clean tidy the spacing
 * and move the offsets along with it. Words are left out of the verse while skipDepth_ is above 0
 * and once bookEnded_ is set.
 */
#include "tools/import/verse_text.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/ascii.h"
#include "platform/utf8.h"
#include "tools/import/utf8.h"

namespace importer {
namespace {

// Stands where markup stood. Clean turns each run of markers into one space or into nothing, which
// is why IsSpace has to leave this control character out.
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
  // Dashes are in both sets, so a word and a dash parted by markup stay joined on either side.
  return std::u32string_view(U".,;:!?)]}'\"\u2019\u201D\u2026\u2014\u2013-\u00BB").find(c) !=
         std::u32string_view::npos;
}
bool LeansRight(char32_t c) {
  return std::u32string_view(U"([{\u201C\u2018\u2014\u2013-\u00AB").find(c) !=
         std::u32string_view::npos;
}

// Source markup left in the text as words, such as "\nd" or "\+nd*", becomes a separator.
std::size_t ResidueLength(const std::u32string& text, std::size_t at) {
  // Here at is the place of the backslash, and the length covers an optional plus, letters, digits
  // and an optional star: \nd gives 3 and \+nd* gives 5. Without a letter the result is 0 and
  // Clean keeps the backslash as text.
  std::size_t end = at + 1;
  if (end < text.size() && text[end] == '+') ++end;
  const std::size_t letters = end;
  while (end < text.size() && IsAsciiLetter(text[end])) ++end;
  if (end == letters) return 0;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end < text.size() && text[end] == '*') ++end;
  return end - at;
}

// With `places` (byte offsets in utf8), each is moved to the same place in the text returned:
// before the first character that comes from at or after it.
std::string Clean(std::string_view utf8, std::vector<std::size_t>* places = nullptr) {
  std::u32string text;
  std::vector<std::size_t> byteOf;  // where each character of text begins in utf8
  for (std::size_t at = 0; at < utf8.size();) {
    byteOf.push_back(at);
    text += NextCodePoint(utf8, at);
  }
  // Per character of marked and out: the character of text it comes from.
  std::vector<std::size_t> markedFrom;
  std::vector<std::size_t> outFrom;
  std::u32string marked;
  marked.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == '\\') {
      if (const std::size_t n = ResidueLength(text, i); n > 0) {
        marked += kMarker;
        markedFrom.push_back(i);
        i += n - 1;
        continue;
      }
    }
    // No entry is left for an invisible character, so an offset that points at one moves on to the
    // next character kept.
    if (IsInvisible(c)) continue;
    marked += (c == kParagraphMark || IsSpace(c)) ? U' ' : c;
    markedFrom.push_back(i);
  }

  std::u32string out;
  out.reserve(marked.size());
  for (std::size_t i = 0; i < marked.size(); ++i) {
    char32_t c = marked[i];
    if (c == kMarker) {
      // A run of markers counts as one. It becomes a space only between two characters that are
      // neither spaces nor punctuation leaning across the gap: "light" and "and" are parted,
      // "light" and a comma are not, and a run at either end of the text vanishes.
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
    outFrom.push_back(markedFrom[i]);
  }
  // outFrom has to shrink with out, since the offsets below are looked up in it by the same index.
  while (!out.empty() && out.back() == ' ') {
    out.pop_back();
    outFrom.pop_back();
  }
  std::string cleaned = EncodeUtf8(out);
  if (places == nullptr) return cleaned;
  std::vector<std::size_t> outByte;  // where each character of out begins in cleaned
  std::size_t at = 0;
  for (const char32_t c : out) {
    outByte.push_back(at);
    std::string one;
    platform::AppendUtf8(one, c);
    at += one.size();
  }
  for (std::size_t& place : *places) {
    // Both lists only rise, so a binary search works. With two spaces between a and b, byteOf is
    // 0, 1, 2, 3 and outFrom is 0, 1, 3; place 2, the second space, finds character 2, then index
    // 2 of out, and becomes byte 2, where b now begins. A place after the last kept character
    // becomes the length of the result.
    const std::size_t from = static_cast<std::size_t>(
        std::lower_bound(byteOf.begin(), byteOf.end(), place) - byteOf.begin());
    const std::size_t k = static_cast<std::size_t>(
        std::lower_bound(outFrom.begin(), outFrom.end(), from) - outFrom.begin());
    place = k < outByte.size() ? outByte[k] : cleaned.size();
  }
  return cleaned;
}

}  // namespace

// Replaces the five predefined entities and character references.
std::string DecodeEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t semicolon = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
    // An ampersand with no semicolon in the ten characters after it is ordinary text, as in "bread
    // & wine".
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
      // The digits must have been read to their end: #x41 gives 65, the letter A, while #4z stops
      // early and leaves c at 0, so that the reference stays in the text as written.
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
    // The name must begin the attribute, so that lemma is not found at the end of x-lemma; the
    // search then goes on to later places.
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

// H07225 loses its leading zero and becomes H7225, G25 is filled up to G0025, and a longer number
// keeps all its digits. Several in one lemma are joined by a space; letters other than G and H and
// the number 0 are passed over.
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

MarkupCounts& MarkupCounts::operator+=(const MarkupCounts& other) {
  red += other.red;
  added += other.added;
  divine += other.divine;
  notes += other.notes;
  titles += other.titles;
  canonicalTitles += other.canonicalTitles;
  return *this;
}

void VerseText::OpenSpan(text::SpanKind kind) {
  // Kinds are numbered from 1 and the arrays from 0; Finish adds the 1 back. Only the outermost
  // opening notes a start, so nested spans of one kind become a single span.
  const auto k = static_cast<std::size_t>(kind) - 1;
  if (spanDepth_[k]++ == 0) spanStart_[k] = text_.size();
}

void VerseText::CloseSpan(text::SpanKind kind) {
  const auto k = static_cast<std::size_t>(kind) - 1;
  // One that opened in the entry before is not kept.
  if (spanDepth_[k] > 0 && --spanDepth_[k] == 0)
    spans_.push_back(RawSpan{kind, spanStart_[k], text_.size()});
}

// A note or a heading, dropped from the words, is gathered on the side.
void VerseText::OpenSkipped(const Tag& tag) {
  // Speakers, references and figures are skipped as well, but with gathering_ false nothing of
  // them is kept.
  gathering_ = tag.name == "note" || tag.name == "title";
  gathered_.clear();
  catchWord_.clear();
  gatheredPlace_ = text_.size();
  noteKind_ =
      tag.type == "crossReference" ? text::NoteKind::kCrossReference : text::NoteKind::kNote;
  referenceDepth_ = 0;
  annotationDepth_ = 0;
  inCatchWord_ = false;
}

void VerseText::CloseSkipped() {
  if (!gathering_) return;
  gathering_ = false;
  std::string words = Clean(gathered_);
  // An element without words leaves no note or heading, though Open has counted it.
  if (words.empty()) return;
  if (skipName_ == "note") {
    notes_.push_back(
        VerseMarkup::Note{noteKind_, std::move(words), gatheredPlace_, Clean(catchWord_)});
  } else {
    headings_.push_back(std::move(words));
  }
}

void VerseText::Open(const Tag& tag) {
  // Counted wherever they stand, as the module's text has them; kept only in the words.
  if (!tag.empty || tag.startMilestone) {
    if (tag.name == "note") ++counts_.notes;
    if (tag.name == "title") ++counts_.titles;
    if (tag.name == "q" && tag.who == "Jesus") ++counts_.red;
    if (tag.name == "transChange") ++counts_.added;
    if (tag.name == "divineName") ++counts_.divine;
  }
  if (skipDepth_ > 0) {
    // Only an element of the same name deepens the skip: a note within a note goes 1, 2, 1, 0, and
    // the words of the verse resume at 0.
    if (!tag.empty && tag.name == skipName_) ++skipDepth_;
    if (!tag.empty && tag.name == "reference") {
      ++referenceDepth_;
      if (annotationDepth_ == 0 && tag.type == "annotateRef") annotationDepth_ = referenceDepth_;
    }
    if (!tag.empty && tag.name == "catchWord") inCatchWord_ = true;
    return;
  }
  if (strongs_ && tag.name == "w" && !tag.empty && !bookEnded_) {
    // Pushed even when empty, so that each closing w takes off the entry of its own opening tag.
    wordNumbers_.push_back(StrongsTags(tag.lemma));
  }
  if (tag.name == "div" && tag.type == "book" && tag.endMilestone) bookEnded_ = true;
  if (tag.name == "divineName" && !tag.empty) ++divineName_;
  if (!bookEnded_) {
    const bool ofJesus = tag.who == "Jesus";
    if (tag.name == "q" && !tag.empty) {
      // A closing tag does not say who speaks, so each open quotation leaves its answer on a
      // stack: another speaker's words quoted within those of Jesus close without ending the red
      // span.
      quotes_.push_back(ofJesus);
      if (ofJesus) {
        OpenSpan(text::SpanKind::kRed);
      }
    } else if (tag.name == "q" && ofJesus && tag.startMilestone) {
      OpenSpan(text::SpanKind::kRed);
    } else if (tag.name == "q" && tag.endMilestone && spanDepth_[0] > 0) {
      CloseSpan(text::SpanKind::kRed);
    } else if (tag.name == "transChange" && !tag.empty) {
      OpenSpan(text::SpanKind::kAdded);
    } else if (tag.name == "divineName" && !tag.empty) {
      OpenSpan(text::SpanKind::kDivine);
    } else if (tag.name == "title" && tag.canonical && !tag.empty) {
      ++counts_.canonicalTitles;
    }
  }
  // Inline tags leave no separator, so a word that is partly inside one stays in one piece.
  if (bookEnded_ || Contains(kInline, tag.name)) return;
  Separate();
  // An empty element has no closing tag, so a skip started on it would swallow the words that
  // follow.
  if (IsDropped(tag) && !tag.empty) {
    skipName_ = tag.name;
    skipDepth_ = 1;
    OpenSkipped(tag);
  }
}

void VerseText::Close(std::string_view name) {
  if (skipDepth_ > 0) {
    if (name == "reference" && referenceDepth_ > 0) {
      // Compared before the depth is lowered; the other way round, the annotation would not be
      // seen to end.
      if (referenceDepth_ == annotationDepth_) annotationDepth_ = 0;
      --referenceDepth_;
    }
    if (name == "catchWord") inCatchWord_ = false;
    if (name == skipName_ && --skipDepth_ == 0) {
      CloseSkipped();
      Separate();
    }
    return;
  }
  // An entry can close a divine name that opened in the verse before.
  if (name == "divineName" && divineName_ > 0) --divineName_;
  if (name == "w" && !wordNumbers_.empty()) {
    // The numbers follow the word they belong to, after a space, and go into text_ before an
    // enclosing span is closed, so they count as part of that span.
    if (!wordNumbers_.back().empty() && !bookEnded_) text_ += " " + wordNumbers_.back();
    wordNumbers_.pop_back();
  }
  if (!bookEnded_) {
    if (name == "q" && !quotes_.empty()) {
      if (quotes_.back()) CloseSpan(text::SpanKind::kRed);
      quotes_.pop_back();
    } else if (name == "transChange") {
      CloseSpan(text::SpanKind::kAdded);
    } else if (name == "divineName") {
      CloseSpan(text::SpanKind::kDivine);
    }
  }
  if (!bookEnded_ && !Contains(kInline, name)) Separate();
}

void VerseText::Characters(std::string_view utf8) {
  if (skipDepth_ > 0) {
    if (gathering_ && annotationDepth_ == 0 && !bookEnded_) gathered_ += utf8;
    if (gathering_ && inCatchWord_ && !bookEnded_) catchWord_ += utf8;
    return;
  }
  if (bookEnded_) return;
  const std::size_t start = text_.size();
  text_ += utf8;
  // The divine name is printed in small capitals; in plain text it is written in capitals, a
  // possessive "'s" after it as the module writes it ("LORD's").
  if (divineName_ > 0) {
    // Only this run, from start on, is raised. "Lord's" has its last byte spared and becomes
    // "LORD's"; the apostrophe is no letter and needs no sparing.
    std::size_t end = text_.size();
    if (std::string_view(text_).substr(start).ends_with("'s") ||
        std::string_view(text_).substr(start).ends_with("\u2019s")) {
      --end;
    }
    for (std::size_t i = start; i < end; ++i) {
      text_[i] = platform::UpperChar(text_[i]);
    }
  }
}

std::string VerseText::Finish(VerseMarkup* markup) const {
  if (markup == nullptr) return Clean(text_);
  *markup = VerseMarkup();
  // The offsets go in as one flat list and come out in the same order: two for each closed span,
  // two for each kind still open, one for each note. With one of each the indices are 0 and 1, 2
  // and 3, and 4, so the loops that read them must mirror the ones that fill the list.
  std::vector<std::size_t> places;
  for (const RawSpan& span : spans_) {
    places.push_back(span.start);
    places.push_back(span.end);
  }
  // A span still open at the end of the entry goes on to it.
  for (std::size_t k = 0; k < 3; ++k) {
    if (spanDepth_[k] == 0) continue;
    places.push_back(spanStart_[k]);
    places.push_back(text_.size());
  }
  for (const VerseMarkup::Note& note : notes_) places.push_back(note.place);
  std::string words = Clean(text_, &places);
  std::size_t i = 0;
  for (const RawSpan& span : spans_) {
    markup->spans.push_back({span.kind, places[i], places[i + 1]});
    i += 2;
  }
  for (std::size_t k = 0; k < 3; ++k) {
    if (spanDepth_[k] == 0) continue;
    markup->spans.push_back({static_cast<text::SpanKind>(k + 1), places[i], places[i + 1]});
    i += 2;
  }
  for (const VerseMarkup::Note& note : notes_) {
    markup->notes.push_back(note);
    markup->notes.back().place = places[i++];
  }
  markup->headings = headings_;
  return words;
}

std::string PlainTextOfEntry(std::string_view raw, bool strongs, VerseMarkup* markup,
                             MarkupCounts* counts) {
  VerseText verse(strongs);
  std::size_t at = 0;
  while (at < raw.size()) {
    const std::size_t open = raw.find('<', at);
    if (open != at) {
      const std::size_t end = open == std::string_view::npos ? raw.size() : open;
      // Tags are split off before entities are decoded, so an escaped less-than sign becomes text
      // and cannot start a tag.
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
      // When nothing follows the name, the search gives npos; npos - 1 is still far past the end,
      // and substr cuts it to the rest of the text.
      verse.Close(LocalName(inside.substr(1, inside.find_first_of(" \t\n", 1) - 1)));
      continue;
    }
    Tag tag;
    tag.empty = inside.back() == '/';
    if (tag.empty) inside.remove_suffix(1);
    // Capped at the size, because substr throws when its start lies past the end.
    const std::size_t nameEnd = std::min(inside.find_first_of(" \t\n"), inside.size());
    tag.name = LocalName(inside.substr(0, nameEnd));
    const std::string_view attributes = inside.substr(nameEnd);
    tag.type = AttributeValue(attributes, "type");
    tag.canonical = AttributeValue(attributes, "canonical") == "true";
    tag.endMilestone = !AttributeValue(attributes, "eID").empty();
    tag.lemma = AttributeValue(attributes, "lemma");
    tag.who = AttributeValue(attributes, "who");
    tag.startMilestone = !AttributeValue(attributes, "sID").empty();
    verse.Open(tag);
  }
  if (counts != nullptr) *counts += verse.Counts();
  return verse.Finish(markup);
}

// For text without markup: tags and entities are left as they stand, while spaces, invisible
// characters and backslash residue are treated as in Finish.
std::string CleanPlainText(std::string_view utf8) {
  return Clean(utf8);
}

}  // namespace importer
