/*
 * Checks topics by writing them to a file in a temporary folder and reading that file back, so the
 * writer and the lookups are tested together. A small fixed sample covers names, reference order,
 * citations and the search for the file from a data path. A randomised test then compares the
 * answers for a grid of verses with a plain map built alongside the topics.
 */
#include "text/topics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "test_support/temp_dir.h"

namespace text {
namespace {

// A range within one chapter, from the first verse to the last, both included.
VerseRange Range(int book, int chapter, int first, int last) {
  return {{book, chapter, first}, {book, chapter, last}};
}

// The cases the tests lean on: a part with no references, two AARON ranges that overlap at Exodus
// 6:18, a verse shared by two topics, and a name that begins another.
std::vector<NamedList> Sample() {
  return {
      {"AARON",
       {{"Lineage of", {Range(2, 6, 16, 20), Range(6, 21, 4, 4)}},
        {"See MOSES", {}},
        {"Death of", {Range(4, 20, 28, 28), Range(2, 6, 18, 18)}}}},
      {"FAITH", {{"", {Range(43, 3, 16, 16), Range(58, 11, 1, 40)}}}},
      {"FAITHFULNESS", {{"", {Range(43, 3, 16, 16)}}}},
  };
}

class Topics : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string problem;
    long distinct = 0;
    ASSERT_FALSE(
        WriteTopics(TopicsFileIn(folder_.path().string()), "Nave", Sample(), problem, distinct));
    // Four references of AARON, two of FAITH and one of FAITHFULNESS. The range shared by the last
    // two counts once for each, and AARON's overlapping ranges differ, so both count.
    EXPECT_EQ(distinct, 7);
    topics_ = SideData::Open(TopicsFileIn(folder_.path().string()), problem);
    ASSERT_NE(topics_, nullptr) << problem;
  }
  // Declared before topics_, so it is destroyed after it: the reader goes before the folder that
  // holds its file.
  test_support::TempDir folder_;
  std::unique_ptr<SideData> topics_;
};

TEST_F(Topics, AreFoundByNameInAnyLetterCaseWithTheirReferencesInOrder) {
  std::string problem;
  // "AARON" matches as it stands; the other two match once folded to upper case.
  for (const char* asked : {"AARON", "aaron", "Aaron"}) {
    NamedList topic;
    bool found = false;
    ASSERT_TRUE(FindTopic(*topics_, asked, topic, found, problem)) << problem;
    ASSERT_TRUE(found) << asked;
    EXPECT_EQ(topic, Sample()[0]);
    std::vector<std::string> spans;
    for (const VerseSpan& span : TopicSpans(topic)) spans.push_back(SpanText(span));
    EXPECT_EQ(spans,
              (std::vector<std::string>{"EXO 6:16-20", "JOS 21:4", "NUM 20:28", "EXO 6:18"}));
  }
  NamedList topic;
  // Starts as true, so the test shows that a failed search sets it to false.
  bool found = true;
  ASSERT_TRUE(FindTopic(*topics_, "AARONS", topic, found, problem));
  EXPECT_FALSE(found);
}

TEST_F(Topics, TheNearestNamesBeginWithWhatWasAskedThenDifferLeast) {
  const std::vector<std::string> names = {"AARON", "FAITH", "FAITHFULNESS", "FAT", "GRACE"};
  const struct {
    const char* asked;
    std::vector<std::string> nearest;
  } cases[] = {
      {"faith", {"FAITH", "FAITHFULNESS", "FAT"}},
      {"faiht", {"FAITH", "FAT"}},
      {"GRAC", {"GRACE"}},
      {"zzzzzz", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NearestTopicNames(names, c.asked, 5), c.nearest) << c.asked;
  }
  // The count cuts the list after sorting, so the best name is the one kept.
  EXPECT_EQ(NearestTopicNames(names, "faith", 1), std::vector<std::string>{"FAITH"});
}

