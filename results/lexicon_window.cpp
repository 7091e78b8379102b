/*
 * Turns a list of Strong's numbers into lines of text and shows them in a scrolling window.
 * ShowLexicon has LinesOf build all the lines first, reading the lexicon once, and then passes
 * ShowScrollingLines a callback that draws a line by its index. Lexicon text is UTF-8 and goes
 * through Cp437OfUtf8 before it is measured and wrapped, so that one byte is one screen column.
 * Trouble with the lexicon becomes a line in the window, not a failure of the call.
 */
#include "results/lexicon_window.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/near_forms.h"
#include "platform/utf8.h"
#include "results/passage_frame.h"
#include "text/lexicon.h"
#include "tui/colours.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace results {
namespace {

// Where the text window stands, so that it covers it whole.
using namespace passage;

// The number also picks the drawing: DrawLine gives a line with one a heading colour for it, and a
// line without one the full width.
struct LexiconLine {
  std::string number;  // empty: a line of the entry's definition, or a message
  std::string text;
};

// The text in code page 437 without the words of which it can show no letter: the Greek
// letters of an alternate form, whose transliteration follows them.
std::string ShownWords(std::string_view utf8) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    // Without a further blank, find gives npos and the word runs to the end of the text; at then
    // passes the size and the loop ends.
    const std::size_t end = std::min(utf8.find(' ', at), utf8.size());
    const std::string_view word = utf8.substr(at, end - at);
    const std::string shown = Cp437OfUtf8(word);
    // Both tests are needed: a word that is a plain "?" in the source is kept, since it has no
    // byte from 0x80 up. A word with even one letter that can be shown stays, with "?" for the
    // rest.
    const bool unshown = shown.find_first_not_of('?') == std::string::npos &&
                         std::any_of(word.begin(), word.end(),
                                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // Blanks in a row yield empty words; skipping them leaves single blanks between the words and
    // none at the start.
    if (!word.empty() && !unshown) out += (out.empty() ? "" : " ") + shown;
    at = end + 1;
  }
  return out;
}

// Each number on a line of its own, its transliteration beside it, then its definition
// wrapped at blanks below it.
std::vector<LexiconLine> LinesOf(std::string_view dataPath,
                                 std::span<const ShortString<7>> numbers) {
  // The result is never empty: without numbers it holds a message, otherwise at least one line for
  // each number.
  std::vector<LexiconLine> lines;
  if (numbers.empty()) {
    lines.push_back({"", "The verses shown hold no Strong's numbers."});
    return lines;
  }
  std::error_code why;
  const std::optional<text::Lexicon> lexicon = text::ReadLexicon(dataPath, &why);
  if (!lexicon && why == std::errc::file_too_large) {
    // The shift by 20 turns bytes into MiB: 8388608 becomes 8.
    lines.push_back({"", "The lexicon (" + std::string(text::kLexiconFileName) + ") is over " +
                             std::to_string(text::kLargestLexicon >> 20) + " MiB: not read."});
  } else if (!lexicon && why == std::errc::no_such_file_or_directory) {
    lines.push_back(
        {"", "No lexicon beside the book files (" + std::string(text::kLexiconFileName) + ")."});
  } else if (!lexicon) {
    lines.push_back({"", "The lexicon beside the book files (" +
                             std::string(text::kLexiconFileName) +
                             ") cannot be read: " + why.message() + "."});
  }
  for (const ShortString<7>& number : numbers) {
    // A null entry means either no lexicon or a number it lacks; the two tests below part these
    // cases, and past them entry is not null. Without a lexicon the numbers are still listed,
    // below the message.
    const text::LexiconEntry* entry = lexicon ? lexicon->Find(number.view()) : nullptr;
    if (lexicon && entry == nullptr) {
      lines.push_back({number.str(), "not in the lexicon"});
      continue;
    }
    if (!lexicon) {
      lines.push_back({number.str(), ""});
      continue;
    }
    lines.push_back({number.str(), Cp437OfUtf8(entry->transliteration)});
    const std::string definition = ShownWords(entry->definition);
    std::size_t pos = 0;
    // Two columns go to the indent put before each piece.
    const std::size_t width = kTextWidth - 2;
    while (pos < definition.size()) {
      std::size_t end = pos + width;
      if (end >= definition.size()) {
        // The search for a blank includes position end, so a word ending exactly at the width
        // still fits. With a width of 10, "in the beginning" breaks at the blank at 6 into "in
        // the" and "beginning". A longer word is cut at the width; blank > pos keeps a blank
        // before this piece from moving pos backwards.
        end = definition.size();
      } else if (const std::size_t blank = definition.rfind(' ', end);
                 blank != std::string::npos && blank > pos) {
        end = blank;
      }
      lines.push_back({"", "  " + definition.substr(pos, end - pos)});
      pos = end;
      while (pos < definition.size() && definition[pos] == ' ') ++pos;
    }
  }
  return lines;
}

void DrawLine(const LexiconLine& line) {
  std::string_view text = line.text;
  if (!line.number.empty()) {
    tui::SetColors(tui::Role::PassageHeading);
    tui::WriteText(line.number);
    tui::SetColors(tui::Role::PassageText);
    tui::WriteText(" ");
    // The number and the blank after it use up part of the row: five characters leave the text six
    // columns fewer.
    text = text.substr(0, kTextWidth - line.number.size() - 1);
  }
  tui::WriteText(text.substr(0, kTextWidth));
}

}  // namespace

std::string Cp437OfUtf8(std::string_view utf8) {
  std::string out;
  while (!utf8.empty()) {
    const platform::Utf8Sequence sequence = platform::ReadUtf8Sequence(utf8);
    // A length of 0 counts as 1, so each pass removes at least one byte and the loop ends on
    // malformed input too.
    const std::size_t length = sequence.length == 0 ? 1 : sequence.length;
    utf8.remove_prefix(std::min(length, utf8.size()));
    if (sequence.status != platform::Utf8Status::kComplete) {
      out += '?';
      continue;
    }
    const char32_t c = sequence.codePoint;
    if (c >= 0x20 && c < 0x7F) {
      // The order matters: ASCII stands for itself, then an exact code such as 0x82 for "é" is
      // preferred to a near form. A code below 0x80 is not taken, and the character goes on to the
      // near forms.
      out += static_cast<char>(c);
    } else if (const int code = platform::UnicodeToCp437(c); code >= 0x80) {
      out += static_cast<char>(code);
    } else if (const char* letter = platform::AsciiLetterOf(c)) {
      out += letter;
    } else if (const char* symbol = platform::AsciiSymbolOf(c)) {
      out += symbol;
    } else {
      out += '?';
    }
  }
  return out;
}

bool ShowLexicon(std::string_view dataPath, std::span<const ShortString<7>> numbers) {
  const std::vector<LexiconLine> lines = LinesOf(dataPath, numbers);
  // The callback holds lines by reference, which works because the vector lives until this call
  // returns.
  return ShowScrollingLines(
      "Strong's Numbers", 'L', static_cast<int>(lines.size()),
      [&lines](int index) { DrawLine(lines[static_cast<std::size_t>(index)]); });
}

}  // namespace results
