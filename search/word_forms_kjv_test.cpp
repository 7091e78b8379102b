// The forms of a word (~word) in the imported King James text: for a table of words, the forms
// its vocabulary holds, and the verses of ~word, which are those of its forms as whole words.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "search/book_reader.h"
#include "search/extended_criterion.h"
#include "search/text_words.h"
#include "search/word_index.h"
#include "test_support/books.h"
#include "text/book_table.h"
#include "text/library.h"

namespace search {
namespace {

// One row of the table. The test compares whole vectors, so a missing form, an additional one or a
// different order fails it.
struct Forms {
  const char* word;
  const char* forms;  // blank-separated, the word first, then in alphabetical order
};

// Regular endings, WordNet's irregular verbs and the King James text's older forms.
constexpr Forms kForms[] = {
    {"take", "take taken takest taketh taking took"},
    {"speak", "speak spake speakest speaketh speaking spoken"},
    {"say", "say said saidst saith sayest saying"},
    {"go", "go goest goeth going gone went"},
    {"slay", "slay slain slayeth slaying slew"},
    {"beget", "beget begat begettest begetteth begotten"},
    {"work", "work worketh working works wrought"},
    {"love", "love loved lovedst loves lovest loveth loving"},
    {"come", "come came comest cometh coming"},
    {"give", "give gave given givest giveth giving"},
    {"see", "see saw seeing seen seest seeth"},
    {"know", "know knew knowest knoweth knowing known"},
    {"make", "make made makest maketh making"},
    {"bring", "bring bringest bringeth bringing brought"},
    {"hear", "hear heard hearest heareth hearing"},
    {"eat", "eat ate eaten eatest eateth eating"},
    {"drink", "drink drank drinketh drinking drinks drunk"},
    {"swear", "swear sware sweareth swearing sworn"},
    {"cleave", "cleave clave cleaveth cleft cloven"},
    {"break", "break brake breakest breaketh breaking broken"},
    {"bear", "bear bare bearest beareth bearing bears bore born borne"},
    {"get", "get gat getteth getting got gotten"},
    {"drive", "drive drave driven driveth driving drove"},
    {"have", "have had hadst hast hath having"},
    {"do", "do did didst doest doeth doing done dost doth"},
    {"dig", "dig digged diggeth"},
    {"help", "help helped helpeth helping helps holpen"},
    {"build", "build builded buildedst buildest buildeth building built"},
    {"tread", "tread treadeth treading trodden trode"},
    {"strike", "strike strake striketh struck"},
    {"write", "write writest writeth writing written wrote"},
    {"sit", "sit sat sittest sitteth sitting"},
    {"stand", "stand standest standeth standing stood"},
    {"fall", "fall fallen fallest falleth falling fell"},
    {"rise", "rise risen risest riseth rising rose"},
    {"smite", "smite smitest smiteth smiting smitten smote"},
    {"die", "die died diest dieth dying"},
    {"sing", "sing sang singeth singing sung"},
    {"pray", "pray prayed prayest prayeth praying"},
    {"walk", "walk walked walkedst walkest walketh walking"},
};

// Cuts at white space, so runs of blanks give no empty words.
std::vector<std::string> Split(const std::string& words) {
  std::vector<std::string> split;
  std::istringstream in(words);
  for (std::string word; in >> word;) split.push_back(word);
  return split;
}

// Changes only a to z, by the fixed distance of 32 in ASCII ('a' is 97, 'A' is 65), so the result
// does not depend on a locale.
std::string Upper(std::string word) {
  for (char& c : word) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return word;
}

// Opens the imported text and its word index anew for each test, and runs criteria over all its
// books.
class KjvForms : public ::testing::Test {
 protected:
  void SetUp() override {
    // With the variable unset, the text is looked for in "kjv" under the current directory.
    const char* build = std::getenv("VERADYNE_BUILD");
    const std::filesystem::path dir = std::filesystem::path(build != nullptr ? build : "") / "kjv";
    // The skip leaves SetUp at once and the test body is not run, so a machine without the
    // imported text reports a skipped test and not a failed one.
    if (!std::filesystem::exists(dir / "GEN.TXT")) GTEST_SKIP() << "no text in " << dir;
    // Joining an empty last part gives the directory's name a separator at its end.
    library_ = text::Library((dir / "").string());
    std::string problem;
    index_ = WordIndex::Open(library_, problem);
    // The message can be empty: Open also answers nullptr, with no problem told, when the index
    // file cannot be opened to read.
    ASSERT_NE(index_, nullptr) << problem;
    forms_ = FormsIn(library_, index_.get());
  }

  // Parses the criterion with the forms at hand, so that ~word can be resolved, and returns what
  // the search over the whole library finds. The parsed criterion must outlive the search, as the
  // lambda refers to it.
  std::vector<std::string> Verses(const std::string& criterion) {
    const auto parsed = std::make_unique<extended::Criterion>();
    // A criterion that does not parse is reported with its text, but the search below still runs.
    EXPECT_FALSE(extended::ParseCriterion(criterion, false, *parsed, false, &forms_).failed())
        << criterion;
    text::BookSelection all;
    for (auto& flag : all.flag) flag = 1;
    const SearchPlan plan{.narrow = true};
    return test_support::PooledSearch(
        library_, all, 2,
        [&](BookReader& reader) { PrepareExtendedReader(reader, *parsed, 1, plan); }, index_.get());
  }

  text::Library library_;
  std::unique_ptr<const WordIndex> index_;
  // Made from the library and the raw index pointer, and declared behind both: members are
  // destroyed in reverse order, so it goes first.
  extended::FormsOf forms_;
};

// Checks each row in two ways: the forms must be exactly the row's, and ~word must find the same
// verses as its forms joined by hand.
TEST_F(KjvForms, EachWordHasExactlyItsFormsAndFindsTheirVerses) {
  for (const Forms& row : kForms) {
    std::vector<std::string> expected = Split(row.forms);
    for (std::string& form : expected) form = Upper(form);
    // Asked for in capitals and compared with capitals, while the table is written in small
    // letters.
    EXPECT_EQ(forms_(Upper(row.word)), expected) << row.word;
    std::string whole;
    for (const std::string& form : Split(row.forms)) {
      // Builds the same search without ~: the row of "dig" becomes "=dig | =digged | =diggeth".
      whole += (whole.empty() ? "=" : " | =") + form;
    }
    EXPECT_EQ(Verses(std::string("~") + row.word), Verses(whole)) << row.word;
  }
}

TEST_F(KjvForms, TakeFindsTheVersesOfItsSixForms) {
  const std::vector<std::string> take = Verses("~take");
  EXPECT_EQ(take, Verses("=take | =took | =taken | =taketh | =takest | =taking"));
  // The comparison above would also hold if both searches found nothing; this floor rules that
  // out.
  EXPECT_GT(take.size(), 900u);
  // A form typed finds the same; its case is kept, as the whole words' is.
  EXPECT_EQ(Verses("~took"), take);
  // The parentheses make the whole row of forms one side of the &, as ~TAKE is by itself.
  EXPECT_EQ(Verses("~TAKE & =Abraham"),
            Verses("(=take | =took | =taken | =taketh | =takest | =taking) & =Abraham"));
}

}  // namespace
}  // namespace search
