// The settings' files and the reader's own beside them under a fault sweep: each disk step of a
// write failing in turn, the file keeps its old bytes or takes its new ones whole, and the write
// says which.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dos_errors.h"
#include "settings/config_record.h"
#include "settings/extended_file.h"
#include "settings/named_lists.h"
#include "settings/reading_plan.h"
#include "settings/search_history.h"
#include "settings/settings_file.h"
#include "settings/verse_notes.h"
#include "test_support/fault_sweep.h"
#include "test_support/temp_dir.h"
#include "text/translations.h"

namespace settings {
namespace {

// Sweeps the writers one after another, each in a directory of its own. A case gives the file's
// name, a write that answers true on success, and the bytes that stand there beforehand.
TEST(SettingsFileFaults, EveryWriteKeepsTheOldFileOrPutsTheNewOneWhole) {
  struct Case {
    const char* file;
    std::function<bool(const std::string& name)> write;  // true when written
    // The first three cases keep this default, as long as a settings record; the reader's own
    // files start from one line of text instead.
    std::string old = std::string(834, 'o');             // the file's bytes before the write
  };
  const std::string pastSearch = "plain\t1\t2\tGEN\tdata/\tlove\n";
  ConfigRecord record = FirstStartRecord("/home/ann/kjv/");
  record.LastCriterion.Assign("love & brother");
  const text::TranslationList list = {{"kjv", "King James Version", "/home/ann/kjv/"},
                                      {"web", "World English Bible", "/home/ann/web/"}};
  // The lambdas hold record and list by reference, so both must outlive the loop below. The
  // translations writer returns something that tests false on success, hence its negation where
  // the others compare with kOk.
  const Case cases[] = {
      {"veradyne.CFG",
       [&](const std::string& name) { return WriteSettings(name, record) == platform::kOk; }},
      {"veradyne.translations",
       [&](const std::string& name) { return !text::WriteTranslationsFile(name, list); }},
      {"veradyne.extended",
       [&](const std::string& name) {
         return WriteExtendedFile(name, {String255("\"love of money\""), true}) == platform::kOk;
       }},
      // The reader's own files beside the settings.
      {"veradyne.history",
       [](const std::string& name) {
         std::vector<std::string> problems;
         text::BookSelection genesis;
         // Flags count from 0 and books from 1, so flag[0] is the first book.
         genesis.flag[0] = 1;
         return RecordSearch(name, {false, false, 2, 7, genesis, "data/", "light"}, problems) ==
                platform::kOk;
       },
       pastSearch},
      {"veradyne.plan",
       [](const std::string& name) {
         return WritePlan(name, MakePlan({1, 2}, 30, platform::Date{2027, 1, 4})) == platform::kOk;
       },
       pastSearch},
      {"veradyne.notes",
       [](const std::string& name) {
         return WriteNotes(name, {{"JOH 3:16", "the gospel in brief"}, {"GEN 1:1", "Heb. bara"}}) ==
                platform::kOk;
       },
       pastSearch},
      {"veradyne.lists",
       [](const std::string& name) {
         return WriteNamedLists(
                    name, {{"Love", {"JOH 3:16", "ROM 5:8"}, 1, true, false, false, "love"}}) ==
                platform::kOk;
       },
       pastSearch},
  };
  for (const Case& c : cases) {
    const test_support::TempDir dir;
    const std::string name = dir.Name(c.file);
    test_support::FaultSweep sweep;
    sweep.places = {dir.path()};
    // Puts the old bytes back, since a run whose write succeeded has replaced them.
    sweep.prepare = [&] { dir.Write(c.file, c.old); };
    sweep.body = [&] { return c.write(name); };
    const test_support::SweepReport report = test_support::SweepFaults(sweep);
    // Guards against an empty sweep: if the write met no disk steps, the list of faults would be
    // empty too and the next check would pass without testing anything.
    EXPECT_GE(report.diskSteps, 4) << c.file;
    // Compared with an empty list rather than tested for emptiness, so a failure prints the faults
    // themselves.
    EXPECT_EQ(report.faults, std::vector<std::string>()) << c.file;
    std::printf("%s: %d disk steps, %d memory blocks, %d runs\n", c.file, report.diskSteps,
                report.blocks, report.runs);
  }
}

}  // namespace
}  // namespace settings
