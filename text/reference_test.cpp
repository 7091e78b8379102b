/*
 * Runs tables of written references and book names through the functions of text/reference.h and
 * compares the results as text. Two helpers make this possible: Parsed turns the spans of a
 * reference list back into codes, and Marked turns a book selection into runs of codes. Both put
 * "!" before the message of a refusal, so one table can hold accepted and refused inputs side by
 * side. The remaining tests check the span comparisons, the chapter and verse of recorded
 * references, and the Spanish names against a locale file that may be absent.
 */
#include "text/reference.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace text {
namespace {

// The spans of a text written back with our codes, joined by "; ", or "!" and the message.
std::string Parsed(const std::string& text) {
  std::vector<VerseSpan> spans;
  std::string problem;
  // The message is returned in place of the spans, whatever the failed call may have left in them.
  // The "!" keeps a refusal from being taken for the text of a span.
  if (!ParseReferences(text, spans, problem)) return "!" + problem;
  std::string out;
  for (const VerseSpan& span : spans) {
    if (!out.empty()) out += "; ";
    out += SpanText(span);
  }
  return out;
}

// Pairs that differ by little pin down how a number is read. "Gen 1-2" stays two whole chapters,
// while "Gen 1-2:3" starts at verse 1 because only its end has a verse. After "John 3:16" the item
// "; 5" is chapter 5, but ",18" is verse 18. The last row shows that empty items between
// separators are passed over.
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
  // The input is added to the failure message, because the two compared strings alone do not tell
  // which row of the table failed.
  for (const auto& c : cases) EXPECT_EQ(Parsed(c.text), c.spans) << c.text;
}

// The exact wording is compared, so a change of a message in the parser must be made here too. For
// an unknown or ambiguous name the message quotes only the name, as 'Mtt' from "Mal 4:6-Mtt 1:1";
// for a malformed item it quotes the whole item. Text without a single item gives "no reference".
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
      {"MAR 1:1-MAT 1:1", "!'MAR 1:1-MAT 1:1' is not a reference"},
      {"Jo 3:16", "!'Jo' could be Joshua, Job, Joel, Jonah or John"},
      {"Ph 4:13", "!'Ph' could be Philippians or Philemon"},
      {"Ez 1:1", "!'Ez' could be Ezra or Ezekiel"},
      {"Mal 4:6-Mtt 1:1", "!no book called 'Mtt'"},
      {"John 3 16", "!'John 3 16' is not a reference"},
      {"John 3:16 and 18", "!'John 3:16 and 18' is not a reference"},
      {"John 3:16 NIV 2", "!'John 3:16 NIV 2' is not a reference"},
      {"", "!no reference"},
      {" ; ", "!no reference"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parsed(c.text), c.problem) << c.text;
}