TEST_F(Topics, AVerseIsCitedByEveryTopicWhoseReferencesHoldIt) {
  const struct {
    VerseKey verse;
    std::vector<std::string> names;
  } cases[] = {
      {{43, 3, 16}, {"FAITH", "FAITHFULNESS"}},
      {{2, 6, 18}, {"AARON"}},  // cited twice by AARON, named once
      {{58, 11, 40}, {"FAITH"}},
      {{58, 12, 1}, {}},
  };
  std::string problem;
  for (const auto& c : cases) {
    std::vector<std::string> names;
    ASSERT_TRUE(TopicsCiting(*topics_, c.verse, names, problem)) << problem;
    EXPECT_EQ(names, c.names) << c.verse.book << " " << c.verse.chapter << ":" << c.verse.verse;
  }
  // From a translation's data path, in the folder's own file or in the one above it.
  std::vector<std::string> names;
  const std::filesystem::path kjv = folder_.path() / "kjv";
  std::filesystem::create_directory(kjv);
  // The new kjv folder has no topics file, so this one is found in the folder above.
  ASSERT_TRUE(TopicsCitingVerse(kjv.string() + "/", {43, 3, 16}, names, problem)) << problem;
  EXPECT_EQ(names, (std::vector<std::string>{"FAITH", "FAITHFULNESS"}));
  EXPECT_EQ(TopicsFileFor(folder_.path().string()), TopicsFileIn(folder_.path().string()));
  test_support::TempDir elsewhere;
  // The folder above the temporary one is searched too, so it must hold no topics file either.
  EXPECT_EQ(TopicsFileFor(elsewhere.path().string() + "/"), "");
  ASSERT_TRUE(TopicsCitingVerse(elsewhere.path().string() + "/", {43, 3, 16}, names, problem));
  // names still held two topics from the call before, so this also shows that it is cleared.
  EXPECT_TRUE(names.empty());
}

// Random topics: the verse-to-topics entries are exactly the transpose of the topics.
TEST(TopicsTranspose, EveryVerseIsCitedByExactlyTheTopicsThatHoldIt) {
  // A fixed seed gives the same topics on each run, so a failure can be repeated.
  std::mt19937 random(31);
  for (int round = 0; round < 20; ++round) {
    std::vector<NamedList> topics;
    // The expected answer: for each verse, the names of the topics with a range that holds it.
    std::map<VerseKey, std::set<std::string>> holding;
    const int count = 1 + static_cast<int>(random() % 30);
    for (int t = 0; t < count; ++t) {
      NamedList topic{"T" + std::to_string(t), {}};
      // One to four parts, each with none to five references, so parts and whole topics without
      // references occur.
      for (int p = static_cast<int>(random() % 4); p >= 0; --p) {
        ListPart part{"part " + std::to_string(p), {}};
        for (int r = static_cast<int>(random() % 6); r > 0; --r) {
          // Few books and chapters make ranges overlap often, within a topic and between topics.
          const int book = 1 + static_cast<int>(random() % 3);
          const int chapter = 1 + static_cast<int>(random() % 3);
          const int first = 1 + static_cast<int>(random() % 12);
          const int last = first + static_cast<int>(random() % 8);
          part.references.push_back(Range(book, chapter, first, last));
          for (int v = first; v <= last; ++v) holding[{book, chapter, v}].insert(topic.name);
        }
        topic.parts.push_back(part);
      }
      topics.push_back(topic);
    }
    test_support::TempDir folder;
    std::string problem;
    long distinct = 0;
    const std::string file = TopicsFileIn(folder.path().string());
    ASSERT_FALSE(WriteTopics(file, "random", topics, problem, distinct)) << problem;
    const std::unique_ptr<SideData> written = SideData::Open(file, problem);
    ASSERT_NE(written, nullptr) << problem;
    // The grid goes past what is generated: books and chapters stop at 3 and verses at 12 + 7 =
    // 19, so book 4, chapter 4 and verses 20 and 21 must have no topics.
    for (int book = 1; book <= 4; ++book) {
      for (int chapter = 1; chapter <= 4; ++chapter) {
        for (int verse = 1; verse <= 21; ++verse) {
          const VerseKey key{book, chapter, verse};
          std::vector<std::string> names;
          ASSERT_TRUE(TopicsCiting(*written, key, names, problem)) << problem;
          const std::set<std::string> cited(names.begin(), names.end());
          // A set hides repeats, so equal sizes prove that no name was given twice.
          EXPECT_EQ(cited.size(), names.size());
          EXPECT_EQ(cited, holding[key])
              << "round " << round << ", " << book << " " << chapter << ":" << verse;
        }
      }
    }
  }
}

}  // namespace
}  // namespace text
