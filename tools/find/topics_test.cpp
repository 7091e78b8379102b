/*
 * Runs the whole find command in process against a small translation and a topics file, and
 * compares exit code, output and error text. The fixture writes two books of three verses each and
 * two topics into a fresh temporary folder, and the Find helper turns a list of arguments into an
 * Answer. The expected results all follow from which of those six verses the topics cite, so a
 * change to the fixture's texts or ranges touches most of the tables below.
 */
#include "text/topics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/arena.h"
#include "platform/headless.h"
#include "test_support/book_files.h"
#include "tools/find/find.h"

namespace find {
namespace {

using test_support::TempDir;
using test_support::Verses;

// What one run of the command left behind: its exit code and the bytes it sent to each stream.
struct Answer {
  int code;
  std::string output;
  std::string error;
};

// Runs the command under a headless screen. The two streams append to the Answer through
// references, so it must outlive the run, and the arenas are reset first because one test makes
// several runs in the same process.
Answer Find(const std::vector<std::string>& arguments) {
  platform::HeadlessBackend screen;
  Answer answer;
  answer.code = platform::RunHeadless(screen, [&] {
    platform::ResetArenas();
    OutputStream output([&](std::string_view bytes) {
      answer.output.append(bytes);
      return std::string();
    });
    OutputStream error([&](std::string_view bytes) {
      answer.error.append(bytes);
      return std::string();
    });
    return FindReferences(arguments, output, error);
  });
  return answer;
}

// Both ends are in the same chapter and both are included: Range(1, 1, 1, 2) covers GEN 1:1 and
// GEN 1:2.
text::VerseRange Range(int book, int chapter, int first, int last) {
  return {{book, chapter, first}, {book, chapter, last}};
}

// Two books of a translation in a folder of translations, the topics beside it.
class FindTopics : public ::testing::Test {
 protected:
  void SetUp() override {
    top_.Write("kjv/GEN.TXT", Verses("GEN", {"In the beginning", "void", "light"}));
    top_.Write("kjv/JOH.TXT", Verses("JOH", {"the Word", "with God", "made"}));
    std::string problem;
    long distinct = 0;
    // The topics go into the folder above kjv, so the tests also cover the search in the parent
    // folder. CREATION cites GEN 1:1-2 and, under a second heading, JOH 1:3; WORD OF GOD cites JOH
    // 1:1. GEN 1:3 and JOH 1:2 are cited by neither, which the cases without a result depend on.
    ASSERT_FALSE(text::WriteTopics(
        text::TopicsFileIn(top_.path().string()), "Nave",
        {{"CREATION", {{"", {Range(1, 1, 1, 2)}}, {"By the Word", {Range(43, 1, 3, 3)}}}},
         {"WORD OF GOD", {{"", {Range(43, 1, 1, 1)}}}}},
        problem, distinct));
  }
  std::string Kjv() const { return top_.path().string() + "/kjv/"; }
  TempDir top_;
};

TEST_F(FindTopics, ATopicsVersesArePrintedInItsOrderInEveryForm) {
  // The name is given in small letters though the file has capitals, and the verses of both
  // headings come out as one list.
  const struct {
    std::vector<std::string> form;
    std::string output;
  } cases[] = {
      {{}, "GEN 1:1\tIn the beginning\nGEN 1:2\tvoid\nJOH 1:3\tmade\n"},
      {{"--references"}, "GEN 1:1\nGEN 1:2\nJOH 1:3\n"},
      {{"--count"}, "3\n"},
      {{"--format", "%t (%r)"}, "In the beginning (GEN 1:1)\nvoid (GEN 1:2)\nmade (JOH 1:3)\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"-d", Kjv(), "--topic", "creation"};
    arguments.insert(arguments.end(), c.form.begin(), c.form.end());
    const Answer answer = Find(arguments);
    EXPECT_EQ(answer.code, kFound) << answer.error;
    EXPECT_EQ(answer.output, c.output);
  }
  EXPECT_NE(Find({"-d", Kjv(), "--json", "--topic", "CREATION"}).output.find("\"JOH 1:3\""),
            std::string::npos);
}

TEST_F(FindTopics, NamesTopicsAndTheTopicsOfAVerse) {
  // For John 1:1-3 the names follow the verses, not the alphabet: verse 1 brings WORD OF GOD,
  // verse 2 nothing and verse 3 CREATION.
  const struct {
    std::vector<std::string> arguments;
    int code;
    std::string output;
    std::string error;
  } cases[] = {
      {{"--topics"}, kFound, "CREATION\nWORD OF GOD\n", ""},
      {{"--topics-of", "John 1:1-3"}, kFound, "WORD OF GOD\nCREATION\n", ""},
      {{"--topics-of", "GEN 1:3"}, kNothingFound, "", ""},
      {{"--topic", "CREATON"},
       kNothingFound,
       "",
       "veradyne-find: no topic named 'CREATON'; the nearest: CREATION\n"},
      {{"--topic", "x", "--ref", "GEN 1:1"},
       kError,
       "",
       "veradyne-find: --topic does not go with --ref or --refs\n"
       "Try 'veradyne-find --help' for more information.\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"-d", Kjv()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Answer answer = Find(arguments);
    EXPECT_EQ(answer.code, c.code) << c.arguments[0];
    EXPECT_EQ(answer.output, c.output) << c.arguments[0];
    EXPECT_EQ(answer.error, c.error) << c.arguments[0];
  }
}

TEST_F(FindTopics, TheExtendedCriterionSearchesInsideTopics) {
  // The third case shows that the "or" is grouped before the "and": JOH 1:1 is in the first topic
  // but lacks "made", so it drops out. The fourth and fifth show that a plain word is sought in
  // the verse and not in the topic's name, since JOH 1:1 reads "the Word" without "god".
  const struct {
    const char* criterion;
    int code;
    std::string output;
  } cases[] = {
      {"topic:=creation", kFound, "GEN 1:1\nGEN 1:2\nJOH 1:3\n"},
      {"topic:creation & =void", kFound, "GEN 1:2\n"},
      {"topic:\"word of god\" | topic:=creation & made", kFound, "JOH 1:3\n"},
      {"topic:=word & !god", kFound, "JOH 1:1\n"},
      {"topic:=word & god", kNothingFound, ""},
      {"topic:zion", kNothingFound, ""},
  };
  for (const auto& c : cases) {
    const Answer answer = Find({"-d", Kjv(), "-b", "GEN,JOH", "-x", c.criterion});
    EXPECT_EQ(answer.code, c.code) << c.criterion << ": " << answer.error;
    EXPECT_EQ(answer.output, c.output) << c.criterion;
  }
  // Without topics beside the books a topic term finds nothing.
  TempDir elsewhere;
  elsewhere.Write("JOH.TXT", Verses("JOH", {"the Word"}));
  // The topic term matches nothing here, yet the other side of the "or" still finds its verse.
  EXPECT_EQ(Find({"-d", elsewhere.path().string(), "-b", "JOH", "-x", "topic:word | word"}).output,
            "JOH 1:1\n");
  EXPECT_EQ(Find({"-d", elsewhere.path().string(), "-b", "JOH", "-x", "topic:word"}).code,
            kNothingFound);
}

TEST_F(FindTopics, ASearchWithinATopicFindsOnlyItsVerses) {
  // "the" occurs in GEN 1:1 and in JOH 1:1, so the topic alone decides which is printed. "with"
  // occurs only in JOH 1:2, which no topic cites. A misspelt topic gives kNothingFound, not an
  // error.
  const struct {
    std::vector<std::string> arguments;
    int code;
    std::string output;
  } cases[] = {
      {{"--within-topic", "creation", "the"}, kFound, "GEN 1:1\n"},
      {{"--within-topic", "Word of God", "the"}, kFound, "JOH 1:1\n"},
      {{"--within-topic", "creation", "-x", "=made | =void"}, kFound, "GEN 1:2\nJOH 1:3\n"},
      {{"--within-topic", "word of god", "with"}, kNothingFound, ""},
      {{"--within-topic", "creaton", "the"}, kNothingFound, ""},
      {{"--within-topic", "creation", "--ref", "GEN 1:1"}, kError, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"-d", Kjv(), "-b", "GEN,JOH"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Answer answer = Find(arguments);
    EXPECT_EQ(answer.code, c.code) << c.arguments[1] << ": " << answer.error;
    EXPECT_EQ(answer.output, c.output) << c.arguments[1];
  }
}

TEST_F(FindTopics, WithoutTopicsOrWithDamagedOnesTheAnswerIsTrouble) {
  TempDir elsewhere;
  elsewhere.Write("GEN.TXT", Verses("GEN", {"In the beginning"}));
  Answer answer = Find({"-d", elsewhere.path().string(), "--topics"});
  EXPECT_EQ(answer.code, kError);
  EXPECT_NE(answer.error.find("no topics (TOPICS.DAT) in "), std::string::npos) << answer.error;
  // Replaces the topics that the fixture wrote, so that the file is there but cannot be read as
  // topics.
  top_.Write("TOPICS.DAT", "not topics");
  answer = Find({"-d", Kjv(), "--topic", "CREATION"});
  EXPECT_EQ(answer.code, kError);
  EXPECT_NE(answer.error.find("TOPICS.DAT"), std::string::npos) << answer.error;
  EXPECT_EQ(answer.output, "");
}

}  // namespace
}  // namespace find
