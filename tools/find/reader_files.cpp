#include "tools/find/reader_files.h"

#include "platform/files.h"
#include "platform/locale_text.h"
#include "settings/reading_plan.h"
#include "settings/search_history.h"
#include "tools/find/find.h"
#include "tools/find/found_text.h"

namespace find {
namespace {

void TellProblems(const std::vector<std::string>& problems, OutputStream& error) {
  for (const std::string& problem : problems) error.Append("veradyne-find: " + problem + "\n");
}

}  // namespace

int WriteHistoryList(const std::string& settingsName, OutputStream& out, OutputStream& error) {
  const settings::History history = settings::ReadHistory(settings::HistoryFileName(settingsName));
  TellProblems(history.problems, error);
  for (const settings::PastSearch& search : history.searches) {
    std::string& text = out.text();
    AppendText(text, settings::FormatPastSearch(search));
    text += '\n';
    out.EndRecord();
  }
  return history.searches.empty() ? kNothingFound : kFound;
}

int WriteReadingPlan(const std::string& settingsName, const std::string& books, int days,
                     const platform::Date& start, OutputStream& out, OutputStream& error) {
  std::vector<int> order;
  std::string problem;
  if (!settings::BooksInOrder(books, order, problem)) {
    error.Append("veradyne-find: in --plan '" + books + "': " + problem + "\n");
    return kError;
  }
  const int chapters = settings::ChapterCount(order);
  if (days < 1 || days > chapters) {
    error.Append("veradyne-find: --days must be 1 to " + std::to_string(chapters) +
                 ", the chapters of the books, not " + std::to_string(days) + "\n");
    return kError;
  }
  const std::vector<settings::PlanDay> plan = settings::MakePlan(order, days, start);
  const std::string file = settings::PlanFileName(settingsName);
  if (const int written = settings::WritePlan(file, plan); written != platform::kOk) {
    error.Append("veradyne-find: " + file + ": cannot be written (" +
                 platform::OpenFailureReason(file, written) + ")\n");
    return kError;
  }
  for (const settings::PlanDay& day : plan) {
    out.Append(platform::DateText(day.date) + "\t" + settings::ChaptersText(day.chapters) + "\n");
    out.EndRecord();
  }
  return kFound;
}

int TodaysReading(const std::string& settingsName, const platform::Date& date, bool verses,
                  std::vector<text::VerseSpan>& spans, OutputStream& out, OutputStream& error) {
  const std::string file = settings::PlanFileName(settingsName);
  settings::Plan plan = settings::ReadPlan(file);
  TellProblems(plan.problems, error);
  const settings::PlanDay* day = settings::DayOf(plan.days, date);
  if (day == nullptr) {
    error.Append("veradyne-find: " + file + " has no reading for " + platform::DateText(date) +
                 (plan.days.empty() ? "; veradyne-find --plan BOOKS --days N writes one\n" : "\n"));
    return kNothingFound;
  }
  if (verses) {
    spans = settings::SpansOf(day->chapters);
    return kFound;
  }
  out.Append(platform::DateText(day->date) + "\t" + settings::ChaptersText(day->chapters) +
             (day->read ? "\tread\n" : "\n"));
  return kFound;
}

}  // namespace find
