// The settings' files under a fault sweep: each disk step of a write failing in turn, the file
// keeps its old bytes or takes its new ones whole, and the write says which.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/dos_errors.h"
#include "settings/config_record.h"
#include "settings/extended_file.h"
#include "settings/settings_file.h"
#include "test_support/fault_sweep.h"
#include "test_support/temp_dir.h"
#include "text/translations.h"

namespace settings {
namespace {

TEST(SettingsFileFaults, EveryWriteKeepsTheOldFileOrPutsTheNewOneWhole) {
  struct Case {
    const char* file;
    std::function<bool(const std::string& name)> write;  // true when written
  };
  ConfigRecord record = FirstStartRecord("/home/ann/kjv/");
  record.LastCriterion.Assign("love & brother");
  const text::TranslationList list = {{"kjv", "King James Version", "/home/ann/kjv/"},
                                      {"web", "World English Bible", "/home/ann/web/"}};
  const Case cases[] = {
      {"veradyne.CFG",
       [&](const std::string& name) { return WriteSettings(name, record) == platform::kOk; }},
      {"veradyne.translations",
       [&](const std::string& name) { return !text::WriteTranslationsFile(name, list); }},
      {"veradyne.extended",
       [&](const std::string& name) {
         return WriteExtendedFile(name, {String255("\"love of money\""), true}) == platform::kOk;
       }},
  };
  for (const Case& c : cases) {
    const test_support::TempDir dir;
    const std::string name = dir.Name(c.file);
    test_support::FaultSweep sweep;
    sweep.places = {dir.path()};
    sweep.prepare = [&] { dir.Write(c.file, std::string(834, 'o')); };
    sweep.body = [&] { return c.write(name); };
    const test_support::SweepReport report = test_support::SweepFaults(sweep);
    EXPECT_GE(report.diskSteps, 4) << c.file;
    EXPECT_EQ(report.faults, std::vector<std::string>()) << c.file;
    std::printf("%s: %d disk steps, %d memory blocks, %d runs\n", c.file, report.diskSteps,
                report.blocks, report.runs);
  }
}

}  // namespace
}  // namespace settings