// Every form of a reference as it is pasted from a page or a book.
TEST(References, ReadThemAsTheyArePasted) {
  // One item can give several spans: "Hag 2:23-Mal 1:1" becomes the rest of Haggai, the whole of
  // Zechariah and Malachi 1:1. An end written as a bare chapter after a start with a verse runs to
  // that chapter's end, so "John.17.2-John.17" is written "17:2-17:end". The table also holds one
  // refusal, "the 23rd Psalm", beside the accepted "23rd Psalm".
  const struct {
    const char* text;
    const char* spans;
  } cases[] = {
      {"Jn 3:16\u201318", "JOH 3:16-18"},   // en dash
      {"Jn 3:16\u201418", "JOH 3:16-18"},   // em dash
      {"Jn 3:16\u2212 18", "JOH 3:16-18"},  // minus sign
      {"Luke 3: 5-7", "LUK 3:5-7"},
      {"Luke 3 : 5 - 7", "LUK 3:5-7"},
      {"1. Cor 13:4", "CO1 13:4"},
      {"2. Kings 2:11", "KI2 2:11"},
      {"IISam 7:12", "SA2 7:12"},
      {"IJn 4:8", "JO1 4:8"},
      {"IIIJohn 4", "JO3 1:4"},
      {"IIKing 2:11", "KI2 2:11"},
      {"Isa 53:5", "ISA 53:5"},
      {"1 Chronicle 16:34", "CH1 16:34"},
      {"1 Corinth 13:4", "CO1 13:4"},
      {"2 Thessalonian 3:10", "TH2 3:10"},
      {"1 Timoth 6:10", "TI1 6:10"},
      {"1 Pete 5:7", "PE1 5:7"},
      {"Revelations 21:4", "REV 21:4"},
      {"Lamentation 3:22", "LAM 3:22"},
      {"Hebrew 11:1", "HEB 11:1"},
      {"Lu 2:1", "LUK 2:1"},
      {"St. John 3:16", "JOH 3:16"},
      {"St Matthew 5:3", "MAT 5:3"},
      {"Saint Luke 2:1", "LUK 2:1"},
      {"1-3 John", "JO1; JO2; JO3"},
      {"1\u20132 Kings", "KI1; KI2"},
      {"23rd Psalm", "PSA 23"},
      {"the 23rd Psalm", "!no book called 'the'"},
      {"1st Psalm", "PSA 1"},
      {"John ch. 3 v. 16", "JOH 3:16"},
      {"John chapter 3 verse 16", "JOH 3:16"},
      {"John 3 vv. 16-18", "JOH 3:16-18"},
      {"John 3 v16", "JOH 3:16"},
      {"John 3:16 through 18", "JOH 3:16-18"},
      {"John 3:16 to 4:2", "JOH 3:16-4:2"},
      {"Gen 13a", "GEN 13"},
      {"John 3:16a", "JOH 3:16"},
      {"John 3:16b-18a", "JOH 3:16-18"},
      {"John 3:16 NIV", "JOH 3:16"},
      {"John 3:16 (KJV)", "JOH 3:16"},
      {"Jon 2:1 RV1909", "JON 2:1"},
      {"John 3:16.", "JOH 3:16"},
      {"\u201cJohn 3:16\u201d", "JOH 3:16"},
      {"John\u00a03:16", "JOH 3:16"},
      {"John\u202f3:16", "JOH 3:16"},
      {"Jude.1", "JUD 1"},
      {"Phlm.1", "PHM 1"},
      {"Obad.1", "OBA 1"},
      {"Jude.1.3", "JUD 1:3"},
      {"Jude 1", "JUD 1:1"},
      {"Mal 4:6-Matt 1:1", "MAL 4:6-end; MAT 1:1"},
      {"John 21:25-Acts 1:2", "JOH 21:25-end; ACT 1:1-2"},
      {"Mal 4:6 to Matt 1:1", "MAL 4:6-end; MAT 1:1"},
      {"Jude 25-Rev 1", "JUD 1:25-end; REV 1"},
      {"2 John 13-3 John 2", "JO2 1:13-end; JO3 1:1-2"},
      {"Mal 4-Matt 1", "MAL 4-end; MAT 1"},
      {"Joel-Amos", "JOE; AMO"},
      {"Hag 2:23-Mal 1:1", "HAG 2:23-end; ZEC; MAL 1:1"},
      {"MAL 4:6-end", "MAL 4:6-end"},
      {"John.17.2-John.17", "JOH 17:2-17:end"},
      {"JOH 17:2-17:end", "JOH 17:2-17:end"},
      {"Gen 1:31-2:end", "GEN 1:31-2:end"},
      {"Juan 3:16", "JOH 3:16"},
      {"G\u00e9nesis 1:1", "GEN 1:1"},
      {"G\x82nesis 1:1", "GEN 1:1"},  // typed in code page 437
      {"\u00c9xodo 20:3", "EXO 20:3"},
      {"1 Cr\u00f3nicas 16:34", "CH1 16:34"},
      {"Sal 23", "PSA 23"},
      {"San Mateo 5:3", "MAT 5:3"},
      {"1 San Pedro 5:7", "PE1 5:7"},
      {"Santiago 1:5", "JAM 1:5"},
      {"Apocalipsis 22:21", "REV 22:21"},
      {"Hechos 2:38", "ACT 2:38"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parsed(c.text), c.spans) << c.text;
}

// The Spanish names of the SWORD library's locale file, installed with its modules, each give
// the book its English side names: the names ([Text]: English=Spanish), the abbreviations it
// prefers ([Pref Abbrevs]: OSIS=Spanish) and those it reads ([Book Abbrevs]: Spanish=OSIS).
// "Ez" is left out: in English it begins Ezra too, and is refused with both.
TEST(BookNames, TheSpanishNamesOfTheInstalledLocaleGiveTheirBook) {
  std::ifstream file("/usr/share/sword/locales.d/es-utf8.conf");
  // The file belongs to a separately installed package, so a machine without it skips the
  // comparison instead of failing it.
  if (!file) GTEST_SKIP() << "the SWORD library's Spanish locale file is not installed";
  std::string section;
  int compared = 0;
  for (std::string line; std::getline(file, line);) {
    // std::getline leaves the carriage return of a CR LF line end in place. It would otherwise
    // become part of the Spanish name, or keep a section line from equalling its name below.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("[")) {
      section = line;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (line.starts_with("#") || equals == std::string::npos) continue;
    std::string english = line.substr(0, equals);
    std::string spanish = line.substr(equals + 1);
    // This section has its pairs the other way round, so after the swap `english` holds the OSIS
    // identifier in every section that is compared.
    if (section == "[Book Abbrevs]") std::swap(english, spanish);
    if (section != "[Text]" && section != "[Pref Abbrevs]" && section != "[Book Abbrevs]") {
      continue;
    }
    const int book = BookNamed(english);
    // The English side decides whether a line counts: a name that BookNamed does not know has no
    // book to compare with. The excluded abbreviation is left out in both letter cases.
    if (book == 0 || spanish == "Ez" || spanish == "EZ") continue;  // beyond the 66
    EXPECT_EQ(BookNamed(spanish), book) << section << " " << line;
    ++compared;
  }
  // Without a lower bound the test would pass on a file whose sections or lines were not
  // recognized, since then nothing would be compared.
  EXPECT_GT(compared, 190);
}

TEST(References, SpansHoldTheirVersesInBookOrder) {
  std::vector<VerseSpan> spans;
  std::string problem;
  // ASSERT ends the test here on failure; front() on an empty vector would be undefined behaviour.
  ASSERT_TRUE(ParseReferences("GEN 1:31-2:3", spans, problem));
  const VerseSpan& span = spans.front();
  EXPECT_FALSE(span.Holds(1, 30));
  EXPECT_TRUE(span.Holds(1, 31));
  // Verse 1 is smaller than the first verse 31, yet it is held because its chapter is later. The
  // chapter must be compared before the verse.
  EXPECT_TRUE(span.Holds(2, 1));
  EXPECT_TRUE(span.Holds(2, 3));
  EXPECT_FALSE(span.Holds(2, 4));
  // The last verse belongs to the span, so the span ends before 2:4 but not before 2:3.
  EXPECT_FALSE(span.EndsBefore(2, 3));
  EXPECT_TRUE(span.EndsBefore(2, 4));
  EXPECT_TRUE(span.EndsBefore(3, 1));
}

// BookNamed gives 0 both for an unknown name ("Hezekiah") and for a beginning shared by several
// books ("Jo"). "3 Kings" gives 11, the book otherwise called 1 Kings.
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
  // Unlike BookNamed, this lookup settles a shared beginning by taking the first title in
  // catalogue order. A full abbreviation still wins: no title begins with "Jn", but it leads to
  // book 43.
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
    // Flags count from 0 and books from 1, so a book's own flag is at book - 1, the one before it
    // at book - 2 and the one after it at book. The tests for book 1 and kBooks come first and
    // keep both neighbours within the array.
    if (selection.flag[book - 1] == 0) continue;
    const bool runStarts = book == 1 || selection.flag[book - 2] == 0;
    const bool runEnds = book == kBooks || selection.flag[book] == 0;
    if (runStarts) out += (out.empty() ? "" : ",") + BookCatalogue()[book].Code.str();
    // A run of one book both starts and ends here and gets its code once. For "GEN,EXO,MAT" GEN
    // starts a run, EXO ends it as "-EXO", and MAT adds ",MAT", which gives "GEN-EXO,MAT".
    if (runEnds && !runStarts) out += "-" + BookCatalogue()[book].Code.str();
  }
  return out;
}

