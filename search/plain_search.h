// The search in its plainest form, step by step as the engine's rules state it: every word
// against every window line after every line read, an evaluation after every word, a walk
// to the end of the list for every record. The differential tests hold the engine to it.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/short_string.h"
#include "search/evaluator.h"
#include "search/tokenizer.h"
#include "search/verse_window.h"

namespace search::plain {

// The lines of a book file: CR, CR LF and LF end a line, character 26 ends the text, a line
// keeps at most 255 characters.
inline std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < bytes.size() && bytes[i] != 26) {
    std::string line;
    while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != 26) {
      if (line.size() < 255) line.push_back(bytes[i]);
      ++i;
    }
    if (i < bytes.size() && bytes[i] == '\r') {
      ++i;
      if (i < bytes.size() && bytes[i] == '\n') ++i;
    } else if (i < bytes.size() && bytes[i] == '\n') {
      ++i;
    }
    lines.push_back(line);
  }
  return lines;
}

inline bool IsStart(const std::string& line) {
  return !line.empty() && line[0] == text::VerseMark;
}

inline std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return s;
}

// How the searches compare a character when case and accents do not count, spelled out: the
// letters of code page 437 beyond ASCII (128 to 165: Ç ü é â ... ñ Ñ) by their capital and
// by their bare capital letters (æ and Æ stand for two).
inline std::string SpellingOf(unsigned char c, bool caseFolded, bool accentsFolded) {
  static const char* const kCapitals[] = {
      "\x80", "\x9a", "\x90", "\x83", "\x8e", "\x85", "\x8f", "\x80", "\x88", "\x89",
      "\x8a", "\x8b", "\x8c", "\x8d", "\x8e", "\x8f", "\x90", "\x92", "\x92", "\x93",
      "\x99", "\x95", "\x96", "\x97", "\x98", "\x99", "\x9a", "",     "",     "",
      "",     "",     "\xa0", "\xa1", "\xa2", "\xa3", "\xa5", "\xa5"};
  static const char* const kBare[] = {"C", "u", "e", "a", "a", "a", "a", "c",  "e",  "e",
                                      "e", "i", "i", "i", "A", "A", "E", "ae", "AE", "o",
                                      "o", "o", "u", "u", "y", "O", "U", "",   "",   "",
                                      "",  "",  "a", "i", "o", "u", "n", "N"};
  const bool beyond = c >= 128 && c <= 165 && kBare[c - 128][0] != '\0';
  if (accentsFolded && beyond) {
    std::string bare = kBare[c - 128];
    return caseFolded ? Upper(bare) : bare;
  }
  if (caseFolded && beyond) return kCapitals[c - 128];
  return std::string(
      1, static_cast<char>(caseFolded ? Upper(std::string(1, static_cast<char>(c)))[0] : c));
}

// The same, made once for every character: the searches below ask it at every place.
inline const std::string& Spelled(unsigned char c, bool caseFolded, bool accentsFolded) {
  static const auto kSpellings = [] {
    std::array<std::array<std::string, 256>, 4> spellings;
    for (std::size_t folds = 0; folds < 4; ++folds) {
      for (std::size_t k = 0; k < 256; ++k) {
        spellings[folds][k] =
            SpellingOf(static_cast<unsigned char>(k), (folds & 1) != 0, (folds & 2) != 0);
      }
    }
    return spellings;
  }();
  return kSpellings[(caseFolded ? 1u : 0u) | (accentsFolded ? 2u : 0u)][c];
}

// Whether the word has a letter beyond ASCII: it is compared with its accents, as typed.
inline bool HasLetterBeyondAscii(const std::string& word) {
  for (const char c : word) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 128 && u <= 165 && Spelled(u, false, true) != std::string(1, c)) return true;
  }
  return false;
}

