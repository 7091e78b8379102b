/*
 * Tests the renumbering of single verses in both directions and of spans. References are written
 * as text, parsed, renumbered and compared as text again, so the cases also lean on
 * ParseReferences, VerseText and SpanText. The cases sit at the edges of the moved stretches,
 * where a bound wrong by one would show.
 */
#include "text/numbering.h"

#include <gtest/gtest.h>

#include <string>

namespace text {
namespace {

// Takes the first verse of the first span only. A failed parse is reported without stopping, so
// at(0) is there to throw rather than read from an empty list.
VerseNumber At(std::string_view reference) {
  std::vector<VerseSpan> spans;
  std::string problem;
  EXPECT_TRUE(ParseReferences(reference, spans, problem)) << reference;
  return {spans.at(0).book, spans[0].firstChapter, spans[0].firstVerse};
}

// The 18 King James verses the Reina-Valera holds under another number, and a verse of each
// stretch that moves with them.
TEST(Numbering, TheReinaValeraNumbersEighteenPlacesOtherwise) {
  // Some cases keep their number on purpose: NUM 13:33, SA1 24:22, HOS 12:14 and JON 2:10 stand
  // just after a stretch that moves, CH2 33:10 and CO2 13:12 just before one.
  const struct {
    const char* kingJames;
    const char* reinaValera;
  } cases[] = {
      {"NUM 12:16", "NUM 13:1"},  {"NUM 13:33", "NUM 13:33"}, {"NUM 29:40", "NUM 30:1"},
      {"NUM 30:15", "NUM 30:16"}, {"SA1 23:29", "SA1 24:1"},  {"SA1 24:22", "SA1 24:22"},
      {"SA2 20:26", "SA2 20:25"}, {"CH2 33:25", "CH2 33:24"}, {"CH2 33:10", "CH2 33:10"},
      {"JOB 35:16", "JOB 35:15"}, {"JOB 38:39", "JOB 39:1"},  {"JOB 38:40", "JOB 39:2"},
      {"JOB 38:41", "JOB 39:3"},  {"JOB 39:1", "JOB 39:4"},   {"JOB 40:1", "JOB 39:30"},
      {"JOB 40:6", "JOB 40:1"},   {"JOB 40:20", "JOB 40:15"}, {"JOB 40:21", "JOB 40:16"},
      {"JOB 40:22", "JOB 40:17"}, {"JOB 40:23", "JOB 40:18"}, {"JOB 40:24", "JOB 40:19"},
      {"JOB 41:1", "JOB 41:1"},   {"HOS 11:12", "HOS 12:1"},  {"HOS 12:14", "HOS 12:14"},
      {"JON 1:17", "JON 2:1"},    {"JON 2:1", "JON 2:2"},     {"JON 2:10", "JON 2:10"},
      {"ACT 19:41", "ACT 19:40"}, {"CO2 13:14", "CO2 13:13"}, {"CO2 13:12", "CO2 13:12"},
      {"JOH 3:16", "JOH 3:16"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        VerseText(Renumbered(At(c.kingJames), Numbering::kKingJames, Numbering::kReinaValera)),
        c.reinaValera)
        << c.kingJames;
  }
  // Back, a verse that holds several gives the first of them.
  for (const auto& [reinaValera, kingJames] : {std::pair{"JON 2:1", "JON 1:17"},
                                               {"JON 2:2", "JON 2:1"},
                                               {"JOB 39:30", "JOB 39:27"},
                                               {"JOB 40:1", "JOB 40:6"},
                                               {"ACT 19:40", "ACT 19:40"},
                                               {"CH2 33:24", "CH2 33:25"},
                                               {"HOS 12:1", "HOS 11:12"},
                                               {"GEN 1:1", "GEN 1:1"}}) {
    // ACT 19:40 holds the King James 19:40 and 19:41 and gives the first, its own number. CH2
    // 33:24 gives 33:25, because the King James 33:24 itself moved to 33:23.
    EXPECT_EQ(
        VerseText(Renumbered(At(reinaValera), Numbering::kReinaValera, Numbering::kKingJames)),
        kingJames)
        << reinaValera;
  }
  EXPECT_EQ(NumberingOf("rv1909"), Numbering::kReinaValera);
  EXPECT_EQ(NumberingOf("web"), Numbering::kKingJames);
}

TEST(Numbering, ASpanIsRenumberedAtBothEnds) {
  std::vector<VerseSpan> spans;
  std::string problem;
  // Three kinds of span: verses across two chapters, a whole chapter and a whole book.
  ASSERT_TRUE(ParseReferences("Jon 1:17-2:2; Jon 2; Jon", spans, problem)) << problem;
  // 1:17 becomes 2:1 and 2:2 becomes 2:3. Both ends now stand in one chapter, so the text names it
  // once.
  EXPECT_EQ(SpanText(Renumbered(spans[0], Numbering::kKingJames, Numbering::kReinaValera)),
            "JON 2:1-3");
  // The chapter's first verse moves from 2:1 to 2:2, since the Reina-Valera's 2:1 is the King
  // James 1:17.
  EXPECT_EQ(Renumbered(spans[1], Numbering::kKingJames, Numbering::kReinaValera).firstVerse, 2);
  // The verses that move lie inside the book and neither end is touched, so the span comes back
  // equal.
  EXPECT_EQ(Renumbered(spans[2], Numbering::kKingJames, Numbering::kReinaValera), spans[2]);
}

}  // namespace
}  // namespace text
