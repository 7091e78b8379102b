// What veradyne-find prints and writes of the reader's own files beside the searcher's
// settings: the last searches, the reading plan and its day, the verse of the day.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/calendar.h"
#include "search/extended_criterion.h"
#include "text/reference.h"
#include "tools/find/output_stream.h"

namespace find {

// The searcher's history, a search a line as the file holds it, the oldest first, the
// criterion and data path in the locale's encoding; damaged lines said on error. 0 when it
// printed any, 1 for none.
int WriteHistoryList(const std::string& settingsName, OutputStream& out, OutputStream& error);

// Writes the plan of the books' chapters (a list as -b takes it, in its order) over `days`
// days from `start` to the plan file, and prints it a day a line. 0, or 2 with a message.
int WriteReadingPlan(const std::string& settingsName, const std::string& books, int days,
                     const platform::Date& start, OutputStream& out, OutputStream& error);

// The day of the plan for the date: its line printed, or with `verses` its chapters' verses
// put in spans instead. 0, 1 when the plan has no such day (said on error), 2 for trouble.
int TodaysReading(const std::string& settingsName, const platform::Date& date, bool verses,
                  std::vector<text::VerseSpan>& spans, OutputStream& out, OutputStream& error);

// The reader's notes on verses, a note a line: its verse's reference, a tab, the note; only
// those whose text the criterion holds in, plain (`plain`, not null) or extended (`extended`,
// not null; a plain word without accents finding accented forms when `accentsFolded`), as a
// verse's text would. 0 when it printed any, 1 for none, 2 for a plain
// criterion that is not valid (said on error).
int WriteNotesList(const std::string& settingsName, const std::string* plain,
                   const search::extended::Criterion* extended, bool accentsFolded,
                   OutputStream& out, OutputStream& error);

}  // namespace find
