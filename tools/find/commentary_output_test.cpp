/*
 * Checks the printed commentaries and cross references against small side data files written
 * afresh for each test. The fixture writes a commentary and a translation into a temporary folder,
 * and Print runs one function with streams that gather its output and messages as strings. The
 * tests then compare status and text exactly, so the order of sources and entries is checked along
 * with their content. The last test goes through FindReferences instead, because the rule it
 * checks belongs to the parsing of the arguments.
 */
#include "tools/find/commentary_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support/temp_dir.h"
#include "text/commentaries.h"
#include "text/side_data.h"
#include "tools/find/find.h"

namespace find {
namespace {

const text::VerseKey kJohn316{43, 3, 16};

struct Printed {
  int code;
  std::string output;
  std::string error;
};

Printed Print(const std::function<int(OutputStream&, OutputStream&)>& run) {
  Printed printed;
  OutputStream output([&](std::string_view bytes) {
    printed.output.append(bytes);
    return std::string();
  });
  OutputStream error([&](std::string_view bytes) {
    printed.error.append(bytes);
    return std::string();
  });
  printed.code = run(output, error);
  // Both streams are flushed before the result is returned; text still held in one would otherwise
  // be missing from the comparison.
  output.Flush();
  error.Flush();
  return printed;
}

// Reads references as the command line does. A reference that does not parse fails the test with
// the parser's message, but the test goes on with the spans read so far.
std::vector<text::VerseSpan> Spans(const std::string& references) {
  std::vector<text::VerseSpan> spans;
  std::string problem;
  EXPECT_TRUE(text::ParseReferences(references, spans, problem)) << problem;
  return spans;
}

// A commentary TEST of an entry on JOH 3:1-21 and one on JOH 3:16, JOH 3:16 citing ROM 5:8; a
// translation whose GEN 1:1 cites JOH 3:16-18 and whose JOH 3:16 cites PSA 23.
class Commentaries : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder has to be there before the commentary file is written into it.
    std::filesystem::create_directory(dir_.path() / "comments");
    text::SideDataWriter commentary("A Test Commentary");
    commentary.AddEntry({{{43, 3, 1}, {43, 3, 21}},
                         "Verses 1-21 Nicodemus came by night to "
                         "learn of him who was the light."});
    commentary.AddEntry({{kJohn316, kJohn316}, "The gospel\nin one verse."});
    // A link is stored on the verse that cites, here JOH 3:16 to ROM 5:8. Asking for ROM 5:8 must
    // find it from the other end.
    commentary.Verse(kJohn316).links.push_back({{45, 5, 8}, {45, 5, 8}});
    Write(commentary, text::CommentaryFile(Folder(), "test"));
    text::SideDataWriter translation("one");
    translation.Verse({1, 1, 1}).links.push_back({{43, 3, 16}, {43, 3, 18}});
    translation.Verse(kJohn316).links.push_back(text::RangeOfSpan(Spans("PSA 23")[0]));
    Write(translation, dir_.Name("one.dat"));
  }
  static void Write(const text::SideDataWriter& writer, const std::string& file) {
    std::string problem;
    // Write answers with a value that is false on success, hence ASSERT_FALSE. The assertion can
    // stand only in a function returning void.
    ASSERT_FALSE(writer.Write(file, problem)) << problem;
  }
  std::string Folder() const { return dir_.Name("comments/"); }
  // The order here is the order of the printed lines: those of "one" come before those of "TEST".
  // The file of "none" is never written, so each test using this list also covers a source without
  // side data.
  std::vector<text::CrossReferenceSource> Sources() const {
    return {{"one", dir_.Name("one.dat")},
            {"none", dir_.Name("missing.dat")},
            {"TEST", text::CommentaryFile(Folder(), "test")}};
  }

  // GoogleTest makes a new fixture for each test, so a file damaged in one test is whole again in
  // the next.
  test_support::TempDir dir_;
};

TEST_F(Commentaries, AreListedWithTheirTitles) {
  const Printed printed = Print([&](OutputStream& out, OutputStream& err) {
    return WriteCommentariesList(Folder(), out, err);
  });
  EXPECT_EQ(printed.code, kFound);
  EXPECT_EQ(printed.output, "TEST\tA Test Commentary\n");
  // A folder that does not exist is treated like an empty one: status kNothingFound and a hint how
  // to import, not kError.
  const Printed none = Print([&](OutputStream& out, OutputStream& err) {
    return WriteCommentariesList(dir_.Name("nowhere/"), out, err);
  });
  EXPECT_EQ(none.code, kNothingFound);
  EXPECT_NE(none.error.find("veradyne-import --comments"), std::string::npos) << none.error;
}

