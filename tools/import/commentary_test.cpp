// The installed commentary modules imported: their entries counted as the modules hold them,
// each stored once with the range it covers, the text without markup; and a damaged copy of one
// refused with the file it would have replaced left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "test_support/temp_dir.h"
#include "text/commentaries.h"
#include "text/side_data.h"
#include "tools/import/commentary_import.h"
#include "tools/import/commentary_module.h"
#include "tools/import/importer.h"
#include "tools/import/sword_module.h"

namespace importer {
namespace {

namespace fs = std::filesystem;

constexpr const char* kInstalled = "/usr/share/sword/modules/comments/zcom/";

// The raw text with every tag taken out and its blanks made single, as a check of the text the
// import keeps that shares none of its code.
std::string WithoutTags(const std::string& raw) {
  std::string text;
  bool inTag = false;
  for (const char c : raw) {
    if (c == '<') inTag = true;
    if (!inTag) {
      const bool blank = c == ' ' || c == '\n' || c == '\t';
      if (!(blank && (text.empty() || text.back() == ' '))) text += blank ? ' ' : c;
    }
    if (c == '>') inTag = false;
  }
  return text;
}

class InstalledCommentary : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"mhcc", "scofield", "tdavid"}) {
      if (!fs::exists(fs::path(kInstalled) / name)) {
        GTEST_SKIP() << "The commentary module " << name << " is not installed.";
      }
    }
  }

  // The module imported into a file of its own, opened.
  std::unique_ptr<text::SideData> Imported(const std::string& name, CommentaryReport& report) {
    CommentaryInfo module;
    std::string error;
    EXPECT_TRUE(FindCommentaryModule(name, module, error)) << error;
    const std::string file = text::CommentaryFile(dir_.Name(""), name);
    EXPECT_TRUE(ImportCommentary(module, file, report, error)) << error;
    std::string problem;
    auto data = text::SideData::Open(file, problem);
    EXPECT_NE(data, nullptr) << problem;
    if (data != nullptr) {
      EXPECT_TRUE(data->CheckWhole(problem)) << problem;
    }
    return data;
  }

  test_support::TempDir dir_;
};

// Each module's entries once, however many verse keys share one; those with text kept.
TEST_F(InstalledCommentary, CountsAreTheModules) {
  const struct {
    const char* name;
    long entries, keys, kept, references, links;
  } cases[] = {
      {"Scofield", 4223, 4223, 3214, 9642, 9637},
      {"TDavid", 302, 302, 151, 7104, 7077},
      {"MHCC", 5304, 29975, 4059, 1204, 1200},
  };
  for (const auto& c : cases) {
    CommentaryReport report;
    const auto data = Imported(c.name, report);
    ASSERT_NE(data, nullptr) << c.name;
    EXPECT_EQ(report.moduleEntries, c.entries) << c.name;
    EXPECT_EQ(report.keys, c.keys) << c.name;
    EXPECT_EQ(report.kept, c.kept) << c.name;
    EXPECT_EQ(data->EntryCount(), static_cast<std::uint32_t>(c.kept)) << c.name;
    EXPECT_EQ(report.references, c.references) << c.name;
    EXPECT_EQ(report.links, c.links) << c.name;
  }
}

