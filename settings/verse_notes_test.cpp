/*
 * Follows verse notes from PutNote through the file and back, then reads a file in which good
 * lines stand around damaged ones. Both tests compare whole vectors, so the order of notes and
 * messages counts as well as their text.
 */
#include "settings/verse_notes.h"

#include <gtest/gtest.h>

#include "test_support/temp_dir.h"

namespace settings {
namespace {

TEST(VerseNotes, NotesComeBackAsWrittenOneAVerse) {
  test_support::TempDir dir;
  const std::string name = (dir.path() / "veradyne.notes").string();
  std::vector<VerseNote> notes;
  PutNote(notes, "JOH 3:16", "the gospel in one verse");
  PutNote(notes, "GEN 1:1", "Heb. bara");
  // Replaces the first note where it stands, so JOH 3:16 still comes before GEN 1:1 in the file.
  PutNote(notes, "JOH 3:16", "the gospel in brief");
  ASSERT_EQ(WriteNotes(name, notes), 0);
  EXPECT_EQ(dir.Read("veradyne.notes"), "JOH 3:16\tthe gospel in brief\nGEN 1:1\tHeb. bara\n");
  const Notes read = ReadNotes(name);
  EXPECT_EQ(read.notes, notes);
  EXPECT_TRUE(read.problems.empty());
  ASSERT_NE(NoteOn(read.notes, "GEN 1:1"), nullptr);
  EXPECT_EQ(NoteOn(read.notes, "GEN 1:2"), nullptr);
  // An empty text removes the note instead of storing an empty one, which ReadNotes would report
  // as damage.
  PutNote(notes, "GEN 1:1", "");
  EXPECT_EQ(notes, (std::vector<VerseNote>{{"JOH 3:16", "the gospel in brief"}}));
}

TEST(VerseNotes, ADamagedFileKeepsItsGoodLines) {
  test_support::TempDir dir;
  dir.Write("veradyne.notes",
            "JOH 3:16\tthe gospel in brief\n"
            "no tab here\n"
            "XYZ 1:1\tnote\n"
            "PSA 23\ta chapter\n"
            "GEN 1:1\t\n"
            "\xff\xfe\x01\x02\n"
            "PSA 23:1\tthe shepherd\r\n");
  const Notes read = ReadNotes((dir.path() / "veradyne.notes").string());
  EXPECT_EQ(read.notes, (std::vector<VerseNote>{{"JOH 3:16", "the gospel in brief"},
                                                {"PSA 23:1", "the shepherd"}}));
  const std::vector<std::string> problems = {
      "veradyne.notes: line 2: no tab between the reference and the note; passed over",
      "veradyne.notes: line 3: 'XYZ 1:1' is no verse's reference such as JOH 3:16; passed over",
      "veradyne.notes: line 4: 'PSA 23' is no verse's reference such as JOH 3:16; passed over",
      "veradyne.notes: line 5: an empty note; passed over",
      "veradyne.notes: line 6: no tab between the reference and the note; passed over",
  };
  EXPECT_EQ(read.problems, problems);
}

}  // namespace
}  // namespace settings
