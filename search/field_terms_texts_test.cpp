// Field terms on the imported King James text and World English Bible: the engine, as the
// searcher reads (one thread, the found list), through the index and on threads as the finder
// reads, against the plain extended search with the fields worked out plainly from the side
// data, verse by verse.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/arena.h"
#include "search/book_reader.h"
#include "search/extended_plain.h"
#include "search/extended_search.h"
#include "search/field_plain.h"
#include "search/field_terms.h"
#include "search/found_list_sink.h"
#include "search/topic_field.h"
#include "search/word_index.h"
#include "test_support/books.h"
#include "text/reference.h"
#include "text/side_data.h"
#include "text/topics.h"
#include "text/verse_line.h"

namespace search::extended {
namespace {

// One translation in the two forms the comparison needs: `values` feeds the engine and `verses`
// the plain search. `books` holds the lines of book k at k - 1 and stays empty when there is
// nothing to search, which is what the test looks at to skip.
struct Translation {
  text::Library library;
  std::vector<std::vector<std::string>> books;
  std::unique_ptr<text::SideData> side;
  FieldValues values;  // every field the side data holds
  std::map<text::VerseKey, plain::extended::PlainVerse> verses;
};

// Read once for all criteria; without books when the translation is not imported.
Translation& TranslationNamed(const std::string& name) {
  // Kept for the life of the program, so the cases of one translation share a single reading. The
  // reference handed out stays good, since each translation has its own allocation.
  static std::map<std::string, std::unique_ptr<Translation>> read;
  std::unique_ptr<Translation>& t = read[name];
  if (t != nullptr) return *t;
  // The entry is set before the directory is looked at, so a missing translation is remembered as
  // an empty one and not looked for again.
  t = std::make_unique<Translation>();
  const std::filesystem::path dir = std::filesystem::path(VERADYNE_TRANSLATIONS) / name;
  if (!std::filesystem::exists(dir / "SIDE.DAT")) return *t;
  t->library = text::Library((dir / "").string());
  std::string problem;
  t->side = text::SideData::Open(text::SideDataFile(t->library.DataPath()), problem);
  EXPECT_NE(t->side, nullptr) << problem;
  if (t->side == nullptr) return *t;
  EXPECT_TRUE(AddSideData(*t->side, ~0u, t->values, problem)) << problem;
  // The side data is read a second time, straight into the plain search's map, so that the
  // expected answers do not pass through FieldValues.
  EXPECT_TRUE(t->side->ForEachVerse(
      [&](const text::VerseKey& key, const text::VerseSide& side) { t->verses[key].side = side; },
      problem));
  // The topics beside the translations, each name on every verse its references hold, once.
  EXPECT_TRUE(AddTopicsOf(t->library.DataPath(), t->values, problem)) << problem;
  if (const std::string file = text::TopicsFileFor(t->library.DataPath()); !file.empty()) {
    const std::unique_ptr<text::SideData> topics = text::SideData::Open(file, problem);
    std::vector<std::string> names;
    // A file that does not open leaves `names` empty, so the loop below does not run and the null
    // pointer is not used.
    EXPECT_TRUE(topics != nullptr && topics->ListNames(names, problem)) << problem;
    for (const std::string& topicName : names) {
      text::NamedList topic;
      bool found = false;
      EXPECT_TRUE(topics->List(topicName, topic, found, problem)) << problem;
      for (const text::VerseSpan& span : text::TopicSpans(topic)) {
        // Both ends of a span count, and its verses are taken to lie in its first chapter.
        // Indexing the map also makes an entry for a cited verse that has no side data.
        for (int v = span.firstVerse; v <= span.lastVerse; ++v) {
          std::vector<std::string>& cited = t->verses[{span.book, span.firstChapter, v}].topics;
          // One topic is finished before the next begins, so a look at the last name is enough to
          // keep it single: references to verses 1-5 and 4-6 of a chapter give verses 4 and 5 the
          // name once.
          if (cited.empty() || cited.back() != topicName) cited.push_back(topicName);
        }
      }
    }
  }
  // The lines are read last, after the values, so a translation with books also has its side data.
  for (int k = 1; k <= text::kBooks; ++k)
    t->books.push_back(plain::ReadLines(t->library.FileOf(k)));
  return *t;
}

// A wrong name is recorded as a failure without stopping the test, and the selection is returned
// as it stands.
text::BookSelection BooksNamed(const char* books) {
  text::BookSelection selection;
  std::string problem;
  EXPECT_TRUE(text::SelectNamedBooks(books, selection, problem)) << books << ": " << problem;
  return selection;
}

struct Case {
  const char* translation;
  const char* books;
  const char* criterion;
};

// GoogleTest finds this by its name and argument type to print a failing case, so it has to stay
// in the namespace of Case.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.translation << " " << c.books << " " << c.criterion;
}

class FieldsOnTexts : public ::testing::TestWithParam<Case> {};

TEST_P(FieldsOnTexts, TheEngineFindsWhatThePlainSearchFinds) {
  const Case c = GetParam();
  Translation& t = TranslationNamed(c.translation);
  if (t.books.empty()) GTEST_SKIP() << c.translation << " is not imported";
  auto criterion = std::make_unique<Criterion>();
  ASSERT_FALSE(ParseCriterion(c.criterion, false, *criterion).failed()) << c.criterion;
  const text::BookSelection selection = BooksNamed(c.books);
  std::vector<std::vector<std::string>> books;
  for (int k = 1; k <= text::kBooks; ++k) {
    // Taken in the order of the book numbers, the order in which the engine's references are
    // expected.
    if (selection.Selected(k)) books.push_back(t.books[static_cast<std::size_t>(k - 1)]);
  }
  // Every case starts with a whole arena, whatever the one before it left.
  platform::ConventionalMemory().Reset(platform::kConventionalBytes);
  for (std::uint8_t n = 1; n <= 9; ++n) {
    std::vector<std::string> expected;
    for (const auto& lines : books) {
      plain::extended::SearchLines(lines, n, *criterion, expected, [&](const plain::Window& w) {
        return plain::extended::FieldsOf(t.verses, w, criterion->exactCase);
      });
    }
    // The searcher's reading.
    FoundList head = memory::kNil;
    FoundListSink records(head);
    // The outcome is checked as well as the list: a search that was not carried out could
    // otherwise pass for one that found nothing.
    ASSERT_EQ(SearchExtended(t.library, selection, *criterion, n, SearchPlan(), records, &t.values)
                  .outcome,
              SearchOutcome::kSearched);
    // The + turns the 8-bit count into an int; without it the message would show a character and
    // not the number.
    EXPECT_EQ(test_support::References(head), expected) << c.criterion << " at " << +n;
    FreeFoundList(head);
    // The finder's: through the index, on three threads.
    const PrepareReading prepare = [&](BookReader& reader) {
      PrepareExtendedReader(reader, *criterion, n, test_support::kNarrowing, &t.values);
    };
    std::string problem;
    const std::unique_ptr<const WordIndex> index = WordIndex::Open(t.library, problem);
    // A translation that is absent skips the test, but one that is present without an index fails
    // it.
    ASSERT_NE(index, nullptr) << problem;
    EXPECT_EQ(test_support::PooledSearch(t.library, selection, 3, prepare, index.get()), expected)
        << c.criterion << " at " << +n << " on threads through the index";
    // Two empty lists compare equal, so the count is printed to show whether a criterion found
    // anything.
    std::printf("%s %s in %s at %d verses: %zu references\n", c.translation, c.criterion, c.books,
                n, expected.size());
  }
}

// The cases are named by their index because criteria hold quotes, colons and blanks, which
// GoogleTest does not allow in a test's name. Adding a case in the middle renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(
    Criteria, FieldsOnTexts,
    ::testing::Values(Case{"kjv", "GEN-REV", "red:kingdom & red:heaven"},
                      Case{"kjv", "MAT-ACT", "red:\"kingdom of heaven\" | red:=verily"},
                      Case{"kjv", "MAT", "red:\"blessed are\" & !added:are"},
                      Case{"kjv", "GEN-REV", "note:heb & =lord"},
                      Case{"kjv", "GEN-REV", "title:=aleph | title:\"book of\""},
                      Case{"kjv", "ROM-REV", "added:=is & !added:=was"},
                      Case{"kjv", "PSA-PRO", "divine:lord & \"my god\""},
                      Case{"kjv", "JOH", "(red:father | jesus) & !red:love"},
                      Case{"kjv", "RUT-SA1", "note:=or & added:the*"},
                      Case{"web", "GEN-REV", "red:kingdom & red:heaven"},
                      Case{"web", "LUK-JOH", "red:amen* | red:\"most certainly\""},
                      Case{"web", "GEN-EXO", "note:\"or,\" & !note:hebrew"},
                      Case{"web", "PSA", "title:=book & =blessed"},
                      Case{"kjv", "GEN-REV", "topic:=faith & grace"},
                      Case{"kjv", "EXO-DEU", "topic:=aaron & !=moses"},
                      Case{"web", "GEN-REV", "topic:\"fatted calf\" | (topic:=idolatry & calf)"}),
    [](const auto& param) { return std::to_string(param.index); });

}  // namespace
}  // namespace search::extended
