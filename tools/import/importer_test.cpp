/*
 * Checks the import from two sides. Some tests call ImportScripture in this process through a
 * short helper and read the report, the error text and the files left on disk; others run the
 * built program through a shell and judge its exit status and what it printed. The tests work in
 * temporary folders of their own, mostly on one small OSIS file, so exact bytes and counts can be
 * expected. Two fixtures need the installed King James module: one imports it once and shares the
 * result among read-only tests, the other copies it afresh and damages the copy. Tests that need
 * root or an installed module skip themselves where these are absent.
 */
#include "tools/import/importer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/disk_steps.h"
#include "test_support/temp_dir.h"
#include "text/side_data.h"
#include "tools/import/book_file.h"
#include "tools/import/data_check.h"
#include "tools/import/sword_module.h"

namespace importer {
namespace {

namespace fs = std::filesystem;

// The folder's path comes in from the build and ends without a slash, so the uses below add
// "/name" themselves.
const std::string kTestData = VERADYNE_IMPORT_TESTDATA;

// Ends the last line too, as the writer does, so a comparison with a whole file also catches a
// missing or doubled line end at its close.
std::string CrLf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The iterator leaves out only "." and "..", so names that begin with a dot are listed: a
// temporary file such as ".GEN.TXT.<process>-0.new" left behind by an import shows up here.
// Subfolders are named but not entered.
std::vector<std::string> FileNames(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is read in no promised order; the callers compare with lists in sorted order.
  std::sort(names.begin(), names.end());
  return names;
}

// Runs an import in this process, without progress output and with Strong's numbers left off. The
// import adds to the counts in `report` and does not clear `error` when it succeeds, so the
// callers pass fresh ones for each run.
bool Import(const std::string& source, const std::string& directory, ImportReport& report,
            std::string& error, bool ascii = false) {
  return ImportScripture(ImportOptions{source, directory, ascii}, report, error, nullptr);
}

TEST(ImportOsis, WritesEachBookOfTheSixtySixInItsFile) {
  test_support::TempDir dir;
  ImportReport report;
  std::string error;
  ASSERT_TRUE(Import(kTestData + "/three_books.osis.xml", dir.path().string(), report, error))
      << error;

  EXPECT_EQ(FileNames(dir.path()),
            (std::vector<std::string>{"GEN.TXT", "MAT.TXT", "PSA.TXT", "SIDE.DAT"}));
  // Genesis 2:1 shows the wrapping. Its first line holds the mark (1), the reference (7), two
  // spaces and 65 characters of text, 75 in all; the next word, "them;", with a space before it
  // would make 81, past the 79 columns, and so begins the next line. Continuation lines carry no
  // mark, which is how a reader tells them from a new verse. The byte \x91 is the letter æ in code
  // page 437.
  EXPECT_EQ(dir.Read("GEN.TXT"),
            CrLf({
                "Genesis",
                "\x1FGEN 1:1  In the beginning God created the heaven and the earth.",
                "\x1FGEN 1:2  And the earth was without form, and void; and it was dark.",
                "\x1FGEN 1:3  And God said, Let there be light: and there was light.",
                "\x1FGEN 2:1  Thus the heavens and the earth were finished, and all the host of",
                "them; and on the seventh day God ended his work which he had made; and he",
                "rested on the seventh day from all his work which he had made, and God blessed",
                "the seventh day, and sanctified it: because that in it he had rested from all",
                "his work which God created and made.",
                "\x1FGEN 2:2  The LORD said, \"C\x91sar's coin-is Tiberius's.\"",
            }));
  EXPECT_EQ(dir.Read("PSA.TXT"),
            CrLf({
                "Psalms",
                "\x1FPSA 3:1  A Psalm of David. LORD, how are they increased that trouble me!",
                "\x1FPSA 3:2  Selah.",
            }));
  // A word wider than a line is cut without a hyphen: 1 for the mark, 7 for "MAT 5:4", 2 spaces
  // and 69 letters fill the 79 columns exactly, and the rest of the word goes on in the next line.
  EXPECT_EQ(
      dir.Read("MAT.TXT"),
      CrLf({
          "Matthew",
          "\x1FMAT 5:3  Blessed are the poor in spirit: for theirs is the kingdom of heaven.",
          "\x1FMAT 5:4  Pneumonoultramicroscopicsilicovolcanoconiosispneumonoultramicroscopic",
          "silicovolcanoconiosis ends it.",
      }));
  // The nine verses are five of Genesis, two of Psalms and two of Matthew. The empty verse is
  // counted apart from them, and Tobit adds only its name to passedOver, since a book outside the
  // 66 is left before its verses are looked at.
  EXPECT_EQ(report.books, 3);
  EXPECT_EQ(report.verses, 9);
  EXPECT_EQ(report.emptyVerses, 1);
  EXPECT_EQ(report.conversion.transliterated, 5);
  EXPECT_EQ(report.passedOver, std::vector<std::string>{"Tob"});
}

TEST(ImportOsis, WritesLettersInAsciiOnRequest) {
  test_support::TempDir dir;
  ImportReport report;
  std::string error;
  // The folder "out" does not exist yet, so this run also covers the import making its own
  // directory.
  ASSERT_TRUE(Import(kTestData + "/three_books.osis.xml", dir.Name("out"), report, error, true))
      << error;
  EXPECT_NE(dir.Read("out/GEN.TXT").find("The LORD said, \"Caesar's coin-is Tiberius's.\""),
            std::string::npos);
  // The one letter is the æ of "Cæsar", spelt "ae" here where the default import writes the single
  // byte \x91.
  EXPECT_EQ(report.conversion.asciiLetters, 1);
}

// The verse's side data, with each span and note's word as the text it covers.
struct Kept {
  std::vector<std::string> spans;  // "red: Blessed are"
  std::vector<std::string> notes;  // "Heb. a note @said"
  std::vector<std::string> headings;
  // Lets one EXPECT_EQ compare the three lists together, order included.
  bool operator==(const Kept&) const = default;
};
// Google Test finds this operator by the type's own namespace and prints both values with it when
// a case fails; without it a mismatch would be shown as raw bytes. Each item ends in "|", so an
// empty list and a list holding an empty string look different.
std::ostream& operator<<(std::ostream& out, const Kept& kept) {
  for (const auto* list : {&kept.spans, &kept.notes, &kept.headings}) {
    out << "[";
    for (const std::string& item : *list) out << item << "|";
    out << "] ";
  }
  return out;
}

TEST(ImportOsis, KeepsWhatTheVersesCarryBesideTheirWordsAtTheirPlaces) {
  test_support::TempDir dir;
  ImportReport report;
  std::string error;
  ASSERT_TRUE(Import(kTestData + "/three_books.osis.xml", dir.path().string(), report, error))
      << error;
  std::string problem;
  // The data is read back from the written SIDE.DAT rather than taken from the import's memory, so
  // writer and reader are checked together.
  const auto data = text::SideData::Open(dir.Name("SIDE.DAT"), problem);
  ASSERT_NE(data, nullptr) << problem;
  // Places are byte offsets into the verse's text without mark and reference, which is why each
  // case gives that text. In Genesis 1:2 "it was" begins at offset 46 and is 6 bytes long, and
  // cutting the text there must give back those very words. The cases with an empty text are
  // verses that carry nothing, so no place is looked up in them.
  const struct {
    const char* reference;
    std::string verseText;
    Kept kept;
  } cases[] = {
      {"GEN 1:1",
       "In the beginning God created the heaven and the earth.",
       {{}, {}, {"The Creation"}}},
      {"GEN 1:2",
       "And the earth was without form, and void; and it was dark.",
       {{"added: it was"}, {"Jer 4:23 @form (cross reference)"}, {}}},
      {"GEN 1:3",
       "And God said, Let there be light: and there was light.",
       {{}, {"Heb. a note @said"}, {}}},
      {"GEN 2:1", "", {}},
      {"GEN 2:2",
       "The LORD said, \"C\x91sar's coin-is Tiberius's.\"",
       {{"divine: LORD"}, {}, {"Not scripture"}}},
      {"PSA 3:2", "Selah.", {{}, {"n @Selah"}, {}}},
      {"MAT 5:3",
       "Blessed are the poor in spirit: for theirs is the kingdom of heaven.",
       {{"red: Blessed are the poor in spirit: for theirs is the kingdom of heaven.", "added: are"},
        {},
        {}}},
      {"MAT 5:4", "", {}},
  };
  for (const auto& c : cases) {
    text::VerseKey key;
    ASSERT_TRUE(text::KeyOfReference(c.reference, key));
    text::VerseSide side;
    // A verse without side data is no error: the call still succeeds and leaves `side` empty, as
    // Genesis 2:1 and Matthew 5:4 expect.
    ASSERT_TRUE(data->Verse(key, side, problem)) << problem;
    Kept kept;
    const std::string_view verse = c.verseText;
    for (const text::TextSpan& span : side.spans) {
      // Showing the covered words instead of two numbers makes a span that is one byte off
      // readable at once in the failure message.
      kept.spans.push_back(std::string(text::SpanKindName(span.kind)) + ": " +
                           std::string(verse.substr(span.start, span.length)));
    }
    for (const text::VerseNote& note : side.notes) {
      kept.notes.push_back(
          note.text + " @" + std::string(verse.substr(note.anchorStart, note.anchorLength)) +
          (note.kind == text::NoteKind::kCrossReference ? " (cross reference)" : ""));
    }
    kept.headings = side.headings;
    EXPECT_EQ(kept, c.kept) << c.reference;
  }
  // These count elements of the source, not what was kept. The two added ones are "it was" in
  // Genesis 1:2 and "are" in Matthew 5:3; the three notes stand in Genesis 1:2, Genesis 1:3 and
  // Psalm 3:2. Tobit's note is not among them, because the counts of a book are added only after
  // it is known to be one of the 66.
  EXPECT_EQ(report.markup.red, 1);
  EXPECT_EQ(report.markup.added, 2);
  EXPECT_EQ(report.markup.divine, 1);
  EXPECT_EQ(report.markup.notes, 3);  // and one in Tobit, passed over
  EXPECT_EQ(report.markup.titles, 3);
  EXPECT_EQ(report.markup.canonicalTitles, 1);
  // The other 63 books are missing; the side data agrees with the three there are.
  for (const Fault& fault : CheckDataDirectory(dir.path().string()).faults) {
    EXPECT_EQ(fault.what, "missing") << fault.file;
  }
}

// The sources fail at different depths. An unknown module is refused before the data directory is
// touched, while a bad OSIS file is found out only after the directory was made, which must then
// be removed again.
TEST(ImportErrors, FailCleanlyWithOneMessage) {
  test_support::TempDir dir;
  dir.Write("plain-file", "not a directory");
  const struct {
    std::string source;
    std::string directory;
    std::string message;
  } cases[] = {
      {"NoSuchModule", dir.Name("out"), "no installed Bible module is named NoSuchModule"},
      {kTestData + "/not_osis.xml", dir.Name("out"),
       kTestData + "/not_osis.xml is not an OSIS file: its root element is <html>"},
      {kTestData + "/broken.xml", dir.Name("out"), kTestData + "/broken.xml is not an OSIS file"},
      {kTestData + "/missing.xml", dir.Name("out"),
       "cannot read " + kTestData + "/missing.xml: No such file or directory"},
      // Root is not stopped by file permissions; a path under a regular file fails for anyone.
      {kTestData + "/three_books.osis.xml", dir.Name("plain-file/out"),
       "cannot write to " + dir.Name("plain-file/out")},
  };
  for (const auto& c : cases) {
    ImportReport report;
    std::string error;
    EXPECT_FALSE(Import(c.source, c.directory, report, error)) << "source: " << c.source;
    // Only the beginning is compared, because some messages go on with the words of the XML reader
    // or of the system.
    EXPECT_EQ(error.substr(0, c.message.size()), c.message) << "source: " << c.source;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "source: " << c.source;
  }
  // No "out" may be left: an import that made its directory removes it when it fails.
  EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"plain-file"});
}