// A verse inside an entry's range shows that entry: a passage's entry covers the verses after it
// to the next entry of its chapter, a psalm's the whole psalm; a note on a verse only that verse.
TEST_F(InstalledCommentary, AVerseInsideARangeShowsItsEntry) {
  const struct {
    const char* module;
    text::VerseKey verse;
    const char* range;  // of the entry whose text begins with `start`
    const char* start;
  } cases[] = {
      {"MHCC", {43, 3, 16}, "JOH 3:1-21",
       "Chapter 3\nChapter Outline\nChrist's discourse with Nicodemus. (1-21)\n"},
      {"MHCC", {43, 3, 22}, "JOH 3:22-36", "Verses 22-36\nJohn was fully satisfied"},
      {"MHCC", {1, 1, 1}, "GEN 1:1-2", "Genesis\nGenesis is a name taken from the Greek"},
      {"TDavid", {19, 23, 4}, "PSA 23:1-6", "Psalm 23 OVERVIEW\n"},
      {"TDavid", {19, 119, 176}, "PSA 119:1-176", "Psalms 119\nTITLE.\n"},
      {"Scofield", {43, 3, 16}, "JOH 3:16", "perish\n(Greek - "},
      {"Scofield", {43, 3, 17}, "JOH 3:17", ""},
  };
  for (const auto& c : cases) {
    CommentaryReport report;
    const auto data = Imported(c.module, report);
    ASSERT_NE(data, nullptr);
    std::vector<text::RangeEntry> entries;
    std::string problem;
    ASSERT_TRUE(data->EntriesOf(c.verse, entries, problem)) << problem;
    ASSERT_FALSE(entries.empty()) << c.module << " " << c.range;
    bool shown = false;
    for (const text::RangeEntry& entry : entries) {
      shown = shown || (text::RangeText(entry.range) == c.range && entry.text.starts_with(c.start));
    }
    EXPECT_TRUE(shown) << c.module << " " << c.range << ": " << text::RangeText(entries[0].range)
                       << " " << entries[0].text.substr(0, 60);
  }
}

// The text kept is the raw entry's words without markup, as a plain stripping of its tags has
// them.
TEST_F(InstalledCommentary, TheTextIsTheRawEntrysWithoutMarkup) {
  CommentaryInfo module;
  std::string error;
  ASSERT_TRUE(FindCommentaryModule("MHCC", module, error)) << error;
  CommentaryRead read;
  ASSERT_TRUE(ReadCommentaryEntries(module.dataPath, read, error)) << error;
  for (const CommentaryEntry& entry : read.entries) {
    if (text::RangeText(entry.range) != "JOH 3:1-21" || entry.raw.size() < 1000) continue;
    const std::string plain = WithoutTags(entry.raw);
    std::string kept = CommentaryText(entry.raw);
    std::replace(kept.begin(), kept.end(), '\n', ' ');
    const std::size_t words = plain.find("Verses 1-8");
    ASSERT_NE(words, std::string::npos) << plain.substr(0, 200);
    EXPECT_NE(kept.find(plain.substr(words, 300)), std::string::npos) << kept.substr(0, 400);
    EXPECT_EQ(kept.find('<'), std::string::npos);
    return;
  }
  ADD_FAILURE() << "no entry of MHCC on JOH 3:1-21";
}

// The World English Bible's cross-reference notes are its verses' links: every verse with one
// cites the verses the note names.
TEST(InstalledCrossReferences, TheWebsNotesAreLinks) {
  std::string name;
  std::string error;
  if (!FindBibleModule("WEB", name, error)) GTEST_SKIP() << error;
  test_support::TempDir dir;
  ImportOptions options;
  options.source = name;
  options.directory = dir.Name("web");
  ImportReport report;
  ASSERT_TRUE(ImportScripture(options, report, error, nullptr)) << error;
  std::string problem;
  const auto data = text::SideData::Open(text::SideDataFile(options.directory + "/"), problem);
  ASSERT_NE(data, nullptr) << problem;
  long notes = 0;
  long linked = 0;
  long noted = 0;  // verses with a cross-reference note
  std::vector<text::VerseRange> ofHebrews16;
  ASSERT_TRUE(data->ForEachVerse(
      [&](const text::VerseKey& key, const text::VerseSide& side) {
        const long before = notes;
        for (const text::VerseNote& note : side.notes) {
          notes += note.kind == text::NoteKind::kCrossReference;
        }
        noted += notes > before;
        linked += !side.links.empty();
        if (key == text::VerseKey{58, 1, 6}) ofHebrews16 = side.links;
      },
      problem))
      << problem;
  EXPECT_EQ(notes, 340) << "the module's 363 but those of the books outside the 66";
  EXPECT_EQ(linked, noted);
  ASSERT_EQ(ofHebrews16.size(), 1u) << "Deuteronomy 32:43 LXX";
  EXPECT_EQ(text::RangeText(ofHebrews16[0]), "DEU 32:43");
}

