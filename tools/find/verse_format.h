// The template of --format, by which each verse is printed: %r its reference, %b the book's
// code, %c the chapter, %v the verse, %t its text, %T the translation's short name in
// capitals, %% a percent sign; \t a tab, \n a line end, \\ a backslash; the rest as it
// stands. A line end follows each verse.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace find {

class VerseFormat {
 public:
  // The template, or nothing with what is wrong in problem: a % or \ before another letter, or
  // at the end.
  static std::optional<VerseFormat> Parse(std::string_view text, std::string& problem);

  // The name %T gives from now on, such as "kjv" (shown as KJV).
  void SetTranslation(std::string_view shortName);
  // Appends one verse's line: the reference and text in code page 437, written in the
  // locale's encoding as the other forms write them.
  void Append(std::string& out, std::string_view reference, std::string_view text) const;

 private:
  enum class Field : char {
    kLiteral = 0,
    kReference = 'r',
    kBook = 'b',
    kChapter = 'c',
    kVerse = 'v',
    kText = 't',
    kTranslation = 'T',
  };
  struct Piece {
    Field field;
    std::string literal;
  };
  std::vector<Piece> pieces_;
  std::string translation_;
};

}  // namespace find
