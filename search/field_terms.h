// Field terms of the extended criterion: FIELD:operand, the operand any term that stands alone
// (word, =word, word*, *word, "a phrase"), limited to one field of the verses in the window.
// A field is of one of two shapes:
// - spans: places of the verse text (the words of Christ, the translators' words, the divine
//   name); the term stands where every letter of its place lies inside a span of the field;
// - texts: texts beside a verse (its notes, its headings, the reader's own note); the term
//   stands in the texts of the window's verses, taken as lines of their own.
// A field is added by a row of kFields and the values a caller gives it (FieldValues); a
// criterion with a field term finds nothing where its field has no values. A field that names
// sets of verses (a topic) is a texts field whose every verse of a set is given the set's name.
// Where a caller fills the values: AddSideData for the side data's fields; the finder and the
// shell add the reader's notes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/side_data.h"

namespace search::extended {

enum class Field : std::uint8_t { kNone, kRed, kAdded, kDivine, kNote, kTitle, kMyNote, kTopic };
inline constexpr int kFieldCount = 8;  // kNone included

enum class FieldShape : std::uint8_t { kSpans, kTexts };

struct FieldInfo {
  Field field;
  std::string_view name;  // as typed before the colon, in lower case
  FieldShape shape;
  std::string_view what;  // for the help texts
};

inline constexpr FieldInfo kFields[] = {
    {Field::kRed, "red", FieldShape::kSpans, "the words of Christ"},
    {Field::kAdded, "added", FieldShape::kSpans, "the words the translators added"},
    {Field::kDivine, "divine", FieldShape::kSpans, "the divine name"},
    {Field::kNote, "note", FieldShape::kTexts, "the notes of the translation"},
    {Field::kTitle, "title", FieldShape::kTexts, "the headings before a verse"},
    {Field::kMyNote, "mynote", FieldShape::kTexts, "the reader's own note on a verse"},
    {Field::kTopic, "topic", FieldShape::kTexts, "the names of the topics citing a verse"},
};

// The field of that name, a to z without regard to case; kNone when there is none.
Field FieldNamed(std::string_view name);
const FieldInfo& InfoOf(Field field);
// The names of the fields, "red, added, ..., mynote", for messages.
std::string FieldNames();

// A verse as the field values key it: book, chapter and verse packed (text::VerseKey).
std::uint32_t PackedKey(const text::VerseKey& key);

// What the fields hold of the verses of one translation, given by the caller before a search
// and only read during it (so threads may share it).
class FieldValues {
 public:
  // A span of a spans field: characters [start, start + length) of the verse's text.
  void AddSpan(Field field, const text::VerseKey& key, std::uint16_t start, std::uint16_t length);
  // A text of a texts field, in the book files' code page.
  void AddText(Field field, const text::VerseKey& key, std::string text);
  // The same on the verse of a recorded reference ("JOH 3:16"); false when it names none.
  bool AddTextOn(Field field, std::string_view reference, std::string text);
  // Whether any value of the field was given.
  bool Has(Field field) const { return has_[static_cast<std::size_t>(field)]; }

  struct SpanValue {
    Field field;
    std::uint16_t start;
    std::uint16_t length;
  };
  struct TextValue {
    Field field;
    std::string text;
  };
  struct VerseValues {
    std::vector<SpanValue> spans;
    std::vector<TextValue> texts;
  };
  // The values of a verse (packed key), or null.
  const VerseValues* Of(std::uint32_t key) const;

 private:
  std::unordered_map<std::uint32_t, VerseValues> verses_;
  std::array<bool, kFieldCount> has_ = {};
};

// The spans field of a kind of span of the side data.
Field FieldOfSpan(text::SpanKind kind);

// Adds what the side data holds of the fields among `wanted` (bit f: Field f): spans, notes and
// headings. False with `problem` when the file is damaged.
bool AddSideData(text::SideData& data, std::uint32_t wanted, FieldValues& values,
                 std::string& problem);

// The fields' view of one window, built beside its verse text: a line at a time, each line's
// verse known from the verse start before it in the window (a window that begins within a
// verse gives its first lines none).
struct FieldWindow {
  // Per character of the window text, bit f: it lies inside a span of field f.
  std::vector<std::uint8_t> inside;
  // Per texts field, the texts of the window's verses with a line end before, between and after
  // them, folded unless case counts.
  std::array<std::string, kFieldCount> texts;
  // The window's verse so far: its packed key (0: none) and the length of its text.
  std::uint32_t verse = 0;
  std::size_t verseLength = 0;
};

// Empties the window for the fields among `wanted`.
void StartFieldWindow(FieldWindow& window, std::uint32_t wanted);
// The window's next line, a verse start or not: `line` as the book holds it (its first 80
// characters), its verse text standing at `at` in the window text.
void AddFieldLine(FieldWindow& window, const FieldValues& values, std::uint32_t wanted,
                  std::string_view line, bool verseStart, std::size_t at, bool exactCase);

}  // namespace search::extended