TEST(ImportErrors, AFailedImportLeavesTheDirectoryAsItWas) {
  test_support::TempDir dir;
  dir.Write("GEN.TXT", "the old Genesis");
  // Directories in the way of every name Matthew's temporary file could take make the import
  // fail late.
  std::vector<std::string> names;
  // The count matches the number of names the writer tries for one book before it gives up. The
  // names can be foretold because the import runs in this process and so uses the same process
  // number. A directory is enough to block a name, since exclusive creation fails on whatever is
  // already there.
  for (int count = 0; count < 100; ++count) {
    names.push_back(".MAT.TXT." + std::to_string(::getpid()) + "-" + std::to_string(count) +
                    ".new");
    fs::create_directory(dir.path() / names.back());
  }
  names.push_back("GEN.TXT");
  std::sort(names.begin(), names.end());
  ImportReport report;
  std::string error;
  EXPECT_FALSE(Import(kTestData + "/three_books.osis.xml", dir.path().string(), report, error));
  // When the tries run out the message names the last one, which ends in "-99.new"; the test asks
  // only that it is a name of Matthew's.
  EXPECT_NE(error.find(".MAT.TXT."), std::string::npos) << error;
  EXPECT_EQ(dir.Read("GEN.TXT"), "the old Genesis");
  // By the time Matthew fails, Genesis has already been written under a temporary name. An equal
  // list shows that this file was removed as well and that the renaming never began.
  EXPECT_EQ(FileNames(dir.path()), names);
}

// A link planted where an older import wrote its temporary file is neither followed nor
// replaced; the import writes beside it under names of its own.
// A full disk is named in the system's words, and the folder stays as it was.
TEST(ImportErrors, AFullDiskSaysSoAndLeavesTheDirectoryAsItWas) {
  test_support::TempDir dir;
  dir.Write("GEN.TXT", "the old Genesis");
  ImportReport report;
  std::string error;
  platform::LimitWrites(100);
  const bool imported =
      Import(kTestData + "/three_books.osis.xml", dir.path().string(), report, error);
  // Lifted before anything is checked, so that neither the reads below nor a later test in this
  // process can meet the limit.
  platform::UnlimitWrites();
  EXPECT_FALSE(imported);
  EXPECT_NE(error.find(": No space left on device"), std::string::npos) << error;
  EXPECT_EQ(dir.Read("GEN.TXT"), "the old Genesis");
  EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"GEN.TXT"});
}

