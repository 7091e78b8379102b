#include "text/word_forms.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace text {
namespace {

// A text's words: the forms are those it holds.
const std::set<std::string> kWords = {
    "LOVE",    "LOVED",    "LOVETH",  "LOVING",  "LOVEDST",  "LOVES",  "GLOVE",  "CARRY",
    "CARRIED", "CARRIETH", "STOP",    "STOPPED", "STOPPETH", "WASH",   "WASHES", "TAKE",
    "TOOK",    "TAKEN",    "TOOKEST", "SPEAK",   "SPAKE",    "SPOKEN", "SEE",    "SAW",
    "SEEN",    "SEED",     "SAY",     "SAITH",   "SAID"};

std::vector<std::string> FormsOf(const char* word) {
  return WordForms(word,
                   [](std::string_view form) { return kWords.count(std::string(form)) != 0; });
}

TEST(WordForms, RegularIrregularAndOlderFormsTheTextHolds) {
  const struct {
    const char* word;
    std::vector<std::string> forms;
  } cases[] = {
      // The final e goes before an ending that begins with e or i; a word holding it is no form.
      {"LOVE", {"LOVE", "LOVED", "LOVEDST", "LOVES", "LOVETH", "LOVING"}},
      {"CARRY", {"CARRY", "CARRIED", "CARRIETH"}},  // y after a consonant is i
      {"STOP", {"STOP", "STOPPED", "STOPPETH"}},    // the last consonant doubled
      {"WASH", {"WASH", "WASHES"}},
      // WordNet's irregular verbs, read at build: a form has its base's forms, none of its own.
      {"TAKE", {"TAKE", "TAKEN", "TOOK"}},
      {"TOOK", {"TOOK", "TAKE", "TAKEN"}},
      // A verb with an irregular past has no regular one: seed is no form of see.
      {"SEE", {"SEE", "SAW", "SEEN"}},
      // The older forms WordNet lacks.
      {"SPEAK", {"SPEAK", "SPAKE", "SPOKEN"}},
      {"SAY", {"SAY", "SAID", "SAITH"}},
      // A word the text does not hold has the forms it holds.
      {"SPOKE", {"SPAKE", "SPEAK", "SPOKEN"}},
      {"ZEBRA", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(FormsOf(c.word), c.forms) << c.word;
}

}  // namespace
}  // namespace text