// Every entry holding the verse, in the order of their ranges, each paragraph wrapped to the
// width, a blank line between paragraphs and between entries; a verse
// without one answers 1, a commentary not there 2 with the names there are.
TEST_F(Commentaries, AnEntryIsPrintedWrappedForEachVerse) {
  // At width 30 the first line, "Verses 1-21 Nicodemus came by", has 29 characters, and "night"
  // would make it 35. At width 80 the whole entry of 70 characters stays on one line. The name is
  // given once in small letters and once in capitals, and both must find the commentary. JOH 3:2
  // lies only in the entry on verses 1-21, JOH 4:1 in neither.
  const struct {
    std::string name, references;
    int width, code;
    std::string output;
  } cases[] = {
      {"test", "Joh 3:16", 30, kFound,
       "Verses 1-21 Nicodemus came by\nnight to learn of him who was\nthe light.\n\n"
       "The gospel\n\nin one verse.\n"},
      {"TEST", "JOH 3:2", 80, kFound,
       "Verses 1-21 Nicodemus came by night to learn of him who was the light.\n"},
      {"test", "JOH 4:1", 80, kNothingFound, ""},
  };
  for (const auto& c : cases) {
    const Printed printed = Print([&](OutputStream& out, OutputStream& err) {
      return WriteCommentary(Folder(), c.name, Spans(c.references), c.width, out, err);
    });
    EXPECT_EQ(printed.code, c.code) << c.references << printed.error;
    EXPECT_EQ(printed.output, c.output) << c.references;
  }
  const Printed unknown = Print([&](OutputStream& out, OutputStream& err) {
    return WriteCommentary(Folder(), "other", Spans("JOH 3:16"), 80, out, err);
  });
  EXPECT_EQ(unknown.code, kError);
  EXPECT_EQ(unknown.error,
            "veradyne-find: no commentary named 'other' in " + Folder() + " (TEST)\n");
}

// The verses a verse cites and those citing it, each with where it comes from; a source
// without side data passed over.
TEST_F(Commentaries, CrossReferencesComeBothWaysWithTheirSource) {
  // Within a source the verses cited come before those citing. GEN 1:1 cites the range JOH
  // 3:16-18, so it must be found from verse 18, the last it holds, and not from verse 19.
  const struct {
    std::string references;
    int code;
    std::string output;
  } cases[] = {
      {"John 3:16", kFound, "PSA 23\tcited\tone\nGEN 1:1\tciting\tone\nROM 5:8\tcited\tTEST\n"},
      {"ROM 5:8", kFound, "JOH 3:16\tciting\tTEST\n"},
      {"JOH 3:18", kFound, "GEN 1:1\tciting\tone\n"},
      {"JOH 3:19", kNothingFound, ""},
  };
  for (const auto& c : cases) {
    const Printed printed = Print([&](OutputStream& out, OutputStream& err) {
      return WriteCrossReferences(Sources(), Spans(c.references), out, err);
    });
    EXPECT_EQ(printed.code, c.code) << c.references << printed.error;
    EXPECT_EQ(printed.output, c.output) << c.references;
  }
}

TEST_F(Commentaries, ADamagedFileIsTrouble) {
  // Replaces the good file SetUp wrote. Unlike a missing file, which is passed over, one that is
  // there but cannot be understood must fail the whole call and be named in the message.
  dir_.Write("one.dat", std::string(200, 'x'));
  const Printed printed = Print([&](OutputStream& out, OutputStream& err) {
    return WriteCrossReferences(Sources(), Spans("JOH 3:16"), out, err);
  });
  EXPECT_EQ(printed.code, kError);
  EXPECT_NE(printed.error.find(dir_.Name("one.dat")), std::string::npos) << printed.error;
}

// --comment reads the entries of the verses of --ref, and goes with nothing else.
TEST(CommentaryOption, GoesWithRef) {
  // Neither list has --ref, so the action is still a search and the arguments are refused before
  // any commentary is looked for; MHCC need not exist. The check comes before the criterion is
  // read, so the list without a word gets this message too and not the one about a missing
  // criterion.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--comment", "MHCC"},
        std::vector<std::string>{"--comment", "MHCC", "love"}}) {
    const Printed printed = Print(
        [&](OutputStream& out, OutputStream& err) { return FindReferences(arguments, out, err); });
    EXPECT_EQ(printed.code, kError);
    EXPECT_EQ(printed.error,
              "veradyne-find: --comment goes with --ref\nTry 'veradyne-find --help' "
              "for more information.\n");
  }
}

}  // namespace
}  // namespace find
