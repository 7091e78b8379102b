/*
 * Carries one day's reading from plan to screen and back: the plan's file is named after the
 * settings file, the day is picked by the platform's date, its chapters are shown, and the whole
 * plan is written again with that day marked. The day is a pointer into the plan just read, so
 * marking it changes the very list that is saved.
 */
#include "shell/todays_reading.h"

#include <optional>
#include <string>

#include "platform/calendar.h"
#include "platform/dos_errors.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "results/io_error_dialog.h"
#include "results/reference_window.h"
#include "settings/reading_plan.h"
#include "shell/config.h"
#include "tui/dialog.h"

namespace shell {

bool ReadTodaysChapters(const text::Library& library) {
  const std::optional<std::string> settingsName = ConfigFileName();
  // Without a settings name this stays empty and no plan is read, which ends in the message that
  // the day has none.
  const std::string file = settingsName ? settings::PlanFileName(*settingsName) : std::string();
  settings::Plan plan;
  if (!file.empty()) plan = settings::ReadPlan(file);
  for (const std::string& problem : plan.problems) platform::WriteErrorLine("veradyne: " + problem);
  const std::string today = platform::DateText(platform::Today());
  settings::PlanDay* day = settings::DayOf(plan.days, platform::Today());
  if (day == nullptr) {
    return tui::MessageBox({20, 6, 60, 13}, {tui::Role::Dialog, tui::Role::BooksShadow},
                           "No Reading Today",
                           {{4, 4, "No day of the plan is " + today + "."},
                            {4, 5, "veradyne-find --plan writes one."},
                            {4, 7, "Press a key."}},
                           tui::Dismiss::AnyKey);
  }
  const std::vector<text::VerseSpan> spans = settings::SpansOf(day->chapters);
  if (!results::ShowReading(library, spans, settings::ChaptersText(day->chapters),
                            tui::Role::BooksShadow)) {
    return false;
  }
  // A day whose books the data path does not hold was not read.
  if (day->read || day->chapters.empty() ||
      !platform::CanOpenToRead(library.FileOf(day->chapters.front().book))) {
    return true;
  }
  // Reached only after the window has closed, and not for a day already read, whose file is left
  // unwritten.
  day->read = true;
  return settings::WritePlan(file, plan.days) == platform::kOk || results::ShowIoError();
}

}  // namespace shell