// The result is in catalogue order, not in the order of the list: "Juan-Hechos,Salmos" gives
// "PSA,JOH-ACT". A range whose books stand in the wrong order is refused as a whole, with the item
// quoted in the message.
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
      {"Juan-Hechos,Salmos", "PSA,JOH-ACT"},
      {"IISam,1 Chronicle", "SA2,CH1"},
      {"JOH-MAT", "!no book or group called 'JOH-MAT'"},
      {"Hezekiah", "!no book or group called 'Hezekiah'"},
      {",", "!no book codes in ','"},
  };
  for (const auto& c : cases) EXPECT_EQ(Marked(c.list), c.books) << c.list;
}

TEST(BookGroups, AreTheElevenNamedRuns) {
  std::string names;
  // Each key is followed by a blank, the last one too, hence the blank at the end of the expected
  // text. Comparing one joined string fixes the number of groups and their order as well as their
  // keys.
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
  // All three lack a complete pair at the end. The last has a letter after the verse, which
  // ParseReferences accepts in "John 3:16a" but this stricter reader does not.
  EXPECT_FALSE(ChapterAndVerse("JOH", chapter, verse));
  EXPECT_FALSE(ChapterAndVerse("JOH 11", chapter, verse));
  EXPECT_FALSE(ChapterAndVerse("JOH 11:35a", chapter, verse));
}

}  // namespace
}  // namespace text
