// Looking up the verses of a reference in a book file.
#include "text/verse_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/book_files.h"
#include "text/verse_line.h"

namespace text {
namespace {

using test_support::TempDir;
using test_support::WriteBook;

const std::string kMark(1, VerseMark);

// Two chapters; the second lacks its verse 2, as some translations leave a verse out.
const std::string kBook = "Heading\r\n" + kMark + "TST 1:1  One,\r\ntwo lines.\r\n" + kMark +
                          "TST 1:2  Two.\r\n" + kMark + "TST 1:3  Three.\r\n" + kMark +
                          "TST 2:1  Four.\r\n" + kMark + "TST 2:3  Five.\r\n" + kMark +
                          "TST 10:1  Six.\r\n";

class Lookup : public ::testing::Test {
 protected:
  void SetUp() override { WriteBook(dir_, "TST", kBook); }
  // The references a span of book 1 gives, or "!" and the outcome's number.
  std::string Found(std::uint16_t fc, std::uint16_t fv, std::uint16_t lc, std::uint16_t lv) {
    const VerseSpan span{1, fc, fv, lc, lv};
    std::string out;
    const LookupOutcome outcome = LookUpVerses(File(), span, [&](std::string_view reference) {
      out += (out.empty() ? "" : ",") + std::string(reference);
      return true;
    });
    if (outcome != LookupOutcome::kFound) out += "!" + std::to_string(static_cast<int>(outcome));
    return out;
  }
  std::string File() const { return (dir_.path() / "TST.TXT").string(); }

  TempDir dir_;
};

TEST_F(Lookup, GivesTheFilesVersesOfTheSpanInFileOrder) {
  const struct {
    std::uint16_t fc, fv, lc, lv;
    const char* references;
  } cases[] = {
      {1, 2, 1, 2, "TST 1:2"},
      {1, 2, 2, 1, "TST 1:2,TST 1:3,TST 2:1"},
      {1, 1, 1, kLastOne, "TST 1:1,TST 1:2,TST 1:3"},
      {2, 1, 2, 3, "TST 2:1,TST 2:3"},  // the verse the file lacks is passed over
      {1, 1, kLastOne, kLastOne, "TST 1:1,TST 1:2,TST 1:3,TST 2:1,TST 2:3,TST 10:1"},
      {10, 1, 10, 1, "TST 10:1"},
      {2, 2, 2, 2, "!1"},  // kNoVerse
      {3, 1, 3, kLastOne, "!1"},
      // Past the end of a chapter or the book: as far as it goes, and cut short (4).
      {1, 2, 1, 9, "TST 1:2,TST 1:3!4"},
      {10, 1, 10, 5, "TST 10:1!4"},
      {2, 3, 4, kLastOne, "TST 2:3!4"},
      {2, 1, 2, 2, "TST 2:1"},  // the chapter goes on after the verse it lacks
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Found(c.fc, c.fv, c.lc, c.lv), c.references) << c.fc << ":" << c.fv;
  }
}

TEST_F(Lookup, StopsWhenAskedAndSaysWhenTheFileIsMissing) {
  int taken = 0;
  const VerseSpan all{1};
  EXPECT_EQ(LookUpVerses(File(), all, [&](std::string_view) { return ++taken < 2; }),
            LookupOutcome::kFound);
  EXPECT_EQ(taken, 2);
  EXPECT_EQ(
      LookUpVerses((dir_.path() / "NONE.TXT").string(), all, [](std::string_view) { return true; }),
      LookupOutcome::kNoFile);
}

TEST_F(Lookup, ARunOfSpansInBookOrderIsReadInOnePass) {
  const std::vector<VerseSpan> spans = {
      {1, 1, 2, 1, 2}, {1, 2, 2, 2, 2}, {1, 2, 3, 10, 1}, {1, 1, 1, 1, 1}, {2, 1, 1, 1, 1}};
  EXPECT_EQ(SpansInOrder(spans), 3u);                        // 1:1 goes back in the book
  EXPECT_EQ(SpansInOrder(std::span(spans).subspan(3)), 1u);  // another book follows
  EXPECT_EQ(SpansInOrder({}), 0u);
  std::vector<LookupOutcome> outcomes(3);
  std::string taken;
  LookUpSpans(File(), std::span(spans).first(3), outcomes,
              [&](std::size_t span, std::string_view reference) {
                taken += std::to_string(span) + "=" + std::string(reference) + ",";
                return true;
              });
  EXPECT_EQ(taken, "0=TST 1:2,2=TST 2:3,2=TST 10:1,");
  EXPECT_EQ(outcomes, (std::vector<LookupOutcome>{LookupOutcome::kFound, LookupOutcome::kNoVerse,
                                                  LookupOutcome::kFound}));
  LookUpSpans((dir_.path() / "NONE.TXT").string(), std::span(spans).first(2),
              std::span(outcomes).first(2), [](std::size_t, std::string_view) { return true; });
  EXPECT_EQ(outcomes[0], LookupOutcome::kNoFile);
  EXPECT_EQ(outcomes[1], LookupOutcome::kNoFile);
}

}  // namespace
}  // namespace text
