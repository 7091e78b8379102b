// A reading plan, kept in veradyne.plan beside the settings file (found by the same rule): the
// chapters of chosen books, in the order given, spread over a number of days so that no two
// days differ by more than one chapter. One day a line, a tab between: its date (2027-01-04),
// its chapters ("GEN 50; EXO 1-3") and "read" once it was read. And the verse of the day.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/calendar.h"
#include "text/reference.h"

namespace settings {

// The chapters of book 1 to 66, as the King James text has them: 1,189 in all.
int ChaptersOf(int book);

// Chapters first to last of one book.
struct ChapterRun {
  int book = 0;
  std::uint16_t first = 1;
  std::uint16_t last = 1;
  bool operator==(const ChapterRun&) const = default;
};

struct PlanDay {
  platform::Date date;
  std::vector<ChapterRun> chapters;
  bool read = false;
  bool operator==(const PlanDay&) const = default;
};

// The books of a list as -b takes it ("GEN-DEU,PSA,Gospels"), in the order of its items, each
// item's books in the catalogue's order, a book named twice taken once; false with a message.
bool BooksInOrder(std::string_view list, std::vector<int>& books, std::string& problem);
// The plan of the books' chapters over `days` days from `start`: day d holds chapters
// [d * C / days, (d + 1) * C / days) of the C in order. Pre: 1 <= days <= C.
std::vector<PlanDay> MakePlan(const std::vector<int>& books, int days, platform::Date start);
// The chapters of all the books.
int ChapterCount(const std::vector<int>& books);

// A day's chapters as they are written, "GEN 50; EXO 1-3", and back.
std::string ChaptersText(const std::vector<ChapterRun>& chapters);
// The verses of a day's chapters, for the text window and --ref.
std::vector<text::VerseSpan> SpansOf(const std::vector<ChapterRun>& chapters);

// veradyne.plan for the settings file `settingsName`, as this user reads and writes it.
std::string PlanFileName(const std::string& settingsName);
struct Plan {
  std::vector<PlanDay> days;
  std::vector<std::string> problems;  // a message for each damaged line
};
Plan ReadPlan(const std::string& fileName);
// Replaces the file whole; the DOS error code of the first step that failed, or 0.
int WritePlan(const std::string& fileName, const std::vector<PlanDay>& days);
// The day of the plan for the date, or null.
PlanDay* DayOf(std::vector<PlanDay>& days, const platform::Date& date);

// The verse of the day: one of the 375 sayings of Proverbs 10:1 to 22:16, each whole in its
// one verse, in their order, the date's day number (from 1970-01-01) modulo 375 choosing; so
// a date always has the same verse and no verse comes twice within a year.
text::VerseSpan VerseOfTheDay(const platform::Date& date);

}  // namespace settings