TEST(ImportErrors, ALinkPlantedInTheFolderIsNotFollowed) {
  test_support::TempDir dir;
  const fs::path target = dir.Write("secret", "not Genesis");
  fs::create_directory(dir.path() / "data");
  // The link's name lacks the process number and count that temporary names carry, so the import
  // never has cause to open, replace or remove it.
  fs::create_symlink(target, dir.path() / "data" / ".GEN.TXT.new");
  ImportReport report;
  std::string error;
  ASSERT_TRUE(
      Import(kTestData + "/three_books.osis.xml", (dir.path() / "data").string(), report, error))
      << error;
  EXPECT_EQ(dir.Read("secret"), "not Genesis");
  EXPECT_TRUE(fs::is_symlink(dir.path() / "data" / ".GEN.TXT.new"));
  EXPECT_FALSE(fs::is_symlink(dir.path() / "data" / "GEN.TXT"));
  EXPECT_EQ(
      FileNames(dir.path() / "data"),
      (std::vector<std::string>{".GEN.TXT.new", "GEN.TXT", "MAT.TXT", "PSA.TXT", "SIDE.DAT"}));
}

// A data folder reached through a link another user planted in a sticky shared folder is
// refused, and the folder the link leads to keeps what it held.
TEST(ImportErrors, ADataFolderBehindAPlantedLinkIsRefused) {
  // Only root may give a file to another user, which the lchown below does.
  if (::geteuid() != 0) GTEST_SKIP() << "planting a link as another user needs root";
  test_support::TempDir dir;
  fs::create_directory(dir.path() / "shared");
  // The same mode as a shared temporary folder: anyone may add entries, but the sticky bit keeps
  // users from removing or renaming what belongs to others.
  fs::permissions(dir.path() / "shared", fs::perms::all | fs::perms::sticky_bit);
  fs::create_directory(dir.path() / "private");
  dir.Write("private/GEN.TXT", "the old Genesis");
  const fs::path link = dir.path() / "shared" / "kjv";
  fs::create_symlink(dir.path() / "private", link);
  // Changes the owner of the link itself; plain chown would follow it and change the private
  // folder instead. The number needs no account behind it, it only has to differ from root's.
  ASSERT_EQ(::lchown(link.c_str(), 4242, 4242), 0);
  ImportReport report;
  std::string error;
  EXPECT_FALSE(Import(kTestData + "/three_books.osis.xml", link.string(), report, error));
  // The import refuses such a link at two points, when it checks the path and again when it opens
  // the folder. Both messages contain these words, so the test holds whichever check speaks first.
  EXPECT_NE(error.find("link another user made"), std::string::npos) << error;
  EXPECT_EQ(FileNames(dir.path() / "private"), std::vector<std::string>{"GEN.TXT"});
  EXPECT_EQ(dir.Read("private/GEN.TXT"), "the old Genesis");
}

