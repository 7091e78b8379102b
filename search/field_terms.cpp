/*
 * Looks fields up by name, gathers what each verse holds of them, and lays those values over a
 * search window as its lines arrive. AddSideData and the Add methods fill FieldValues under packed
 * verse keys. StartFieldWindow must then run before the window's first AddFieldLine, and lines
 * must come in text order, because the window carries the current verse and its length so far from
 * one line to the next. Spans end as bits per character, texts as lines of one string per field.
 */
#include "search/field_terms.h"

#include <algorithm>

#include "base/text.h"
#include "search/extended_criterion.h"
#include "text/verse_line.h"

namespace search::extended {
namespace {

constexpr std::uint32_t Bit(Field field) {
  return 1u << static_cast<unsigned>(field);
}

// A window's characters keep the spans fields in a byte each.
static_assert(std::ranges::all_of(kFields, [](const FieldInfo& info) {
  // AddFieldLine casts the bit to a byte, so a spans field numbered 8 would give 256, which
  // becomes 0, and its marks would vanish.
  return info.shape != FieldShape::kSpans || static_cast<unsigned>(info.field) < 8;
}));

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string Folded(std::string_view text, bool exactCase) {
  std::string folded(text);
  if (!exactCase) {
    for (char& c : folded) c = base::UpperChar(c);
  }
  return folded;
}

}  // namespace

Field FieldNamed(std::string_view name) {
  for (const FieldInfo& info : kFields) {
    // Equal lengths keep the index below within info.name.
    if (info.name.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; same && i < name.size(); ++i) {
      same = base::UpperChar(name[i]) == base::UpperChar(info.name[i]);
    }
    if (same) return info.field;
  }
  return Field::kNone;
}

const FieldInfo& InfoOf(Field field) {
  for (const FieldInfo& info : kFields) {
    if (info.field == field) return info;
  }
  // A field the table does not list gets the first entry, not an error.
  return kFields[0];
}

std::string FieldNames() {
  std::string names;
  for (const FieldInfo& info : kFields) {
    names += (names.empty() ? "" : ", ") + std::string(info.name);
  }
  return names;
}

// Book 1, chapter 2, verse 3 packs to 0x01002003. Keys stay distinct while chapter and verse are
// below 4096 and book below 256. FieldWindow uses 0 for no verse.
std::uint32_t PackedKey(const text::VerseKey& key) {
  return static_cast<std::uint32_t>(key.book) << 24 |
         static_cast<std::uint32_t>(key.chapter) << 12 | static_cast<std::uint32_t>(key.verse);
}

void FieldValues::AddSpan(Field field, const text::VerseKey& key, std::uint16_t start,
                          std::uint16_t length) {
  verses_[PackedKey(key)].spans.push_back({field, start, length});
  has_[static_cast<std::size_t>(field)] = true;
}

void FieldValues::AddText(Field field, const text::VerseKey& key, std::string text) {
  verses_[PackedKey(key)].texts.push_back({field, std::move(text)});
  has_[static_cast<std::size_t>(field)] = true;
}

// When the reference cannot be read, nothing is stored.
bool FieldValues::AddTextOn(Field field, std::string_view reference, std::string text) {
  text::VerseKey key;
  if (!text::KeyOfReference(reference, key)) return false;
  AddText(field, key, std::move(text));
  return true;
}

const FieldValues::VerseValues* FieldValues::Of(std::uint32_t key) const {
  const auto found = verses_.find(key);
  return found == verses_.end() ? nullptr : &found->second;
}

Field FieldOfSpan(text::SpanKind kind) {
  switch (kind) {
    case text::SpanKind::kRed:
      return Field::kRed;
    case text::SpanKind::kAdded:
      return Field::kAdded;
    case text::SpanKind::kDivine:
      return Field::kDivine;
  }
  return Field::kNone;
}

// Only fields whose bit is set in wanted are stored, so values gathered for one criterion may lack
// what another needs.
bool AddSideData(text::SideData& data, std::uint32_t wanted, FieldValues& values,
                 std::string& problem) {
  return data.ForEachVerse(
      [&](const text::VerseKey& key, const text::VerseSide& side) {
        for (const text::TextSpan& span : side.spans) {
          const Field field = FieldOfSpan(span.kind);
          if ((wanted & Bit(field)) != 0) values.AddSpan(field, key, span.start, span.length);
        }
        if ((wanted & Bit(Field::kNote)) != 0) {
          for (const text::VerseNote& note : side.notes)
            values.AddText(Field::kNote, key, note.text);
        }
        if ((wanted & Bit(Field::kTitle)) != 0) {
          for (const std::string& heading : side.headings) {
            values.AddText(Field::kTitle, key, heading);
          }
        }
      },
      problem);
}

void StartFieldWindow(FieldWindow& window, std::uint32_t wanted) {
  window.inside.clear();
  for (const FieldInfo& info : kFields) {
    if (info.shape == FieldShape::kTexts && (wanted & Bit(info.field)) != 0) {
      // With a line end here and one after each text, "a" and "b" become "\na\nb\n", so every text
      // is bounded on both sides.
      window.texts[static_cast<std::size_t>(info.field)] = "\n";
    }
  }
  window.verse = 0;
  window.verseLength = 0;
}

void AddFieldLine(FieldWindow& window, const FieldValues& values, std::uint32_t wanted,
                  std::string_view line, bool verseStart, std::size_t at, bool exactCase) {
  const std::string_view text = VerseText(line, verseStart);
  // This comes before the early returns, so that verses without fields have their zero bytes too.
  // The size never shrinks.
  window.inside.resize(std::max(window.inside.size(), at + text.size() + 1), 0);
  if (verseStart) {
    text::VerseKey key;
    // An unreadable reference gives 0, which keeps the lines that follow from taking the fields of
    // the verse before.
    window.verse = text::KeyOfReference(text::VerseReference(line), key) ? PackedKey(key) : 0;
    window.verseLength = 0;
  }
  const FieldValues::VerseValues* verse = window.verse == 0 ? nullptr : values.Of(window.verse);
  if (verse == nullptr) return;
  // Texts belong to the whole verse, so its continuation lines do not add them again.
  if (verseStart) {
    for (const FieldValues::TextValue& value : verse->texts) {
      if ((wanted & Bit(value.field)) == 0) continue;
      std::string& texts = window.texts[static_cast<std::size_t>(value.field)];
      texts += Folded(value.text, exactCase);
      texts += '\n';
    }
  }
  // The line's words join the verse's text as a passage read back joins them: trimmed, a blank
  // between them and the words before.
  std::size_t lead = 0;
  while (lead < text.size() && IsBlank(text[lead])) ++lead;
  std::size_t end = text.size();
  while (end > lead && IsBlank(text[end - 1])) --end;
  if (end == lead) return;
  // After "In the" (length 6), a line "beginning" starts at 7 and brings the length to 16.
  const std::size_t pieceStart = window.verseLength == 0 ? 0 : window.verseLength + 1;
  window.verseLength = pieceStart + (end - lead);
  for (const FieldValues::SpanValue& span : verse->spans) {
    if ((wanted & Bit(span.field)) == 0) continue;
    // Span offsets count in the joined verse text, so the span is cut to this line's piece. A span
    // at 4 of length 6, against a piece from 7 to 16, marks 7 to 9, the line's first three
    // characters after its leading blanks.
    const std::size_t from = std::max<std::size_t>(span.start, pieceStart);
    const std::size_t to = std::min<std::size_t>(span.start + span.length, window.verseLength);
    for (std::size_t c = from; c < to; ++c) {
      window.inside[at + lead + (c - pieceStart)] |= static_cast<std::uint8_t>(Bit(span.field));
    }
  }
}

}  // namespace search::extended
