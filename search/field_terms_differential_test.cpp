// Field terms on generated books with generated side data and notes: the engine (the searcher's
// reading, through the index, on threads) against the plain extended search with the fields
// worked out plainly, for every verse count and several piece sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/arena.h"
#include "search/book_reader.h"
#include "search/extended_plain.h"
#include "search/extended_search.h"
#include "search/field_plain.h"
#include "search/field_terms.h"
#include "search/found_list_sink.h"
#include "search/word_index.h"
#include "test_support/books.h"

namespace search::extended {
namespace {

using test_support::TempDir;

// The same words in several cases (LORD and Lord, love and Love) let exact and folded searches
// differ. "love" also begins "loved", so a whole word and a word start part ways, and "note" is a
// field's name that turns up as a plain word.
const char* const kWords[] = {"love", "Love", "loved", "of", "heaven", "kingdom",
                              "LORD", "Lord", "the",   "s",  "a",      "note"};
// The blank holds three of the eight places, so it follows about three words in eight. The empty
// gap runs two words together (love and of give loveof), and the apostrophe makes forms such as
// LORD's.
const char* const kGaps[] = {" ", " ", " ", ", ", "'", "; ", "-", ""};
const char* const kFieldNames[] = {"red", "added", "divine", "note", "title", "mynote", "RED"};

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  // n must be at least 1, since the distribution needs a range that is not empty. All draws share
  // one engine, so adding or moving a call changes what is generated after it.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool Chance(int percent) { return Below(100) < percent; }
  std::string Word() { return kWords[Below(static_cast<int>(std::size(kWords)))]; }
  // Whole words are added until the length is reached, so the text may run past it: asked for 69,
  // a text of 68 can still gain "kingdom, " and end at 77. A length of 0 gives an empty text.
  std::string Text(int length) {
    std::string text;
    while (static_cast<int>(text.size()) < length) {
      text += Word();
      text += kGaps[Below(static_cast<int>(std::size(kGaps)))];
    }
    return text.substr(0, 79);
  }

  // A book of verses "CODE 1:v", now and then one longer than the window's 40 lines or with
  // blanks around a line's words; each verse's side data and notes beside it.
  std::string Book(int book, std::map<text::VerseKey, plain::extended::PlainVerse>& verses) {
    const std::string code = text::BookCatalogue()[book].Code.str();
    // A line ahead of the first verse start, so a book also has text that belongs to no verse.
    std::string bytes = "Heading\r\n";
    const int count = 1 + Below(40);
    for (int v = 1; v <= count; ++v) {
      bytes += "\x1f" + code + " 1:" + std::to_string(v) + "  " + Text(Below(60)) + "\r\n";
      // About three verses in a hundred get 38 to 43 further lines, 39 to 44 with their first,
      // which falls on both sides of the window's 40.
      const int more = Chance(3) ? 38 + Below(6) : Below(3);
      // A rough measure (60, then 70 a line), not the true length of the verse text: a span drawn
      // from it may begin or end past the verse's last character.
      int length = 60;
      for (int k = 0; k < more; ++k) {
        bytes += (Chance(10) ? " " : "") + Text(Below(70)) + (Chance(10) ? " " : "") + "\r\n";
        length += 70;
      }
      // A verse left here gets no entry in the map, so the searches also meet verses without any
      // values.
      if (Chance(40)) continue;
      plain::extended::PlainVerse& verse = verses[{book, 1, v}];
      for (int s = Below(4); s > 0; --s) {
        const auto kind = static_cast<text::SpanKind>(1 + Below(3));
        const auto start = static_cast<std::uint16_t>(Below(length));
        verse.side.spans.push_back({kind, start, static_cast<std::uint16_t>(1 + Below(40))});
      }
      // The spans are drawn in any order and may overlap or share a start; they are ordered by
      // start alone.
      std::sort(verse.side.spans.begin(), verse.side.spans.end(),
                [](const text::TextSpan& a, const text::TextSpan& b) { return a.start < b.start; });
      for (int n = Below(3); n > 0; --n) {
        verse.side.notes.push_back({text::NoteKind::kNote, Text(1 + Below(30)), 0, 0});
      }
      if (Chance(20)) verse.side.headings.push_back(Text(1 + Below(20)));
      if (Chance(20)) verse.myNotes.push_back(Text(1 + Below(20)));
    }
    return bytes;
  }

  // Draws 3 to 5 leave the word plain, so half the terms carry no sign or quote before a field is
  // put on.
  std::string Term() {
    std::string word = Word();
    switch (Below(6)) {
      case 0:
        word = "=" + word;
        break;
      case 1:
        word += "*";
        break;
      case 2:
        word = "\"" + word + " " + Word() + "\"";
        break;
      default:
        break;
    }
    // The field goes before the sign or quote, where the parser wants it: =love becomes red:=love.
    if (Chance(70))
      word = kFieldNames[Below(static_cast<int>(std::size(kFieldNames)))] + (":" + word);
    return word;
  }
  // Each bracket lowers the depth by one, so nesting ends: at 0 an operand is a term. The & and |
  // are mixed without brackets, as in "!red:=love & of | note:a", so the order in which they bind
  // is compared too.
  std::string Criterion(int depth) {
    const auto operand = [&] {
      const std::string not_ = Chance(20) ? "!" : "";
      if (depth > 0 && Chance(30)) return not_ + "(" + Criterion(depth - 1) + ")";
      return not_ + Term();
    };
    std::string out = operand();
    for (int i = Below(3); i > 0; --i) out += (Chance(50) ? " & " : " | ") + operand();
    return out;
  }

