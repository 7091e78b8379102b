// How the words of a search are compared with the text, letter by letter, in code page 437:
// without regard to case (every letter that has both cases there), and without regard to
// accents (a letter with one is its bare letter; the ligature æ stands for the two letters
// "ae"). The files, keys and DOS names keep the fold of a to z alone (platform/ascii.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// The capital of a letter that has one in code page 437 (a to z, ä, ç, é, ñ, ...); any other
// character as it is.
char CaseFold(char c);
// The letter without its accent, its case kept (é is e, É is E, ñ is n); any other character,
// the ligatures among them, as it is.
char BareLetter(char c);
// Whether the word holds a letter with an accent or a ligature: such a word is compared
// accents and all.
bool HoldsAccents(std::string_view word);

// How one word is compared: the table each character of the text passes through before it is
// compared with the word's own characters passed through the same table.
struct LetterFold {
  bool caseFolded = true;
  bool accentsFolded = false;
  // The character as it is compared.
  char Key(char c) const;
};

// The key of every character under the fold: 256 of them.
const char* FoldTable(LetterFold fold);
// The characters whose key under a fold is a given one, in ascending order.
struct FoldForms {
  std::uint8_t count = 0;
  unsigned char bytes[12] = {};
};
const FoldForms& FormsOf(LetterFold fold, char key);

// The word as the fold compares it, written into out (as long as the word).
void FoldWord(std::string_view word, LetterFold fold, char* out);

// Where the folded word (FoldWord's) that begins at `at` of the text ends; npos when it does
// not stand there. With accents folded, æ in the text stands for "ae" of the word (Æ for "AE").
std::size_t FoldedEnd(std::string_view text, std::size_t at, std::string_view folded,
                      LetterFold fold);

// A word as a plain criterion's word is found: as a part of a word of the text, without
// regard to case, and to accents when they are folded and the word is typed without them.
class FoundWord {
 public:
  FoundWord(std::string_view word, bool accentsFolded);
  // Where the word ends when it begins at `at` of the text; npos when it does not stand there.
  std::size_t EndAt(std::string_view text, std::size_t at) const {
    return FoldedEnd(text, at, key_, fold_);
  }

 private:
  std::string key_;
  LetterFold fold_;
};

}  // namespace base
