// Strong's lexicon beside a translation's book files: one entry a number, read whole from the
// file the importer writes (UTF-8 text, an entry a line, its fields between tabs, lines in
// the order of their numbers).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace text {

// The lexicon's file name in a translation's data folder.
inline constexpr std::string_view kLexiconFileName = "STRONGS.LEX";

struct LexiconEntry {
  std::string number;           // "G0025", "H0430"
  std::string word;             // the original word in its own letters (UTF-8)
  std::string transliteration;  // in Latin letters (UTF-8)
  std::string pronunciation;    // may be empty
  std::string definition;       // the definitions, with any alternate forms between them
  std::string derivation;       // where the word comes from; may be empty
};

// A Strong's number in the form the book text writes it: "G25", "g0025", "<G0025>" give
// "G0025"; nothing for a text that is no such number.
std::optional<std::string> NormalStrongsNumber(std::string_view text);

// One line of the lexicon file for the entry, without its line end; the fields hold no tab.
std::string LexiconLine(const LexiconEntry& entry);

class Lexicon {
 public:
  // Takes the text of a lexicon file; lines that are not entries are passed over.
  explicit Lexicon(std::string_view text);
  // The entry of a number in the normal form, or nothing.
  const LexiconEntry* Find(std::string_view number) const;
  std::size_t size() const { return entries_.size(); }

 private:
  std::vector<LexiconEntry> entries_;
};

// Far beyond Strong's own (2 MiB): a bigger file is no lexicon, and is not read into memory.
inline constexpr std::size_t kLargestLexicon = std::size_t{64} << 20;

// The lexicon in dataPath's folder (a data path as the searcher writes it, ending in a
// separator, or a folder name); nothing when it is missing or cannot be read, and then `why`,
// when given, says which in the system's words (missing: no_such_file_or_directory; a file
// over kLargestLexicon, read no further: file_too_large).
std::optional<Lexicon> ReadLexicon(std::string_view dataPath, std::error_code* why = nullptr);

}  // namespace text