 private:
  std::mt19937 random_;
};

TEST(FieldTermsDifferential, GeneratedBooksSideDataAndCriteriaGiveThePlainSearchsAnswers) {
  const SearchPlan kPlans[] = {SearchPlan(),
                               {.pieceBytes = 256, .vectorScan = true},
                               {.pieceBytes = 997, .vectorScan = false}};
  // The arena starts whole, which is what the check of the largest free block at the end relies
  // on.
  platform::ConventionalMemory().Reset(platform::kConventionalBytes);
  for (unsigned seed = 1; seed <= 3; ++seed) {
    Generator generate(seed);
    TempDir dir;
    std::map<text::VerseKey, plain::extended::PlainVerse> verses;
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> codes;
    for (int book = 1; book <= 4; ++book) {
      const std::string code = text::BookCatalogue()[book].Code.str();
      test_support::WriteBook(dir, code, generate.Book(book, verses));
      codes.push_back(code);
      lines.push_back(plain::ReadLines((dir.path() / (code + ".TXT")).string()));
    }
    // The side data written and read back as the finder reads it; the notes given as the
    // searcher gives them.
    text::SideDataWriter writer;
    FieldValues values;
    for (const auto& [key, verse] : verses) {
      writer.Verse(key) = verse.side;
      for (const std::string& note : verse.myNotes) values.AddText(Field::kMyNote, key, note);
    }
    std::string problem;
    ASSERT_FALSE(writer.Write(dir.Name("SIDE.DAT"), problem)) << problem;
    const std::unique_ptr<text::SideData> side =
        text::SideData::Open(dir.Name("SIDE.DAT"), problem);
    ASSERT_NE(side, nullptr) << problem;
    ASSERT_TRUE(AddSideData(*side, ~0u, values, problem)) << problem;
    const text::Library library = test_support::LibraryIn(dir);
    const text::BookSelection selection = test_support::SelectionOf(codes);
    for (int c = 0; c < 12; ++c) {
      const std::string typed = generate.Criterion(2);
      const bool exactCase = generate.Chance(30);
      auto criterion = std::make_unique<Criterion>();
      ASSERT_FALSE(ParseCriterion(typed, exactCase, *criterion).failed()) << typed;
      for (std::uint8_t n = 1; n <= 9; ++n) {
        std::vector<std::string> expected;
        for (const auto& book : lines) {
          // SearchLines gets the same list for each book, so the references gather in book order.
          // The fields come from the generated verses and not from `values`, which keeps the
          // expected answers apart from the engine's path through the side data file.
          plain::extended::SearchLines(book, n, *criterion, expected, [&](const plain::Window& w) {
            return plain::extended::FieldsOf(verses, w, exactCase);
          });
        }
        // The plan moves on with the criterion and the verse count: for c = 0, n = 1, 2, 3 take
        // plans 1, 2, 0, so the nine counts use each plan three times.
        const SearchPlan& plan = kPlans[static_cast<std::size_t>(c + n) % std::size(kPlans)];
        const std::string what = "seed " + std::to_string(seed) + ", '" + typed + "'" +
                                 (exactCase ? " case" : "") + ", " + std::to_string(n) +
                                 " verses, pieces of " + std::to_string(plan.pieceBytes);
        FoundList head = memory::kNil;
        FoundListSink records(head);
        SearchExtended(library, selection, *criterion, n, plan, records, &values);
        EXPECT_EQ(test_support::References(head), expected) << what;
        // The list's blocks go back to the arena in each round; a list kept here would fail the
        // last check of the test.
        FreeFoundList(head);
        SearchPlan narrowing = plan;
        narrowing.narrow = true;
        EXPECT_EQ(test_support::SearchThroughIndex(library,
                                                   [&](LineSource& books, SearchSink& sink) {
                                                     SearchExtended(books, selection, *criterion, n,
                                                                    narrowing, sink, &values);
                                                   }),
                  expected)
            << what << ", through the index";
        // The threads get the narrowing plan too, but no index is handed to this call. The
        // comparison is of whole lists, so the order of the references must hold although three
        // threads read.
        const PrepareReading prepare = [&](BookReader& reader) {
          PrepareExtendedReader(reader, *criterion, n, narrowing, &values);
        };
        EXPECT_EQ(test_support::PooledSearch(library, selection, 3, prepare), expected)
            << what << ", 3 threads";
      }
    }
  }
  // One free block of the full size shows that the searches gave back what they took.
  EXPECT_EQ(memory::LargestFreeBlock(), static_cast<std::int32_t>(platform::kConventionalBytes));
}

}  // namespace
}  // namespace search::extended