// Another user swaps a folder of theirs and a link to someone else's folder (an exchanging
// rename, as fast as it goes) in a sticky folder anyone may write, while imports write there a
// fixed number of times: no book ever lands in the other folder.
TEST(ImportErrors, AFolderSwappedForALinkWhileImportingIsNeverWrittenThrough) {
  // The swapping process must run under another user's number, and only root can change to one.
  if (::geteuid() != 0) GTEST_SKIP() << "swapping as another user needs root";
  constexpr uid_t kOtherUser = 4242;
  constexpr int kTries = 1000;
  test_support::TempDir dir;
  const fs::path shared = dir.path() / "shared";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  fs::create_directory(dir.path() / "private");
  dir.Write("private/GEN.TXT", "the old Genesis");
  // The pipe tells the parent when to start: the child sends its byte after the folder and the
  // link exist, and the parent waits for it before the first import.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  // Opened before the fork, so the child keeps a handle on the shared folder after giving up root
  // and can work by short names relative to it.
  const int folder = ::open(shared.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  const pid_t swapper = ::fork();
  if (swapper == 0) {
    // The group goes first: once the process is no longer root it may not change its group. Folder
    // and link are made after the change, so both belong to the other user. The child leaves by
    // _exit, which skips the destructors and exit handlers copied from the parent, among them the
    // one for the temporary folder.
    if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(1);
    if (::mkdirat(folder, "kjv", 0777) != 0 ||
        ::symlinkat((dir.path() / "private").c_str(), folder, "kjv.swap") != 0 ||
        ::write(ready[1], "r", 1) != 1) {
      ::_exit(1);
    }
    // The exchange is a single step for the kernel, so "kjv" always exists and is at each moment
    // either the real folder or the link. The loop ends only when the parent kills the process.
    for (;;) ::renameat2(folder, "kjv", folder, "kjv.swap", RENAME_EXCHANGE);
  }
  ASSERT_GT(swapper, 0);
  ::close(folder);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  int imported = 0;
  for (int i = 0; i < kTries; ++i) {
    ImportReport report;
    std::string error;
    // Whether one import succeeds depends on what "kjv" was at the moment it was looked at, so
    // either result is accepted and the number is only printed. What must hold in every case is
    // checked after the loop.
    imported +=
        Import(kTestData + "/three_books.osis.xml", (shared / "kjv").string(), report, error) ? 1
                                                                                              : 0;
  }
  ::kill(swapper, SIGKILL);
  ::waitpid(swapper, nullptr, 0);
  std::cout << "imported " << imported << " of " << kTries << "\n";
  EXPECT_EQ(FileNames(dir.path() / "private"), std::vector<std::string>{"GEN.TXT"});
  EXPECT_EQ(dir.Read("private/GEN.TXT"), "the old Genesis");
}

TEST(ImportErrors, ASourceWithoutAnyOfTheSixtySixWritesNothing) {
  test_support::TempDir dir;
  dir.Write("tobit.xml",
            "<osis><osisText><div type=\"book\" osisID=\"Tob\"><verse osisID=\"Tob.1.1\">Tobit"
            "</verse></div></osisText></osis>");
  ImportReport report;
  std::string error;
  EXPECT_FALSE(Import(dir.Name("tobit.xml"), dir.Name("out"), report, error));
  // Reading the source succeeds here; the failure comes from the later check that at least one
  // book was written. Without it an import of Tobit alone would end as a success with no books.
  EXPECT_EQ(error, dir.Name("tobit.xml") + " holds no verse of the 66 books");
  EXPECT_FALSE(fs::exists(dir.path() / "out"));
}

// The searcher keeps 11 characters of a reference: a verse whose reference is longer stops the
// import with a message that names it, and no book is written.
TEST(ImportErrors, AReferenceLongerThanTheSearcherKeepsIsRefused) {
  // The references are 16 and 21 characters long. A good verse of Genesis stands before each in
  // the source, so the refusal has to hold even with readable text ahead of it. The second book
  // element carries no name of its own, and the message shows the book taken from the verse's
  // name.
  const struct {
    std::string id;
    std::string message;
  } cases[] = {
      {"Matt.54.200000000", "verse Matt.54.200000000 has the reference \"MAT 54:200000000\""},
      {"Gen.99999999.99999999",
       "verse Gen.99999999.99999999 has the reference \"GEN 99999999:99999999\""},
  };
  for (const auto& c : cases) {
    test_support::TempDir dir;
    dir.Write("long.xml",
              "<osis><osisText><div type=\"book\" osisID=\"Gen\"><verse osisID=\"Gen.1.1\">In the "
              "beginning</verse></div><div type=\"book\"><verse osisID=\"" +
                  c.id + "\">Too far</verse></div></osisText></osis>");
    ImportReport report;
    std::string error;
    EXPECT_FALSE(Import(dir.Name("long.xml"), dir.Name("out"), report, error)) << c.id;
    EXPECT_EQ(error.substr(0, c.message.size()), c.message) << error;
    EXPECT_FALSE(fs::exists(dir.path() / "out")) << c.id;
  }
  // The longest reference that fits is written.
  test_support::TempDir dir;
  // "PSA 119:999" is 3 + 1 + 7 = 11 characters, exactly the limit, which pins the comparison to
  // "longer than" and not "at least".
  dir.Write("fits.xml",
            "<osis><osisText><div type=\"book\"><verse osisID=\"Ps.119.999\">Fits</verse></div>"
            "</osisText></osis>");
  ImportReport report;
  std::string error;
  EXPECT_TRUE(Import(dir.Name("fits.xml"), dir.Name("out"), report, error)) << error;
  EXPECT_NE(dir.Read("out/PSA.TXT").find("\x1FPSA 119:999  Fits"), std::string::npos);
}

// An OSIS file that is a FIFO is refused at once, not waited on.
TEST(ImportErrors, AnOsisFileThatIsNotARegularFileIsRefused) {
  test_support::TempDir dir;
  // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody does
  // here, so an import that opened it plainly would hang the test. It is taken for an OSIS file by
  // its ".xml" ending, although it is no regular file.
  ASSERT_EQ(mkfifo(dir.Name("bible.xml").c_str(), 0644), 0);
  ImportReport report;
  std::string error;
  EXPECT_FALSE(Import(dir.Name("bible.xml"), dir.Name("out"), report, error));
  EXPECT_EQ(error, "cannot read " + dir.Name("bible.xml") + ": not a regular file (a FIFO)");
  EXPECT_FALSE(fs::exists(dir.path() / "out"));
}

// Runs the importer program, in `locale` when one is named; gives its exit code and what it
// printed.
int RunImporter(const std::string& arguments, std::string& output, const std::string& locale = "") {
  test_support::TempDir capture;
  const std::string command =
      (locale.empty() ? "" : "env -u LANG -u LC_CTYPE LC_ALL=" + locale + " ") +
      std::string(VERADYNE_IMPORT_PROGRAM) + " " + arguments + " >" + capture.Name("out") + " 2>&1";
  const int status = std::system(command.c_str());
  output = capture.Read("out");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every import writes the index of its books beside them; --index writes it for a directory
// of books made otherwise.
TEST(ImportProgram, IndexesTheBooksItWritesAndAnyDirectoryOfBooks) {
  test_support::TempDir dir;
  std::string output;
  ASSERT_EQ(RunImporter("--list " + dir.Name("list") + " " + kTestData + "/three_books.osis.xml " +
                            dir.Name("out"),
                        output),
            0)
      << output;
  const std::string index = dir.Name("out") + "/WORDS.IDX";
  EXPECT_NE(output.find("Indexed 3 books in " + index + " ("), std::string::npos) << output;
  const auto written = std::filesystem::file_size(index);
  std::filesystem::remove(index);
  // The closing slash is given here and absent above; the printed path must not double it.
  ASSERT_EQ(RunImporter("--index " + dir.Name("out") + "/", output), 0) << output;
  EXPECT_EQ(std::filesystem::file_size(index), written);
  // Run for the index alone, the program begins its output with this line, whereas after an import
  // the line is only looked for somewhere in the output.
  EXPECT_EQ(output.rfind("Indexed 3 books in " + index + " (", 0), 0u) << output;

  std::filesystem::create_directory(dir.Name("empty"));
  EXPECT_EQ(RunImporter("--index " + dir.Name("empty"), output), 1);
  EXPECT_EQ(output, "veradyne-import: " + dir.Name("empty") + "/: no book file to index\n");
  EXPECT_EQ(RunImporter("--index", output), 2);
  // Where no index is and none may be made.
  if (::geteuid() != 0) {
    // Removed while the folder may still be written: taking a file away needs write permission on
    // its folder, which the next line withdraws. Root is left out because permissions do not stop
    // it.
    std::filesystem::remove(index);
    ::chmod(dir.Name("out").c_str(), 0555);
    EXPECT_EQ(RunImporter("--index " + dir.Name("out"), output), 1);
    EXPECT_EQ(output, "veradyne-import: " + index + ": cannot be written: Permission denied\n");
    ::chmod(dir.Name("out").c_str(), 0755);
  }
}

// The statuses tell two kinds of failure apart: 1 when the work was understood and could not be
// done, 2 when the command line itself was wrong, as with --check and no directory.
TEST(ImportProgram, ReportsAnErrorInOneLineWithANonZeroExit) {
  test_support::TempDir dir;
  std::string output;
  EXPECT_EQ(RunImporter("NoSuchModule " + dir.Name("out"), output), 1);
  EXPECT_EQ(output, "veradyne-import: no installed Bible module is named NoSuchModule\n");
  EXPECT_EQ(RunImporter("--check " + dir.Name("nothing"), output), 1);
  EXPECT_EQ(output, "veradyne-import: " + dir.Name("nothing") + ": No such file or directory\n");
  EXPECT_EQ(RunImporter("--check", output), 2);
}

// The characters written in a near form: how many with the most frequent as an example, in
// the locale's encoding; with --verbose every one of them.
TEST(ImportProgram, SaysWhichCharactersItWroteInANearForm) {
  // The apostrophe U+2019 is the example because it occurs twice and the dash and opening quote
  // once each. In the plain C locale it cannot be printed, so its code point is named instead.
  const struct {
    const char* locale;
    const char* options;
    std::vector<std::string> lines;
  } cases[] = {
      {"C.UTF-8", "", {"5 characters written in a near form (for example \u2019 as ').\n"}},
      {"C", "", {"5 characters written in a near form (for example U+2019 as ').\n"}},
      {"C.UTF-8",
       "--verbose ",
       {"5 characters written in a near form (for example \u2019 as ').\n",
        "  \u2014 as -: 1 time\n", "  \u2019 as ': 2 times\n", "  \u201C as \": 1 time\n"}},
  };
  for (const auto& c : cases) {
    test_support::TempDir dir;
    std::string output;
    ASSERT_EQ(RunImporter(std::string(c.options) + "--list " + dir.Name("list") + " " + kTestData +
                              "/three_books.osis.xml " + dir.Name("out"),
                          output, c.locale),
              0)
        << output;
    for (const std::string& line : c.lines) {
      EXPECT_NE(output.find(line), std::string::npos) << c.locale << " " << c.options << output;
    }
    // Without --verbose, only the line of the example.
    EXPECT_EQ(output.find(": 1 time") == std::string::npos, c.lines.size() == 1) << output;
  }
}

// The check quotes the book files' text in the locale's encoding.
TEST(ImportProgram, TheCheckQuotesTheBooksInTheLocalesEncoding) {
  test_support::TempDir dir;
  fs::create_directories(dir.path() / "data");
  // The literal is split after \x1F because a hex escape takes as many hex digits as follow, and
  // the "C" of the next word is one. The stream is a temporary that closes at the end of this
  // statement, so the bytes are in the file before the program reads it.
  std::ofstream(dir.path() / "data" / "GEN.TXT", std::ios::binary)
      << "Genesis\r\n\x1F"
         "C\x91S 1:1  Render unto C\x91sar\r\n";
  // The single byte \x91 of the book file must come out as the two bytes of æ in UTF-8, and as
  // "ae" where the locale has no such letter.
  const std::pair<const char*, const char*> cases[] = {
      {"C.UTF-8", "reference \"C\xC3\xA6S 1:1\" does not begin with GEN"},
      {"C", "reference \"CaeS 1:1\" does not begin with GEN"},
  };
  for (const auto& [locale, quoted] : cases) {
    std::string output;
    EXPECT_EQ(RunImporter("--check " + dir.Name("data"), output, locale), 1);
    EXPECT_NE(output.find(quoted), std::string::npos) << locale << ": " << output;
  }
}

// Only what was asked for goes to standard output; every fault and error to standard error.
TEST(ImportProgram, AnswersHelpAndVersionAndKeepsFaultsOffStandardOutput) {
  test_support::TempDir capture;
  // Unlike RunImporter, this keeps the two streams in separate files, which is what the test is
  // about.
  const auto run = [&](const std::string& arguments, std::string& out, std::string& err) {
    const std::string command = std::string(VERADYNE_IMPORT_PROGRAM) + " " + arguments + " >" +
                                capture.Name("out") + " 2>" + capture.Name("err");
    const int status = std::system(command.c_str());
    out = capture.Read("out");
    err = capture.Read("err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::string out, err;
  EXPECT_EQ(run("--help", out, err), 0);
  EXPECT_EQ(out.rfind("usage: veradyne-import", 0), 0u) << out;
  EXPECT_EQ(err, "");
  EXPECT_EQ(run("--version", out, err), 0);
  EXPECT_EQ(out, std::string("veradyne-import (veradyne) ") + VERADYNE_VERSION + "\n");
  // A directory that is not there: one line naming it; one without the books: each missing.
  EXPECT_EQ(run("--check " + capture.Name("nothing"), out, err), 1);
  EXPECT_EQ(err, "veradyne-import: " + capture.Name("nothing") + ": No such file or directory\n");
  std::filesystem::create_directory(capture.Name("empty"));
  // The check reports here on a folder that exists but holds no books, so there are findings and
  // not just one error; they too must stay off standard output.
  EXPECT_EQ(run("--check " + capture.Name("empty"), out, err), 1);
  EXPECT_NE(err.find("GEN.TXT: missing\n"), std::string::npos) << err;
  EXPECT_EQ(out.find("missing"), std::string::npos) << out;
  EXPECT_EQ(run("--bogus", out, err), 2);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err,
            "veradyne-import: unknown option '--bogus'\n"
            "Try 'veradyne-import --help' for more information.\n");
  EXPECT_EQ(run("WEB", out, err), 2);
  EXPECT_EQ(err,
            "veradyne-import: an import takes a module or file and a directory\n"
            "Try 'veradyne-import --help' for more information.\n");
  std::string help;
  EXPECT_EQ(run("--help", help, err), 0);
  EXPECT_EQ(run("-h", out, err), 0);
  EXPECT_EQ(out, help);
}

// The installed modules: a line each, name, abbreviation and description between tabs, with
// --list-modules; in columns, before a line on how to import, without arguments.
TEST(ImportProgram, ListsTheInstalledModules) {
  test_support::TempDir capture;
  // Asserts status 0 itself, since listing succeeds even where no module is installed.
  const auto run = [&](const std::string& arguments) {
    const std::string command = std::string(VERADYNE_IMPORT_PROGRAM) + " " + arguments + " >" +
                                capture.Name("out") + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << arguments;
    return capture.Read("out");
  };
  const std::string listed = run("--list-modules");
  const std::string shown = run("");
  std::size_t lines = 0;
  // Cuts the listing at its line ends and counts the lines. On a machine without modules the loop
  // does not run, and the expected heading below follows from the count of 0, so the test needs
  // nothing installed.
  for (std::size_t at = 0, end; (end = listed.find('\n', at)) != std::string::npos;
       at = end + 1, ++lines) {
    const std::string line = listed.substr(at, end - at);
    ASSERT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
    // The name before the first tab must also stand in the other display, indented by two blanks
    // and followed by one; the blanks keep a name from matching as part of a longer one.
    EXPECT_NE(shown.find("  " + line.substr(0, line.find('\t')) + " "), std::string::npos)
        << line << " is not shown in\n"
        << shown;
  }
  EXPECT_EQ(
      shown.rfind(lines == 0 ? "No Bible module is installed.\n" : "Installed Bible modules:\n", 0),
      0u)
      << shown;
  EXPECT_NE(shown.find("veradyne-import MODULE DIR imports one"), std::string::npos) << shown;
}

TEST(ImportProgram, WritesTheSearchersFirstSettingsFile) {
  test_support::TempDir dir;
  std::string output;
  ASSERT_EQ(RunImporter("--write-config " + dir.Name("veradyne.CFG") + " /home/ann/kjv/", output),
            0)
      << output;
  EXPECT_EQ(output, "");
  const std::string bytes = dir.Read("veradyne.CFG");
  // The record is three fields of 256 bytes and one byte for each of the 66 books: 3 * 256 + 66 =
  // 834. A text field begins with a byte that gives its length, here \x0E for the 14 characters of
  // "/home/ann/kjv/", and zeros fill whatever is unused.
  ASSERT_EQ(bytes.size(), 834u);
  EXPECT_EQ(bytes.substr(0, 15), "\x0E/home/ann/kjv/");
  EXPECT_EQ(bytes.find_first_not_of('\0', 15), std::string::npos);

  // With one byte for the length a path can have at most 255 characters; 256 is the first that
  // does not fit. It is refused as a wrong argument, before a file is made.
  EXPECT_EQ(
      RunImporter("--write-config " + dir.Name("long.CFG") + " " + std::string(256, 'a'), output),
      2);
  EXPECT_EQ(output, "veradyne-import: the data path is longer than 255 characters\n");
  EXPECT_FALSE(fs::exists(dir.path() / "long.CFG"));
  EXPECT_EQ(RunImporter("--write-config " + dir.Name("no/such/dir.CFG") + " /kjv/", output), 1);
  EXPECT_EQ(RunImporter("--write-config " + dir.Name("x.CFG"), output), 2);
}

// The record of a first start: every book marked and less opened at the verse as the viewer.
TEST(ImportProgram, WritesTheFirstStartSettings) {
  test_support::TempDir dir;
  std::string output;
  ASSERT_EQ(
      RunImporter("--write-config --first-start " + dir.Name("veradyne.CFG") + " kjv/", output), 0)
      << output;
  const std::string bytes = dir.Read("veradyne.CFG");
  ASSERT_EQ(bytes.size(), 834u);
  EXPECT_EQ(bytes.substr(0, 5), "\x04kjv/");
  // The second field starts at 256 and holds the viewer's command, 8 characters after its length
  // byte. The third, at 512, stays empty, and the marks of the books begin at 768.
  EXPECT_EQ(bytes.substr(256, 9), "\x08LESS +%L");
  EXPECT_EQ(bytes.substr(512, 256), std::string(256, '\0'));
  EXPECT_EQ(bytes.substr(768), std::string(66, '\x01'));
}

// Every import puts its entry in the list of translations; another import of the same name
// replaces it in its place.
TEST(ImportProgram, ListsEachImportInTheTranslations) {
  test_support::TempDir dir;
  const std::string list = dir.Name("veradyne.translations");
  dir.Write("veradyne.translations", "kjv\tKing James Version\t/srv/kjv/\n");
  std::string output;
  const std::string source = kTestData + "/three_books.osis.xml";
  ASSERT_EQ(RunImporter("--list " + list + " " + source + " " + dir.Name("a"), output), 0)
      << output;
  // The entry's name is the source's file name without ".osis.xml".
  EXPECT_NE(output.find("Listed as three_books in " + list + ".\n"), std::string::npos) << output;
  ASSERT_EQ(RunImporter("--list " + list + " " + source + " " + dir.Name("b"), output), 0)
      << output;
  // One entry for three_books remains, now with the folder "b/" in place of "a/". The path is
  // written relative to the folder the list is in.
  EXPECT_EQ(dir.Read("veradyne.translations"),
            "kjv\tKing James Version\t/srv/kjv/\nthree_books\tthree_books\tb/\n");
}

// A list with a line that cannot be read keeps every entry through an import: it is left as it
// was, byte for byte, and the import says which line and that it is not listed (status 1). A
// byte-order mark is no damage: the list is written again without it, with the import.
TEST(ImportProgram, AListWithADamagedLineKeepsEveryEntry) {
  test_support::TempDir dir;
  const std::string list = dir.Name("veradyne.translations");
  const std::string source = kTestData + "/three_books.osis.xml";
  const std::string kjv = "kjv\tKing James Version\t/srv/kjv/\n";
  const std::string web = "web\tWorld English Bible\t/srv/web/\n";
  const std::string damaged[] = {
      "rv\tReina Valera\t/srv/rv/\textra\n",  // four fields
      "RV\tReina Valera\t/srv/rv/\n",         // a name in capitals
      "rv\t\t/srv/rv/\n",                     // an empty title
      "kjv\tAgain\t/srv/kjv2/\n",             // a name listed above
      "rv\tReina Valera\t/srv/rv/\t\n",       // a tab after the path
      "rv\tA \x1B]2;x\a\x1B[?1049h title\t/srv/rv/\n",
  };
  const std::string arguments = "--list " + list + " " + source + " " + dir.Name("a");
  for (const std::string& line : damaged) {
    std::string text = kjv;
    // The damaged line stands between two good ones. The entry after it shows whether a reader
    // that stopped at the damage would have cost the user the rest of the list.
    text.append(line).append(web);
    dir.Write("veradyne.translations", text);
    std::string output;
    EXPECT_EQ(RunImporter(arguments, output), 1) << line;
    EXPECT_EQ(dir.Read("veradyne.translations"), text) << line;
    EXPECT_NE(output.find(list + " line 2: "), std::string::npos) << output;
    EXPECT_NE(output.find(list + " is left as it was"), std::string::npos) << output;
    // The message about the last case's line must not pass its escape characters on to the
    // terminal.
    EXPECT_EQ(output.find('\x1B'), std::string::npos) << output;
  }
  // The filler line alone is 64 KiB, so with the two entries the list is certain to be over the
  // limit, and must be left whole rather than read in part.
  const std::string big = kjv + std::string(64 * 1024, '#') + "\n" + web;
  dir.Write("veradyne.translations", big);
  std::string output;
  EXPECT_EQ(RunImporter(arguments, output), 1);
  EXPECT_EQ(dir.Read("veradyne.translations"), big);
  EXPECT_NE(output.find(list + ": over 64 KiB"), std::string::npos) << output;

  dir.Write("veradyne.translations", "\xEF\xBB\xBF" + kjv + web);
  ASSERT_EQ(RunImporter(arguments, output), 0) << output;
  EXPECT_EQ(dir.Read("veradyne.translations"), kjv + web + "three_books\tthree_books\ta/\n");
}

// Two imports at once into one list, many times over: both entries are listed every time.
TEST(ImportProgram, TwoImportsAtOnceAreBothListed) {
  test_support::TempDir dir;
  const std::string list = dir.Name("veradyne.translations");
  // Two names for the same source give two entries; the same name twice would rightly leave just
  // one.
  for (const char* copy : {"one.osis.xml", "two.osis.xml"}) {
    fs::copy_file(kTestData + "/three_books.osis.xml", dir.path() / copy);
  }
  const std::string program = std::string(VERADYNE_IMPORT_PROGRAM) + " --list " + list + " ";
  constexpr int kRounds = 50;
  int bothListed = 0;
  for (int round = 0; round < kRounds; ++round) {
    // Each round starts from the list with one entry, so both imports have to add theirs. If both
    // read it before either wrote, the later writer would drop the other's entry, and it is this
    // loss the rounds try to provoke.
    dir.Write("veradyne.translations", "kjv\tKing James Version\t/srv/kjv/\n");
    std::string both = "( ";
    both.append(program).append(dir.Name("one.osis.xml")).append(" ").append(dir.Name("one"));
    both.append(" & ").append(program).append(dir.Name("two.osis.xml")).append(" ");
    // The shell starts both in the background, and "wait" holds it until both have ended. Its
    // status does not tell how the imports went, so the list itself is the evidence.
    both.append(dir.Name("two")).append(" & wait ) >/dev/null 2>&1");
    ASSERT_EQ(std::system(both.c_str()), 0);
    const std::string listed = dir.Read("veradyne.translations");
    bothListed += listed.find("\none\t") != std::string::npos &&
                          listed.find("\ntwo\t") != std::string::npos && listed.starts_with("kjv\t")
                      ? 1
                      : 0;
  }
  EXPECT_EQ(bothListed, kRounds);
}

// A folder the searcher's data path cannot hold is imported and listed, with a note naming the
// limit and a shorter place.
TEST(ImportProgram, NotesAFolderLongerThanTheSearchersDataPath) {
  test_support::TempDir dir;
  const std::string list = dir.Name("veradyne.translations");
  dir.Write("veradyne.translations", "kjv\tKing James Version\t/srv/kjv/\n");
  std::string folder = dir.path().string() + "/";
  while (folder.size() < 95) folder += "long/";
  folder += "three";
  ASSERT_GT(folder.size(), 72U);
  const char* home = std::getenv("HOME");
  // Copied at once, because the pointer from getenv may no longer hold the old value after setenv.
  // HOME is changed since the note builds its suggested place from it, and the program inherits
  // the environment of this process.
  const std::string oldHome = home != nullptr ? home : "";
  ::setenv("HOME", "/home/reader", 1);
  std::string output;
  const int status =
      RunImporter("--list " + list + " " + kTestData + "/three_books.osis.xml " + folder, output);
  // Restored before the first expectation, and removed again if it was not set at all, so later
  // tests see the environment they started with.
  if (home != nullptr) {
    ::setenv("HOME", oldHome.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
  EXPECT_EQ(status, 0) << output;
  // The length in the note is one more than that of `folder`, for the closing slash the program
  // adds.
  EXPECT_NE(
      output.find("veradyne-import: note: " + folder + "/ is " + std::to_string(folder.size() + 1) +
                  " characters long, and the searcher's data path holds at most 72 with its "
                  "closing /: veradyne-find and W read it, P and D cannot choose it; a "
                  "shorter place serves both, such as /home/reader/bibles/three\n"),
      std::string::npos)
      << output;
  EXPECT_TRUE(std::filesystem::exists(folder + "/GEN.TXT"));
  // Listed with its path relative to the list's folder, as every entry beside it is.
  EXPECT_EQ(dir.Read("veradyne.translations"),
            "kjv\tKing James Version\t/srv/kjv/\nthree_books\tthree_books\t" +
                folder.substr(dir.path().string().size() + 1) + "/\n");
}

// The three Bibles the project's package script installs: each into its folder, each listed.
TEST(ImportProgram, ImportsEveryInstalledBibleIntoAFolderOfItsShortName) {
  std::string name;
  std::string error;
  // One missing module is enough to skip the test, since the texts below name the three
  // translations in their order.
  for (const char* module : {"KJV", "WEB", "RV1909"}) {
    if (!FindBibleModule(module, name, error)) {
      GTEST_SKIP() << "The module " << module
                   << " is not installed (Debian packages sword-text-kjv, -web, -sparv).";
    }
  }
  test_support::TempDir dir;
  const std::string list = dir.Name("veradyne.translations");
  std::string output;
  ASSERT_EQ(RunImporter("--all --list " + list + " " + dir.Name("bibles"), output), 0) << output;
  EXPECT_NE(output.find("] engWEB2015eb (World English Bible with Deuterocanon) into " +
                        dir.Name("bibles") + "/web/\n"),
            std::string::npos)
      << output;
  EXPECT_NE(
      output.find("Imported 3 translations into " + dir.Name("bibles") + "/: kjv, web, rv1909.\n"),
      std::string::npos)
      << output;
  EXPECT_EQ(dir.Read("veradyne.translations"),
            "kjv\tKing James Version\tbibles/kjv/\n"
            "web\tWorld English Bible with Deuterocanon\tbibles/web/\n"
            "rv1909\tReina Valera 1909\tbibles/rv1909/\n");
  for (const char* folder : {"kjv", "web", "rv1909"}) {
    EXPECT_EQ(RunImporter("--check " + dir.Name("bibles") + "/" + folder, output), 0) << output;
    EXPECT_NE(output.find(": no faults.\n"), std::string::npos) << folder << ": " << output;
  }
  // --all takes exactly one folder; none and two are both errors of the command line.
  EXPECT_EQ(RunImporter("--all", output), 2);
  EXPECT_EQ(RunImporter("--all a b", output), 2);
}

// The whole module is imported once for the suite and the tests only read the result, so they do
// not depend on their order. A test added here must not change the folder.
class KingJames : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string name;
    std::string error;
    // Without the module `directory_` stays null, and SetUp takes that as the sign to skip each
    // test.
    if (!FindBibleModule("KJV", name, error)) return;
    directory_ = new test_support::TempDir;
    // The outcome is only kept here; SetUp asserts it before each test, so a failed import is
    // reported with its message instead of as many wrong texts.
    imported_ = Import("KJV", directory_->path().string(), report_, error_);
  }
  static void TearDownTestSuite() {
    delete directory_;
    directory_ = nullptr;
  }
  void SetUp() override {
    if (directory_ == nullptr) {
      GTEST_SKIP() << "The King James module is not installed (Debian package sword-text-kjv).";
    }
    ASSERT_TRUE(imported_) << error_;
  }

  // Gives the lines of one verse without their line ends, the first still with mark and reference;
  // empty when the verse is not found. The two blanks after the reference are part of the search,
  // so "PSA 119:9" does not stop at "PSA 119:97".
  static std::vector<std::string> VerseOf(const std::string& book, const std::string& reference) {
    std::istringstream text(directory_->Read(book));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(text, line)) {
      // getline takes away only the "\n", so the "\r" left at the end proves that the line ended
      // in both.
      EXPECT_EQ(line.back(), '\r');
      line.pop_back();
      // Once the verse has begun, the next mark ends it; lines without a mark before that are its
      // continuations.
      if (!lines.empty() && line[0] == text::VerseMark) break;
      if (!lines.empty() || line.starts_with("\x1F" + reference + "  ")) lines.push_back(line);
    }
    return lines;
  }

  static test_support::TempDir* directory_;
  static ImportReport report_;
  static bool imported_;
  static std::string error_;
};

test_support::TempDir* KingJames::directory_ = nullptr;
ImportReport KingJames::report_;
bool KingJames::imported_ = false;
std::string KingJames::error_;

TEST_F(KingJames, HasEveryVerseOfTheSixtySixBooks) {
  EXPECT_EQ(report_.books, 66);
  EXPECT_EQ(report_.verses, 31102);
  EXPECT_EQ(report_.emptyVerses, 0);
  EXPECT_TRUE(report_.passedOver.empty());
}

TEST_F(KingJames, ReadsAsPrinted) {
  const std::string genesis = directory_->Read("GEN.TXT");
  // "Genesis\r\n" takes the bytes 0 to 8, so a search from 10 passes over the title's line end and
  // finds that of the first verse; the 2 added keeps it in the piece compared.
  EXPECT_EQ(genesis.substr(0, genesis.find("\r\n", 10) + 2),
            "Genesis\r\n\x1FGEN 1:1  In the beginning God created the heaven and the earth.\r\n");
  const struct {
    std::string book;
    std::string reference;
    std::string text;
  } cases[] = {
      {"PSA.TXT", "PSA 3:1",
       "A Psalm of David, when he fled from Absalom his son. LORD, how are they increased that "
       "trouble me! many are they that rise up against me."},
      {"AMO.TXT", "AMO 3:7",
       "Surely the Lord GOD will do nothing, but he revealeth his secret unto his servants the "
       "prophets."},
      {"GEN.TXT", "GEN 2:4",
       "These are the generations of the heavens and of the earth when they were created, in the "
       "day that the LORD God made the earth and the heavens,"},
      {"PSA.TXT", "PSA 119:9",
       "Wherewithal shall a young man cleanse his way? by taking heed thereto according to thy "
       "word."},
      {"ROM.TXT", "ROM 16:27", "To God only wise, be glory through Jesus Christ for ever. Amen."},
      {"MAT.TXT", "MAT 5:3",
       "Blessed are the poor in spirit: for theirs is the kingdom of heaven."},
  };
  for (const auto& c : cases) {
    std::string text;
    for (const auto& line : VerseOf(c.book, c.reference)) {
      // Drops the mark, the reference and two blanks from the first line: for "PSA 3:1" that is 7
      // + 3 = 10 characters. Further lines are joined with the one blank that the wrapping
      // replaced, so the expected texts do not depend on where lines break.
      text += text.empty() ? line.substr(c.reference.size() + 3) : " " + line;
    }
    EXPECT_EQ(text, c.text) << c.reference;
  }
}

TEST_F(KingJames, WrapsTheLongestVerseWithinSeventyNineColumns) {
  const auto lines = VerseOf("EST.TXT", "EST 8:9");
  // Makes sure the verse was found and really wraps; with no lines the loop below would pass
  // without checking anything. The widths include the mark but not the line end, which VerseOf
  // removed.
  ASSERT_GE(lines.size(), 6u);
  for (const auto& line : lines) EXPECT_LE(line.size(), kLineWidth) << line;
}

TEST_F(KingJames, PassesTheCheck) {
  const CheckReport check = CheckDataDirectory(directory_->path().string());
  EXPECT_EQ(check.books, 66);
  EXPECT_EQ(check.verses, 31102);
  // The text after the check is evaluated only when it fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(check.faults.empty())
      << check.faults.front().file << ": " << check.faults.front().what;
}

}  // namespace
}  // namespace importer