// Where the word ends in the text when it begins at `at`, each character of both spelled as
// above: its spelling must be the text's from `at`, ending where a character's does; npos
// when it is not there.
inline std::size_t SpelledEnd(const std::string& text, std::size_t at, const std::string& word,
                              bool caseFolded, bool accentsFolded) {
  // The word's spelling is kept while the same word is looked for from place to place.
  thread_local std::string lastWord;
  thread_local int lastFolds = -1;
  thread_local std::string wanted;
  const int folds = (caseFolded ? 1 : 0) | (accentsFolded ? 2 : 0);
  if (folds != lastFolds || word != lastWord) {
    wanted.clear();
    for (const char c : word)
      wanted += Spelled(static_cast<unsigned char>(c), caseFolded, accentsFolded);
    lastWord = word;
    lastFolds = folds;
  }
  std::size_t spelled = 0;  // how much of the word's spelling the text has spelled
  std::size_t i = at;
  while (spelled < wanted.size() && i < text.size()) {
    const std::string& piece =
        Spelled(static_cast<unsigned char>(text[i++]), caseFolded, accentsFolded);
    if (piece.size() == 1) {  // most characters: one compared, no call
      if (wanted[spelled] != piece[0]) return std::string::npos;
      ++spelled;
      continue;
    }
    if (spelled + piece.size() > wanted.size() ||
        wanted.compare(spelled, piece.size(), piece) != 0) {
      return std::string::npos;
    }
    spelled += piece.size();
  }
  return spelled == wanted.size() ? i : std::string::npos;
}

struct Window {
  std::vector<std::string> lines;  // line 1 first, at most 40
  int held = 0;
};

inline void DropFirstLine(Window& w) {
  w.lines.erase(w.lines.begin());
  if (IsStart(w.lines.front())) --w.held;
}

inline void DropFirstVerse(Window& w) {
  do {
    w.lines.erase(w.lines.begin());
  } while (!IsStart(w.lines.front()));
  --w.held;
}

inline void AddLine(Window& w, const std::string& line, int n) {
  if (w.lines.size() == 40) DropFirstLine(w);
  w.lines.push_back(line.substr(0, 80));
  if (IsStart(line)) ++w.held;
  if (w.held == n + 1) DropFirstVerse(w);
}

// Appends the reference of the window's first verse start, when it has one.
inline void Record(const Window& w, std::vector<std::string>& found) {
  for (const std::string& line : w.lines) {
    if (!IsStart(line)) continue;
    const std::size_t pair = line.find("  ");
    const std::string reference = pair == std::string::npos ? "" : line.substr(1, pair - 1);
    found.push_back(reference.substr(0, 11));
    return;
  }
}

// The progress line's figures: lines read and matches recorded.
using Progress = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// One book: the references of its matches appended to found, and the figures of every
// progress line to progress when given. Pre: tokens form a valid criterion.
inline void SearchLines(const std::vector<std::string>& lines, int n, TokenList tokens,
                        std::vector<std::string>& found, Progress* progress = nullptr,
                        bool accentsFolded = false) {
  Window w;
  std::size_t next = 0;
  std::uint32_t matches = 0;
  while (next < lines.size()) {
    std::string line;
    do {
      line = lines[next++];
    } while (!IsStart(line) && w.lines.empty() && next < lines.size());
    if (w.lines.empty() && !IsStart(line)) break;
    AddLine(w, line, n);
    if (progress != nullptr && next % 32 == 0) progress->push_back({next, matches});

    for (int i = 1; tokens[i].Kind != kTerminator; ++i) {
      if (tokens[i].Kind == kWord) tokens[i].Matched = 0;
    }
    for (int i = 1; tokens[i].Kind != kTerminator; ++i) {
      if (tokens[i].Kind != kWord) continue;
      const std::string word = tokens[i].Text.str();
      const bool folds = accentsFolded && !HasLetterBeyondAscii(word);
      for (std::size_t j = 0; j < w.lines.size() && !tokens[i].Matched; ++j) {
        for (std::size_t at = 0; at < w.lines[j].size() && !tokens[i].Matched; ++at) {
          if (SpelledEnd(w.lines[j], at, word, true, folds) != std::string::npos) {
            tokens[i].Matched = 1;
          }
        }
      }
      if (EvaluateCriterion(tokens) == 'T') {
        Record(w, found);
        w = Window();
        ++matches;
        break;
      }
    }
  }
}

// The whole search: nothing for an invalid criterion.
inline std::vector<std::string> Search(const std::vector<std::vector<std::string>>& books,
                                       const std::string& criterion, int n,
                                       bool accentsFolded = false) {
  std::vector<std::string> found;
  TokenList tokens;
  TokenizeCriterion(String255(criterion), tokens);
  if (EvaluateCriterion(tokens) == 'E') return found;
  for (const auto& lines : books) SearchLines(lines, n, tokens, found, nullptr, accentsFolded);
  return found;
}

}  // namespace search::plain
