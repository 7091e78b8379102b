// The fields of a window worked out plainly, for the tests that hold the engine's field terms to
// the plain extended search: each verse's text is its lines' words joined by blanks, as a
// passage read back joins them; its spans mark characters of that text, and each line's
// characters are found in it. A line whose verse starts before the window has none.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "search/extended_plain.h"
#include "text/side_data.h"

namespace search::plain::extended {

// What a verse holds of the fields: its side data, the reader's notes on it and the names of
// the topics citing it.
struct PlainVerse {
  text::VerseSide side;
  std::vector<std::string> myNotes;
  std::vector<std::string> topics;
};

inline std::string Trimmed(const std::string& s) {
  const std::size_t from = s.find_first_not_of(" \t");
  if (from == std::string::npos) return "";
  return s.substr(from, s.find_last_not_of(" \t") + 1 - from);
}

inline WindowFields FieldsOf(const std::map<text::VerseKey, PlainVerse>& verses, const Window& w,
                             bool exactCase) {
  using search::extended::Field;
  WindowFields fields;
  const PlainVerse* verse = nullptr;
  std::string verseText;
  const auto add = [&](Field f, const std::string& s) {
    fields.texts[static_cast<std::size_t>(f)].push_back(exactCase ? s : Upper(s));
  };
  for (const std::string& line : w.lines) {
    std::string text = line;
    if (IsStart(line)) {
      const std::size_t pair = line.find("  ", 1);
      text = pair == std::string::npos ? "" : line.substr(pair + 2);
      verse = nullptr;
      verseText.clear();
      text::VerseKey key;
      if (pair != std::string::npos && text::KeyOfReference(line.substr(1, pair - 1), key)) {
        const auto found = verses.find(key);
        if (found != verses.end()) verse = &found->second;
      }
      if (verse != nullptr) {
        for (const text::VerseNote& note : verse->side.notes) add(Field::kNote, note.text);
        for (const std::string& heading : verse->side.headings) add(Field::kTitle, heading);
        for (const std::string& note : verse->myNotes) add(Field::kMyNote, note);
        for (const std::string& topic : verse->topics) add(Field::kTopic, topic);
      }
    }
    std::vector<std::uint32_t> inside(text.size(), 0);
    const std::string words = Trimmed(text);
    if (verse != nullptr && !words.empty()) {
      const std::size_t start = verseText.empty() ? 0 : verseText.size() + 1;
      verseText += (verseText.empty() ? "" : " ") + words;
      const std::size_t lead = text.find(words);
      for (const text::TextSpan& span : verse->side.spans) {
        const Field f = span.kind == text::SpanKind::kRed     ? Field::kRed
                        : span.kind == text::SpanKind::kAdded ? Field::kAdded
                                                              : Field::kDivine;
        for (std::size_t c = 0; c < words.size(); ++c) {
          if (start + c >= span.start && start + c < std::size_t{span.start} + span.length) {
            inside[lead + c] |= 1u << static_cast<unsigned>(f);
          }
        }
      }
    }
    fields.inside.push_back(inside);
  }
  return fields;
}

}  // namespace search::plain::extended