namespace importer {
namespace {

// A copy of the installed King James module under another name in a folder of its own, which
// the importer is pointed at by SWORD_PATH; each test damages it one way.
class DamagedModule : public ::testing::Test {
 protected:
  static constexpr const char* kInstalled = "/usr/share/sword/modules/texts/ztext/engKJV2006eb";

  void SetUp() override {
    // One file of the module stands for the whole of it. The check comes before Restore, which
    // could not copy from a folder that is not there.
    if (!fs::exists(fs::path(kInstalled) / "ot.bzz")) {
      GTEST_SKIP() << "The King James module is not installed (Debian package sword-text-kjv).";
    }
    Restore();
  }

  fs::path Data() const { return library_.path() / "modules" / "texts" / "ztext" / "copy"; }

  // The copy as installed, with the conf given (its CompressType, and more lines of it).
  void Restore(const std::string& compression = "ZIP", const std::string& more = "") {
    fs::create_directories(Data());
    // The copy is emptied first, for two reasons: copy_file refuses to replace an existing file,
    // and a FIFO or a shortened file left by the case before must not survive into the next.
    for (const auto& entry : fs::directory_iterator(Data())) fs::remove(entry.path());
    for (const auto& entry : fs::directory_iterator(kInstalled)) {
      fs::copy_file(entry.path(), Data() / entry.path().filename());
    }
    // DataPath is relative to the library's root, the folder SWORD_PATH names, and leads to
    // Data(). Lines in `more` come last and belong to the same module section.
    library_.Write("mods.d/copy.conf",
                   "[BrokenKJV]\nDataPath=./modules/texts/ztext/copy/\nModDrv=zText\n"
                   "SourceType=OSIS\nEncoding=UTF-8\nCompressType=" +
                       compression + "\nBlockType=BOOK\nVersification=KJV\n" + more);
  }

