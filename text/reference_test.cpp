#include "text/reference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace text {
namespace {

// The spans of a text written back with our codes, joined by "; ", or "!" and the message.
std::string Parsed(const std::string& text) {
  std::vector<VerseSpan> spans;
  std::string problem;
  if (!ParseReferences(text, spans, problem)) return "!" + problem;
  std::string out;
  for (const VerseSpan& span : spans) {
    if (!out.empty()) out += "; ";
    out += SpanText(span);
  }
  return out;
}

TEST(References, ReadEveryFormPeopleWrite) {
  const struct {
    const char* text;
    const char* spans;
  } cases[] = {
      {"JOH 3:16", "JOH 3:16"},
      {"joh 3:16", "JOH 3:16"},
      {"John 3:16", "JOH 3:16"},
      {"Jn 3:16", "JOH 3:16"},
      {"Jhn 3:16", "JOH 3:16"},
      {"JOHN 3:16", "JOH 3:16"},
      {"1 John 4:8", "JO1 4:8"},
      {"1Jn 4:8", "JO1 4:8"},
      {"I John 4:8", "JO1 4:8"},
      {"First John 4:8", "JO1 4:8"},
      {"JO1 4:8", "JO1 4:8"},
      {"iii jn 1:4", "JO3 1:4"},
      {"Song of Solomon 2:1", "SON 2:1"},
      {"Song of Songs 2:1", "SON 2:1"},
      {"Psalm 23", "PSA 23"},
      {"Ps 23:1", "PSA 23:1"},
      {"Mt 5:3-12", "MAT 5:3-12"},
      {"Rev 22:21", "REV 22:21"},
      {"John.3.16", "JOH 3:16"},
      {"1John.4.8", "JO1 4:8"},
      {"John.3.16-John.3.18", "JOH 3:16-18"},
      {"Gen.1.31-Gen.2.3", "GEN 1:31-2:3"},
      {"JOH 3:16-18", "JOH 3:16-18"},
      {"JOH 3:16 - 18", "JOH 3:16-18"},
      {"GEN 1:31-2:3", "GEN 1:31-2:3"},
      {"Gen 1-2", "GEN 1-2"},
      {"Gen 1-2:3", "GEN 1:1-2:3"},
      {"PSA 23", "PSA 23"},
      {"Jude 3", "JUD 1:3"},
      {"Jude 1:3", "JUD 1:3"},
      {"Phm 10", "PHM 1:10"},
      {"Obadiah 3-4", "OBA 1:3-4"},
      {"Jude", "JUD"},
      {"Genesis", "GEN"},
      {"JOH 3:16; ROM 5:8", "JOH 3:16; ROM 5:8"},
      {"JOH 3:16, ROM 5:8", "JOH 3:16; ROM 5:8"},
      {"John 3:16,18", "JOH 3:16; JOH 3:18"},
      {"John 3:16, 18-20", "JOH 3:16; JOH 3:18-20"},
      {"John 3:16; 4:1", "JOH 3:16; JOH 4:1"},
      {"John 3:16; 5", "JOH 3:16; JOH 5"},
      {"Ps 23, 24", "PSA 23; PSA 24"},
      {"Jude 3, 5", "JUD 1:3; JUD 1:5"},
      {"John 3:16, 1 John 4:8", "JOH 3:16; JO1 4:8"},
      {"SA1 3:4", "SA1 3:4"},
      {"2 Sam 3:4", "SA2 3:4"},
      {"1Kgs 1:1", "KI1 1:1"},
      {"Joel 2:28", "JOE 2:28"},
      {"Job 1:1", "JOB 1:1"},
      {"Phil 4:13", "PHI 4:13"},
      {"Philemon 1", "PHM 1:1"},
      {"Eccl 1:2", "ECC 1:2"},
      {"Isaiah 53:5", "ISA 53:5"},
      {"Is 53:5", "ISA 53:5"},
      {"Jas 1:5", "JAM 1:5"},
      {"JOH3:16", "JOH 3:16"},
      {"  JOH 3:16 ;; ", "JOH 3:16"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parsed(c.text), c.spans) << c.text;
}

TEST(References, NameWhatTheyCannotRead) {
  const struct {
    const char* text;
    const char* problem;
  } cases[] = {
      {"Jhon 3:16", "!no book called 'Jhon'"},
      {"XYZ 1:1", "!no book called 'XYZ'"},
      {"3:16", "!'3:16' names no book"},
      {"JOH 3:", "!'JOH 3:' is not a reference"},
      {"JOH 3:16-", "!'JOH 3:16-' is not a reference"},
      {"JOH 3:18-16", "!'JOH 3:18-16' is not a reference"},
      {"JOH 0:1", "!'JOH 0:1' is not a reference"},
      {"JOH 3:16x", "!'JOH 3:16x' is not a reference"},
      {"MAT 1:1-MAR 1:1", "!'MAT 1:1-MAR 1:1' is not a reference"},
      {"", "!no reference"},
      {" ; ", "!no reference"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parsed(c.text), c.problem) << c.text;
}

TEST(References, SpansHoldTheirVersesInBookOrder) {
  std::vector<VerseSpan> spans;
  std::string problem;
  ASSERT_TRUE(ParseReferences("GEN 1:31-2:3", spans, problem));
  const VerseSpan& span = spans.front();
  EXPECT_FALSE(span.Holds(1, 30));
  EXPECT_TRUE(span.Holds(1, 31));
  EXPECT_TRUE(span.Holds(2, 1));
  EXPECT_TRUE(span.Holds(2, 3));
  EXPECT_FALSE(span.Holds(2, 4));
  EXPECT_FALSE(span.EndsBefore(2, 3));
  EXPECT_TRUE(span.EndsBefore(2, 4));
  EXPECT_TRUE(span.EndsBefore(3, 1));
}

TEST(BookNames, GiveTheirBook) {
  const struct {
    const char* name;
    int book;
  } cases[] = {
      {"GEN", 1},    {"gen", 1},         {"Genesis", 1},     {"psalms", 19},
      {"PS", 19},    {"Psalm", 19},      {"1 Samuel", 9},    {"1Sam", 9},
      {"I Sam.", 9}, {"3 Kings", 11},    {"Mt", 40},         {"Matthew", 40},
      {"Mark", 41},  {"Mar", 41},        {"Jn", 43},         {"Jude", 65},
      {"Rev", 66},   {"Revelation", 66}, {"Apocalypse", 66}, {"Phlm", 57},
      {"Jas", 59},   {"Song", 22},       {"Canticles", 22},  {"", 0},
      {"Jo", 0},     {"Hezekiah", 0},    {"Lu", 42},
  };
  for (const auto& c : cases) EXPECT_EQ(BookNamed(c.name), c.book) << c.name;
  EXPECT_EQ(BookBeginningWith("deuter"), 5);
  EXPECT_EQ(BookBeginningWith("jo"), 6);  // Joshua, the first title that begins so
  EXPECT_EQ(BookBeginningWith("Jn"), 43);
  EXPECT_EQ(BookBeginningWith("zz"), 0);
}

// The books a -b list marks, as their first and last codes of each run.
std::string Marked(const std::string& list) {
  BookSelection selection;
  std::string problem;
  if (!SelectNamedBooks(list, selection, problem)) return "!" + problem;
  std::string out;
  for (int book = 1; book <= kBooks; ++book) {
    if (selection.flag[book - 1] == 0) continue;
    const bool runStarts = book == 1 || selection.flag[book - 2] == 0;
    const bool runEnds = book == kBooks || selection.flag[book] == 0;
    if (runStarts) out += (out.empty() ? "" : ",") + BookCatalogue()[book].Code.str();
    if (runEnds && !runStarts) out += "-" + BookCatalogue()[book].Code.str();
  }
  return out;
}

TEST(BookGroups, MarkTheirBooks) {
  const struct {
    const char* list;
    const char* books;
  } cases[] = {
      {"OT", "GEN-MAL"},
      {"nt", "MAT-REV"},
      {"Old Testament", "GEN-MAL"},
      {"Law", "GEN-DEU"},
      {"History", "JOS-EST"},
      {"Poetry", "JOB-SON"},
      {"Prophets", "ISA-MAL"},
      {"Major Prophets", "ISA-DAN"},
      {"majorprophets", "ISA-DAN"},
      {"Minor Prophets", "HOS-MAL"},
      {"Gospels", "MAT-JOH"},
      {"Paul", "ROM-PHM"},
      {"General", "HEB-JUD"},
      {"MAT-JOH", "MAT-JOH"},
      {"Matthew-John", "MAT-JOH"},
      {"1 Sam-2 Kings", "SA1-KI2"},
      {"psalms", "PSA"},
      {"PS", "PSA"},
      {"GEN,EXO,MAT", "GEN-EXO,MAT"},
      {"Gospels,Rev", "MAT-JOH,REV"},
      {"JOH-MAT", "!no book or group called 'JOH-MAT'"},
      {"Hezekiah", "!no book or group called 'Hezekiah'"},
      {",", "!no book codes in ','"},
  };
  for (const auto& c : cases) EXPECT_EQ(Marked(c.list), c.books) << c.list;
}

TEST(BookGroups, AreTheElevenNamedRuns) {
  std::string names;
  for (const BookGroup& group : BookGroups()) names += std::string(group.key) + " ";
  EXPECT_EQ(names,
            "OT NT Law History Poetry Prophets Major Prophets Minor Prophets Gospels Paul "
            "General ");
}

TEST(RecordedReferences, GiveChapterAndVerse) {
  std::uint32_t chapter = 0;
  std::uint32_t verse = 0;
  EXPECT_TRUE(ChapterAndVerse("JOH 11:35", chapter, verse));
  EXPECT_EQ(chapter, 11u);
  EXPECT_EQ(verse, 35u);
  EXPECT_FALSE(ChapterAndVerse("JOH", chapter, verse));
  EXPECT_FALSE(ChapterAndVerse("JOH 11", chapter, verse));
  EXPECT_FALSE(ChapterAndVerse("JOH 11:35a", chapter, verse));
}

}  // namespace
}  // namespace text
