// The installed modules imported whole: the markup counted as their raw entries hold it, and the
// book files' bytes those of the import before the side data (LORD'S mended to LORD's).
#include <gtest/gtest.h>
#include <markupfiltmgr.h>
#include <swlog.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "test_support/temp_dir.h"
#include "text/side_data.h"
#include "tools/import/book_file.h"
#include "tools/import/data_check.h"
#include "tools/import/importer.h"
#include "tools/import/sword_module.h"

namespace importer {
namespace {

// Checks an import against two independent witnesses: a fresh count of tags in the module's raw
// entries, and stored hashes of the book files. For each listed module that is installed, the test
// imports into a temporary directory, recounts the markup with RawCounts and compares it with the
// importer's report. It then hashes the 66 book files, looks each up in the map BookHashes loaded,
// and ends with the data directory check. A module that isn't installed is passed over, so the
// test can succeed without comparing anything.
const std::string kTestData = VERADYNE_IMPORT_TESTDATA;

// XORs each byte in before multiplying, so byte order matters; the unsigned 64-bit product wraps
// by definition. Changing either step invalidates all the stored hashes.
std::uint64_t Hash(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    // Without the cast, a byte above 127 would sign-extend where char is signed and give a
    // platform-dependent hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// The start tags of the raw entries of the 66 books (and their introductions), counted as a raw
// export has them: the words of Christ, the translators' words, divine names, notes, titles.
MarkupCounts RawCounts(const std::string& moduleName) {
  sword::SWLog::getSystemLog()->setLogLevel(sword::SWLog::LOG_ERROR);
  sword::SWMgr library(new sword::MarkupFilterMgr(sword::FMT_PLAIN));
  sword::SWModule* module = library.getModule(moduleName.c_str());
  // Must precede the walk: with intros off, the key would skip the introductions, and their titles
  // and notes would go uncounted.
  if (auto* key = dynamic_cast<sword::VerseKey*>(module->getKey())) key->setIntros(true);
  MarkupCounts counts;
  for (module->setPosition(sword::TOP); !module->popError(); module->increment()) {
    const auto* key = dynamic_cast<const sword::VerseKey*>(module->getKey());
    // Book 0 is a module or testament introduction; a zero from BookNumberOfOsisId leaves out
    // books beyond the 66.
    if (key->getBook() == 0 || BookNumberOfOsisId(key->getOSISBookName()) == 0) continue;
    const std::string raw = module->getRawEntry();
    for (std::size_t at = raw.find('<'); at != std::string::npos; at = raw.find('<', at + 1)) {
      const std::size_t end = raw.find('>', at);
      // An unclosed '<' ends the scan of this entry only.
      if (end == std::string::npos) break;
      const std::string_view tag = std::string_view(raw).substr(at + 1, end - at - 1);
      // The name stops at a space or slash: "title type=..." gives "title", while the closing
      // "/title" gives an empty name and so matches no counter.
      const std::string_view name = tag.substr(0, tag.find_first_of(" /"));
      // A self-closed tag counts only as the opening half of a milestone pair: one with sID= goes
      // on, its eID= partner is skipped, and so is an empty note.
      if (tag.ends_with("/") && tag.find("sID=") == std::string_view::npos) continue;
      if (name == "q" && tag.find("who=\"Jesus\"") != std::string_view::npos) ++counts.red;
      if (name == "transChange") ++counts.added;
      if (name == "divineName") ++counts.divine;
      if (name == "note") ++counts.notes;
      if (name == "title") ++counts.titles;
    }
  }
  return counts;
}

// Translation, book file: hash.
std::map<std::pair<std::string, std::string>, std::uint64_t> BookHashes() {
  std::ifstream in(kTestData + "/book_hashes.txt");
  std::map<std::pair<std::string, std::string>, std::uint64_t> hashes;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string translation, book, hash;
    fields >> translation >> book >> hash;
    // The hash is read as hexadecimal, so "1f" gives 31; a line lacking its third field makes
    // stoull throw.
    hashes[{translation, book}] = std::stoull(hash, nullptr, 16);
  }
  return hashes;
}

TEST(InstalledMarkup, CountsAreTheModulesOwnAndTheBooksKeepTheirBytes) {
  const struct {
    const char* module;
    const char* translation;
    long headings;  // what the side data keeps, for the closing figures
    // Compared with report.redSpans, whereas raw.red is compared with report.markup.red.
    long redVerses;
  } cases[] = {
      {"KJV", "kjv", 104, 2038},
      {"WEB", "web", 123, 2289},
      {"RV1909", "rv1909", 66, 0},
  };
  const auto hashes = BookHashes();
  for (const auto& c : cases) {
    ModuleInfo module;
    std::string error;
    if (!FindBibleModule(c.module, module, error)) {
      std::cout << c.module << " is not installed\n";
      continue;
    }
    test_support::TempDir dir;
    ImportReport report;
    // A failed ASSERT returns from the whole test, so later modules aren't tried.
    ASSERT_TRUE(
        ImportScripture(ImportOptions{module.name, dir.path().string()}, report, error, nullptr))
        << error;
    const MarkupCounts raw = RawCounts(module.name);
    EXPECT_EQ(report.markup.red, raw.red) << c.module;
    EXPECT_EQ(report.markup.added, raw.added) << c.module;
    EXPECT_EQ(report.markup.divine, raw.divine) << c.module;
    EXPECT_EQ(report.markup.notes, raw.notes) << c.module;
    EXPECT_EQ(report.markup.titles, raw.titles) << c.module;
    EXPECT_EQ(report.headings, c.headings) << c.module;
    EXPECT_EQ(report.redSpans, c.redVerses) << c.module;
    std::cout << c.module << ": " << raw.red << " words of Christ, " << raw.added
              << " translators' words, " << raw.divine << " divine names, " << raw.notes
              << " notes, " << raw.titles << " titles; side data "
              << std::filesystem::file_size(dir.path() / "SIDE.DAT") << " bytes\n";

    for (int book = 1; book <= 66; ++book) {
      const std::string name = text::BookCatalogue()[book].Code.str() + ".TXT";
      const auto expected = hashes.find({c.translation, name});
      // Asserted rather than expected because the next line dereferences the iterator; an
      // unreadable hash file, which leaves the map empty, also stops here.
      ASSERT_NE(expected, hashes.end()) << c.translation << " " << name;
      EXPECT_EQ(Hash(dir.Read(name)), expected->second) << c.translation << " " << name;
    }
    const CheckReport check = CheckDataDirectory(dir.path().string());
    // The streamed message is evaluated only on failure, so front() is never called on an empty
    // list.
    EXPECT_TRUE(check.faults.empty()) << c.module << ": " << check.faults.front().what;
  }
}

}  // namespace
}  // namespace importer