  // Runs the importer on the library with `arguments`; gives the exit status and the output.
  int RunOnLibrary(const std::string& arguments, std::string& output) {
    // Ends the program after two minutes, so one that waits for ever gives a failing status and
    // does not hang the tests.
    const std::string command = "SWORD_PATH=" + library_.path().string() + " timeout 120 " +
                                VERADYNE_IMPORT_PROGRAM + " " + arguments + " >" +
                                library_.Name("out") + " 2>&1";
    const int status = std::system(command.c_str());
    output = library_.Read("out");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Imports the copy into a folder that holds an older Genesis; gives the exit status. An
  // import that reads without end is ended after two minutes and
  // fails (a damaged one is refused from its index or its first book: 0.2 s in the plain
  // build, some seconds in the sanitized one).
  int Import(std::string& output) {
    for (const auto& entry : fs::directory_iterator(target_.path())) fs::remove(entry.path());
    // Stands for an earlier import: a refused one must leave these three bytes as they are.
    target_.Write("GEN.TXT", "old");
    const std::string command = "SWORD_PATH=" + library_.path().string() + " timeout 120 " +
                                VERADYNE_IMPORT_PROGRAM + " --list " + library_.Name("list") +
                                " BrokenKJV " + target_.path().string() + " >" +
                                target_.Name("..out") + " 2>&1";
    const int status = std::system(command.c_str());
    output = target_.Read("..out");
    // Removed before the caller looks at the folder, so that Names() gives only what the import
    // left there. The translations list goes to the other folder for the same reason.
    fs::remove(target_.path() / "..out");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  test_support::TempDir library_;
  test_support::TempDir target_;
};

TEST_F(DamagedModule, IsRefusedAndNothingIsWritten) {
  const fs::path ot = Data();
  const struct {
    const char* damage;
    std::function<void()> apply;
  } cases[] = {
      {"the copy as installed", [] {}},
      {"a truncated ot.bzz", [&] { fs::resize_file(ot / "ot.bzz", 1000000); }},
      {"a bad CompressType", [&] { Restore("LZSS"); }},
      {"a random ot.bzs",
       [&] {
         // A fixed seed gives the same bytes in each run, so a failure can be repeated. The length
         // is kept, which leaves the content as the only thing wrong with the file.
         std::mt19937 random(24);
         std::string bytes(fs::file_size(ot / "ot.bzs"), '\0');
         for (char& byte : bytes) byte = static_cast<char>(random());
         std::ofstream(ot / "ot.bzs", std::ios::binary | std::ios::trunc) << bytes;
       }},
      {"a random ot.bzz",
       [&] {
         std::mt19937 random(25);
         std::string bytes(fs::file_size(ot / "ot.bzz"), '\0');
         for (char& byte : bytes) byte = static_cast<char>(random());
         std::ofstream(ot / "ot.bzz", std::ios::binary | std::ios::trunc) << bytes;
       }},
      {"a truncated ot.bzv", [&] { fs::resize_file(ot / "ot.bzv", 200000); }},
      {"a FIFO for ot.bzv",
       [&] {
         fs::remove(ot / "ot.bzv");
         // The assertion sits in a lambda, so a failure would leave only the lambda and not the
         // test.
         ASSERT_EQ(::mkfifo((ot / "ot.bzv").c_str(), 0600), 0);
       }},
  };
  for (const auto& c : cases) {
    // Restoring before each damage keeps the cases apart. The case of the bad CompressType then
    // restores a second time, with its own conf.
    Restore();
    c.apply();
    std::string output;
    const int status = Import(output);
    // The string_view makes this a comparison of the text; two plain character pointers would be
    // compared by address.
    if (std::string_view(c.damage) == "the copy as installed") {
      EXPECT_EQ(status, 0) << output;
      EXPECT_EQ(target_.Names().size(), 68u) << "the 66 books, their index and side data";
      continue;
    }
    EXPECT_EQ(status, 1) << c.damage << ": " << output;
    EXPECT_NE(output.find("veradyne-import: the module BrokenKJV is damaged: "), std::string::npos)
        << c.damage << ": " << output;
    EXPECT_EQ(target_.Names(), std::vector<std::string>{"GEN.TXT"}) << c.damage;
    EXPECT_EQ(target_.Read("GEN.TXT"), "old") << c.damage;
  }
}

// A module's description holding a terminal's commands (set the title, go to the alternate
// screen) reaches no output as they are, and is not listed as a title.
TEST_F(DamagedModule, ADescriptionsControlCharactersAreShownNotListed) {
  Restore("ZIP", "Description=A \x1B]2;x\x07\x1B[?1049h Bible\n");
  std::string listing;
  EXPECT_EQ(RunOnLibrary("", listing), 0);
  EXPECT_NE(listing.find("BrokenKJV"), std::string::npos) << listing;
  std::string output;
  // The books' import and the listing are judged together: a title that cannot be listed gives
  // status 1, and no list file is made.
  EXPECT_EQ(Import(output), 1) << output;
  EXPECT_NE(output.find("holds a control character; the translation is not listed"),
            std::string::npos)
      << output;
  for (const std::string& text : {listing, output}) {
    EXPECT_EQ(text.find_first_of("\x1B\x07"), std::string::npos) << text;
    // The controls are shown as readable text, a backslash, "x" and two hex digits, both in the
    // listing and in the import's message.
    EXPECT_NE(text.find("A \\x1B]2;x\\x07\\x1B[?1049h Bible"), std::string::npos) << text;
  }
  EXPECT_FALSE(fs::exists(library_.path() / "list"));
}

// A module whose short name would lead out of the folder --all writes in is passed over,
// before anything is written.
TEST_F(DamagedModule, AShortNameThatLeadsOutOfTheFolderIsPassedOver) {
  Restore("ZIP", "Abbreviation=../../ESCAPED\n");
  // The target is two folders deep on purpose: "../../escaped" from top/inside leads to
  // target_/escaped, still within the test's own temporary folder, where it can be looked for. The
  // message shows the short name in small letters, so that is the spelling checked.
  const fs::path top = target_.path() / "top";
  fs::create_directories(top / "inside");
  std::string output;
  EXPECT_EQ(RunOnLibrary("--all --list " + library_.Name("list") + " " + (top / "inside").string(),
                         output),
            1);
  EXPECT_NE(output.find("BrokenKJV: its short name \"../../escaped\" is not 1 to 16 of"),
            std::string::npos)
      << output;
  EXPECT_FALSE(fs::exists(target_.path() / "escaped"));
  EXPECT_FALSE(fs::exists(top / "escaped"));
  EXPECT_EQ(target_.Names(), std::vector<std::string>{"top"});
  std::vector<std::string> inTop;
  for (const auto& entry : fs::directory_iterator(top)) {
    inTop.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(inTop, std::vector<std::string>{"inside"});
}

}  // namespace
}  // namespace importer
