/*
 * Tests the normal form of the numbers, the hiding of number tags in a text, and the lexicon
 * itself. The lexicon is first built from a string and then read from a temporary folder, whose
 * one file name is in turn missing, a folder, a good file and a file too big. Those steps share
 * the folder and the error code, so their order matters.
 */
#include "text/lexicon.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support/temp_dir.h"
#include "text/strongs_tags.h"

namespace text {
namespace {

TEST(StrongsNumbers, TakeEveryWayOfWritingOne) {
  const struct {
    const char* text;
    const char* normal;  // nullptr: no number
  } cases[] = {
      {"G25", "G0025"},    {"g0025", "G0025"}, {"<G0025>", "G0025"}, {"H430", "H0430"},
      {"G00025", "G0025"}, {"H8674", "H8674"}, {"G12345", "G12345"}, {"G", nullptr},
      {"G0", nullptr},     {"X25", nullptr},   {"G2a", nullptr},     {"25", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const auto normal = NormalStrongsNumber(c.text);
    if (c.normal == nullptr) {
      EXPECT_FALSE(normal.has_value()) << c.text;
    } else {
      // A missing number shows up as "none" in a failed comparison instead of throwing.
      EXPECT_EQ(normal.value_or("none"), c.normal) << c.text;
    }
  }
}

TEST(StrongsTags, AreHiddenWithTheBlankBeforeThem) {
  // The tag goes with the blank before it; at the start of a text, where there is none, the blank
  // after it goes. Tags with too few digits or another letter stay as plain text.
  const struct {
    const char* tagged;
    const char* plain;
  } cases[] = {
      {"so <G3779> loved <G0025> the world <G2889>, that", "so loved the world, that"},
      {"<H0430> God", "God"},
      {"LORD <H3068>'s house", "LORD's house"},
      {"two <G0025> <H0430>.", "two."},
      {"a <G25> b <X0025> <G002>", "a <G25> b <X0025> <G002>"},
      {"no tags at all", "no tags at all"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutStrongsTags(c.tagged), c.plain) << c.tagged;
  // A number that comes back is listed once, in the place where it first stood.
  EXPECT_EQ(StrongsTagsIn("him <G0846> should <G0622> perish <G0622> him <G0846>"),
            (std::vector<std::string>{"G0846", "G0622"}));
}

// Every place of a tagged text, as the text shown places it: the words of "loved" and "the"
// stand where they are shown.
TEST(StrongsTags, PlacesOfTheTaggedTextInTheTextShown) {
  const std::string tagged = "so loved <G0025> the world";
  const std::vector<std::size_t> hidden = ShownPlaces(tagged, false);
  const std::string shown = WithoutStrongsTags(tagged);
  // One place for each byte and one more for the end of the text.
  ASSERT_EQ(hidden.size(), tagged.size() + 1);
  for (const char* word : {"so", "loved", "the", "world"}) {
    const std::size_t at = tagged.find(word);
    EXPECT_EQ(shown.substr(hidden[at], std::string_view(word).size()), word) << word;
  }
  // The '<' is byte 9 of the tagged text, but the blank at 8 is hidden with the tag, so both fall
  // at place 8, right after "loved".
  EXPECT_EQ(hidden[tagged.find('<')], std::string("so loved").size());
  EXPECT_EQ(hidden.back(), shown.size());
  const std::vector<std::size_t> kept = ShownPlaces(tagged, true);
  // With the tags kept nothing shifts: the '<' at 9 stays at 9.
  EXPECT_EQ(kept[9], 9u);
  EXPECT_EQ(kept.back(), tagged.size());
}

TEST(Lexicon, FindsEntriesByNumberAndPassesOverDamagedLines) {
  const LexiconEntry love{"G0025",       "\xCE\xB1", "agap\xC3\xA1\xC5\x8D",
                          "ag-ap-ah'-o", "to love",  "perhaps from"};
  const LexiconEntry god{"H0430", "\xD7\x90", "'el", "el-o-heem'", "gods", ""};
  // H0430 stands before G0025 here, so Find works only if the constructor sorts. Of the two bad
  // lines one has too few fields; the other has six, but its first is no number.
  const std::string text = LexiconLine(god) + "\n" + "G0001\tshort line\n" +
                           "not a number\ta\tb\tc\td\te\n" + LexiconLine(love) + "\n";
  const Lexicon lexicon(text);
  EXPECT_EQ(lexicon.size(), 2u);
  ASSERT_NE(lexicon.Find("G0025"), nullptr);
  EXPECT_EQ(lexicon.Find("G0025")->transliteration, love.transliteration);
  EXPECT_EQ(lexicon.Find("H0430")->definition, "gods");
  EXPECT_EQ(lexicon.Find("G0001"), nullptr);
  // G0026 would stand between the two entries, so the search lands on H0430 and must refuse it.
  EXPECT_EQ(lexicon.Find("G0026"), nullptr);

  test_support::TempDir folder;
  EXPECT_FALSE(ReadLexicon(folder.path().string() + "/").has_value());
  std::error_code why;
  EXPECT_FALSE(ReadLexicon(folder.path().string() + "/", &why).has_value());
  EXPECT_EQ(why, std::errc::no_such_file_or_directory);
  // A lexicon that cannot be read says why.
  std::filesystem::create_directory(folder.path() / std::string(kLexiconFileName));
  // A folder under the lexicon's name is found but cannot be read as a file. The path is given
  // without its last separator, which ReadLexicon adds.
  EXPECT_FALSE(ReadLexicon(folder.path().string(), &why).has_value());
  EXPECT_EQ(why, std::errc::permission_denied) << why.message();
  // The name must be free again before a file can be written under it.
  std::filesystem::remove(folder.path() / std::string(kLexiconFileName));
  folder.Write(std::string(kLexiconFileName), text);
  const auto read = ReadLexicon(folder.path().string() + "/");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->size(), 2u);

  // A file over the bound is read no further than it, and named as too big.
  std::string big = text;
  // The good entries still stand at the front and the rest is empty lines, so only the size, one
  // byte over the bound, can make the read fail.
  big.resize(kLargestLexicon + 1, '\n');
  folder.Write(std::string(kLexiconFileName), big);
  EXPECT_FALSE(ReadLexicon(folder.path().string() + "/", &why).has_value());
  EXPECT_EQ(why, std::errc::file_too_large) << why.message();
}

}  // namespace
}  // namespace text
