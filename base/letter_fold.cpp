/*
 * Compares a searched word with the text under one of four folds, the combinations of folding case
 * and folding accents. At compile time kTables maps each character to its key, and kForms is then
 * built by turning that map round, so the lookups at run time are plain indexing. FoundWord folds
 * its word once; FoldedEnd folds the text as it goes and compares keys, so both sides must use the
 * same fold. Characters are cast to unsigned char before they index, because a plain char above
 * 127 may be negative.
 */
#include "base/letter_fold.h"

#include <array>

namespace base {
namespace {

constexpr unsigned char kSmallAe = 145;  // æ
constexpr unsigned char kCapitalAe = 146;

// The small letters of code page 437 beyond ASCII that have a capital there, and it.
constexpr std::array<std::array<unsigned char, 2>, 8> kCasePairs = {{
    {129, 154},  // ü Ü
    {130, 144},  // é É
    {132, 142},  // ä Ä
    {134, 143},  // å Å
    {135, 128},  // ç Ç
    {145, 146},  // æ Æ
    {148, 153},  // ö Ö
    {164, 165},  // ñ Ñ
}};

// The bare letter of each letter of code page 437 beyond ASCII, 128 to 165 (0: none).
constexpr std::array<char, 38> kBare = {
    'C', 'u', 'e', 'a', 'a', 'a', 'a', 'c', 'e', 'e', 'e', 'i', 'i', 'i', 'A', 'A', 'E', 0,   0,
    'o', 'o', 'o', 'u', 'u', 'y', 'O', 'U', 0,   0,   0,   0,   0,   'a', 'i', 'o', 'u', 'n', 'N'};

constexpr char Capital(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - ('a' - 'A'));
  for (const auto& pair : kCasePairs) {
    if (u == pair[0]) return static_cast<char>(pair[1]);
  }
  return c;
}

constexpr char Bare(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u < 128 || u > 165 || kBare[u - 128] == 0) return c;
  return kBare[u - 128];
}

using Table = std::array<char, 256>;

// Per fold (bit 0: case, bit 1: accents) the key of every character.
constexpr std::array<Table, 4> kTables = [] {
  std::array<Table, 4> tables{};
  for (int fold = 0; fold < 4; ++fold) {
    for (int u = 0; u < 256; ++u) {
      char c = static_cast<char>(u);
      // Accents go first: à (133) has no capital among the pairs, so Capital before Bare would
      // leave it at 'a', apart from 'A'. In this order it becomes 'a', then 'A'.
      if ((fold & 2) != 0) c = Bare(c);
      if ((fold & 1) != 0) c = Capital(c);
      tables[static_cast<std::size_t>(fold)][static_cast<std::size_t>(u)] = c;
    }
  }
  return tables;
}();

std::size_t FoldIndex(LetterFold fold) {
  return (fold.caseFolded ? 1u : 0u) | (fold.accentsFolded ? 2u : 0u);
}

const Table& TableOf(LetterFold fold) {
  return kTables[FoldIndex(fold)];
}

// Per fold and key, the characters with that key.
constexpr auto kForms = [] {
  std::array<std::array<FoldForms, 256>, 4> forms{};
  for (std::size_t fold = 0; fold < 4; ++fold) {
    for (int u = 0; u < 256; ++u) {
      FoldForms& of =
          forms[fold][static_cast<unsigned char>(kTables[fold][static_cast<std::size_t>(u)])];
      // u climbs, which keeps each list ascending. The longest, 'A' with both folds on, has nine
      // characters and fits the twelve places.
      of.bytes[of.count++] = static_cast<unsigned char>(u);
    }
  }
  return forms;
}();

}  // namespace

char CaseFold(char c) {
  return kTables[1][static_cast<unsigned char>(c)];
}

char BareLetter(char c) {
  return kTables[2][static_cast<unsigned char>(c)];
}

bool HoldsAccents(std::string_view word) {
  for (const char c : word) {
    const auto u = static_cast<unsigned char>(c);
    // BareLetter leaves the ligatures as they are, so they need a test of their own.
    if (BareLetter(c) != c || u == kSmallAe || u == kCapitalAe) return true;
  }
  return false;
}

const char* FoldTable(LetterFold fold) {
  return TableOf(fold).data();
}

const FoldForms& FormsOf(LetterFold fold, char key) {
  return kForms[FoldIndex(fold)][static_cast<unsigned char>(key)];
}

char LetterFold::Key(char c) const {
  return TableOf(*this)[static_cast<unsigned char>(c)];
}

void FoldWord(std::string_view word, LetterFold fold, char* out) {
  const Table& table = TableOf(fold);
  for (const char c : word) *out++ = table[static_cast<unsigned char>(c)];
}

std::size_t FoldedEnd(std::string_view text, std::size_t at, std::string_view folded,
                      LetterFold fold) {
  const Table& table = TableOf(fold);
  std::size_t i = at;
  for (std::size_t j = 0; j < folded.size(); ++j, ++i) {
    if (i >= text.size()) return std::string_view::npos;
    const char key = table[static_cast<unsigned char>(text[i])];
    if (key == folded[j]) continue;
    const auto u = static_cast<unsigned char>(key);
    // A mismatch may still be a ligature facing two letters of the word. Both must be left in the
    // word: "ca" does not end inside an æ.
    if (!fold.accentsFolded || (u != kSmallAe && u != kCapitalAe) || j + 1 >= folded.size()) {
      return std::string_view::npos;
    }
    const bool small = u == kSmallAe;
    if (folded[j] != (small ? 'a' : 'A') || folded[j + 1] != (small ? 'e' : 'E')) {
      return std::string_view::npos;
    }
    // One character of the text has used up two of the word: "Cæsar" against "CAESAR" ends 5 past
    // `at`, not 6.
    ++j;
  }
  return i;
}

// One accent in the word makes all of its accents count: "café" still finds "CAFÉ", but not
// "cafe".
FoundWord::FoundWord(std::string_view word, bool accentsFolded)
    : key_(word), fold_{true, accentsFolded && !HoldsAccents(word)} {
  FoldWord(word, fold_, key_.data());
}

}  // namespace base