// A copy of the installed MHCC under another name, which the importer is pointed at by
// SWORD_PATH; each case damages it one way.
class DamagedCommentary : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(kInstalled) / "mhcc" / "ot.bzz")) {
      GTEST_SKIP() << "The commentary module MHCC is not installed.";
    }
  }
  fs::path Data() const { return library_.path() / "modules" / "comments" / "zcom" / "copy"; }
  void Restore() {
    fs::create_directories(Data());
    for (const auto& entry : fs::directory_iterator(Data())) fs::remove(entry.path());
    for (const auto& entry : fs::directory_iterator(fs::path(kInstalled) / "mhcc")) {
      fs::copy_file(entry.path(), Data() / entry.path().filename());
    }
    library_.Write("mods.d/copy.conf",
                   "[BrokenMHCC]\nDataPath=./modules/comments/zcom/copy/\nModDrv=zCom4\n"
                   "SourceType=OSIS\nEncoding=UTF-8\nCompressType=ZIP\nBlockType=BOOK\n"
                   "Description=A copy\n");
  }
  // Imports the copy beside a list in `target_`, over an older file; the exit status.
  int Import(std::string& output) {
    target_.Write("comments/BROKENMHCC.DAT", "old");
    const std::string command = "SWORD_PATH=" + library_.path().string() + " timeout 120 " +
                                VERADYNE_IMPORT_PROGRAM + " --list " + target_.Name("list") +
                                " --comments BrokenMHCC >" + library_.Name("out") + " 2>&1";
    const int status = std::system(command.c_str());
    output = library_.Read("out");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Randomize(const fs::path& file, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(fs::file_size(file), '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }

  test_support::TempDir library_;
  test_support::TempDir target_;
};

TEST_F(DamagedCommentary, IsRefusedAndTheOldFileKept) {
  const fs::path data = Data();
  const struct {
    const char* damage;
    std::function<void()> apply;
    const char* what;  // what the message says is wrong
  } cases[] = {
      {"the copy as installed", [] {}, ""},
      {"a truncated ot.bzz", [&] { fs::resize_file(data / "ot.bzz", 100000); },
       "ot.bzz is shorter than its index says"},
      {"a truncated nt.bzv", [&] { fs::resize_file(data / "nt.bzv", 8000); },
       "nt.bzv holds 8000 bytes"},
      {"a random ot.bzs", [&] { Randomize(data / "ot.bzs", 24); }, "ot.bz"},
      {"a random nt.bzv", [&] { Randomize(data / "nt.bzv", 25); },
       "nt.bzv points outside the module's text"},
      {"a random ot.bzz", [&] { Randomize(data / "ot.bzz", 26); },
       "ot.bzz holds a block that does not uncompress"},
      {"a FIFO for ot.bzv",
       [&] {
         fs::remove(data / "ot.bzv");
         ASSERT_EQ(::mkfifo((data / "ot.bzv").c_str(), 0600), 0);
       },
       "ot.bzv is not a regular file (a FIFO)"},
  };
  for (const auto& c : cases) {
    Restore();
    c.apply();
    std::string output;
    const int status = Import(output);
    if (std::string_view(c.damage) == "the copy as installed") {
      EXPECT_EQ(status, 0) << output;
      EXPECT_NE(target_.Read("comments/BROKENMHCC.DAT"), "old");
      continue;
    }
    EXPECT_EQ(status, 1) << c.damage << ": " << output;
    EXPECT_NE(output.find("veradyne-import: the module BrokenMHCC is damaged: "), std::string::npos)
        << c.damage << ": " << output;
    EXPECT_EQ(target_.Read("comments/BROKENMHCC.DAT"), "old") << c.damage;
  }
}

}  // namespace
}  // namespace importer
