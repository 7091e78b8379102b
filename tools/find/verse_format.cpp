/*
 * Turns a template such as "%r\t%t" into a list of pieces once, then prints verse after verse from
 * that list. Parse checks the whole template, so Append meets only known fields and has no failure
 * to report. SetTranslation supplies the name for %T and has to be called before Append for that
 * field to show it.
 */
#include "tools/find/verse_format.h"

#include <cstdint>

#include "base/text.h"
#include "text/reference.h"
#include "tools/find/found_text.h"

namespace find {

std::optional<VerseFormat> VerseFormat::Parse(std::string_view text, std::string& problem) {
  VerseFormat format;
  std::string literal;
  // Closes the literal gathered so far, so that it stands before the field that follows.
  // Neighbouring fields get no empty piece between them.
  const auto endLiteral = [&] {
    if (!literal.empty()) format.pieces_.push_back(Piece{Field::kLiteral, literal});
    literal.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '%' && c != '\\') {
      literal += c;
      continue;
    }
    // Both marks need a character after them; this check also keeps the read of the next one
    // inside the text.
    if (i + 1 == text.size()) {
      problem = std::string("the template ends in ") + c;
      return std::nullopt;
    }
    const char next = text[++i];
    if (c == '\\') {
      if (next != 't' && next != 'n' && next != '\\') {
        problem = std::string("\\") + next + " is none of \\t, \\n and \\\\";
        return std::nullopt;
      }
      literal += next == 't' ? '\t' : next == 'n' ? '\n' : '\\';
      continue;
    }
    switch (next) {
      case '%':
        literal += '%';
        continue;
      case 'r':
      case 'b':
      case 'c':
      case 'v':
      case 't':
      case 'T':
        endLiteral();
        // The cast needs the Field enumerators to have these letters as their values. A new field
        // needs its letter here, in the message below and a case in Append.
        format.pieces_.push_back(Piece{static_cast<Field>(next), ""});
        continue;
      default:
        problem = std::string("%") + next + " is none of %r, %b, %c, %v, %t, %T and %%";
        return std::nullopt;
    }
  }
  endLiteral();
  return format;
}

void VerseFormat::SetTranslation(std::string_view shortName) {
  translation_.clear();
  for (const char c : shortName) translation_ += base::UpperChar(c);
}

void VerseFormat::Append(std::string& out, std::string_view reference,
                         std::string_view text) const {
  std::uint32_t chapter = 0;
  std::uint32_t verse = 0;
  // When the reference does not give its numbers, %c and %v print nothing and the other pieces are
  // printed as usual.
  const bool numbered = text::ChapterAndVerse(reference, chapter, verse);
  for (const Piece& piece : pieces_) {
    switch (piece.field) {
      case Field::kLiteral:
        out += piece.literal;
        break;
      case Field::kReference:
        AppendText(out, reference);
        break;
      case Field::kBook:
        // For "JOH 1:3" this gives "JOH"; a reference shorter than three characters is taken
        // whole.
        AppendText(out, reference.substr(0, 3));
        break;
      case Field::kChapter:
        if (numbered) out += std::to_string(chapter);
        break;
      case Field::kVerse:
        if (numbered) out += std::to_string(verse);
        break;
      case Field::kText:
        AppendText(out, text);
        break;
      case Field::kTranslation:
        out += translation_;
        break;
    }
  }
  out += '\n';
}

}  // namespace find
