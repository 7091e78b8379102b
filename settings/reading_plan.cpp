/*
 * Spreads the chapters of chosen books over days, keeps the result as text, and picks a verse for
 * a date. BooksInOrder turns the reader's list into book numbers, MakePlan cuts their chapters
 * into dated days, and WritePlan stores them through ChaptersText. ReadPlan goes the other way
 * through ParseDay and ParseRun, which hold each run to the chapter table, so what ChaptersText
 * writes ParseRun must accept. VerseOfTheDay stands apart: it needs no plan and no file, just the
 * date and the table of sayings.
 */
#include "settings/reading_plan.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "settings/line_file.h"
#include "text/book_table.h"

namespace settings {
namespace {

// Genesis to Revelation.
constexpr std::array<std::uint8_t, text::kBooks> kChapters = {
    50, 40, 27, 36, 34, 24, 21, 4, 31, 24, 22, 25, 29, 36, 10, 13, 10, 42, 150, 31, 12, 8,
    66, 52, 5,  48, 12, 14, 3,  9, 1,  4,  7,  3,  3,  3,  2,  14, 4,  28, 16,  24, 21, 28,
    16, 16, 13, 6,  6,  4,  4,  5, 3,  6,  4,  3,  1,  13, 5,  5,  3,  5,  1,   1,  1,  22};

// The verses of Proverbs 10 to 22 that the verse of the day is drawn from; 22 ends at 22:16,
// where the proverbs of Solomon end.
constexpr int kProverbs = 20;
constexpr int kFirstSayingChapter = 10;
constexpr std::array<std::uint8_t, 13> kSayingVerses = {32, 31, 28, 25, 35, 33, 33,
                                                        28, 24, 29, 30, 31, 16};
// The sum of kSayingVerses, and it must stay so: with a larger number VerseOfTheDay could run off
// the end of the table without choosing a verse.
constexpr int kSayings = 375;

constexpr std::string_view kRead = "read";

// True when the whole text is one number that fits 16 bits; "3x", an empty text and 70000 are all
// refused.
bool TakeNumber(std::string_view text, std::uint16_t& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stop == end;
}

// "GEN 50" or "EXO 1-3", or nothing.
std::optional<ChapterRun> ParseRun(std::string_view text) {
  // The shortest run is five characters: a code of three, a space and one digit.
  if (text.size() < 5 || text[3] != ' ') return std::nullopt;
  ChapterRun run;
  run.book = text::BookWithCode(text.substr(0, 3));
  if (run.book == 0) return std::nullopt;
  std::string_view numbers = text.substr(4);
  const std::size_t dash = numbers.find('-');
  // With no dash, substr takes all the text, and the single chapter is both first and last.
  if (!TakeNumber(numbers.substr(0, dash), run.first)) return std::nullopt;
  run.last = run.first;
  if (dash != std::string_view::npos && !TakeNumber(numbers.substr(dash + 1), run.last)) {
    return std::nullopt;
  }
  // Refuses chapter 0, a run backwards such as "EXO 3-1", and "GEN 51", as Genesis has 50.
  if (run.first < 1 || run.last < run.first || run.last > ChaptersOf(run.book)) {
    return std::nullopt;
  }
  return run;
}

std::optional<PlanDay> ParseDay(std::string_view line, std::string& problem) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos) {
    problem = "no chapters after the date";
    return std::nullopt;
  }
  PlanDay day;
  const std::optional<platform::Date> date = platform::ParseDate(line.substr(0, tab));
  if (!date) {
    problem = "'" + std::string(line.substr(0, tab)) + "' is no date of the form 2027-01-04";
    return std::nullopt;
  }
  day.date = *date;
  std::string_view rest = line.substr(tab + 1);
  const std::size_t mark = rest.find('\t');
  // The third field may be absent, which means not yet read; when present it must be exactly
  // "read".
  if (mark != std::string_view::npos) {
    if (rest.substr(mark + 1) != kRead) {
      problem = "'" + std::string(rest.substr(mark + 1)) + "' is not \"read\"";
      return std::nullopt;
    }
    day.read = true;
    rest = rest.substr(0, mark);
  }
  while (!rest.empty()) {
    // The separator is two characters. "GEN 4;EXO 1" is therefore one item, which ParseRun refuses
    // because "4;EXO 1" is no number. An empty field gives a day without chapters.
    const std::size_t end = rest.find("; ");
    const std::string_view item = rest.substr(0, end);
    const std::optional<ChapterRun> run = ParseRun(item);
    if (!run) {
      problem = "'" + std::string(item) + "' is no book's chapters such as GEN 1-3";
      return std::nullopt;
    }
    day.chapters.push_back(*run);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
  }
  return day;
}

}  // namespace

// A book outside the table has 0 chapters, so loops over its chapters do nothing and ParseRun
// refuses any run in it.
int ChaptersOf(int book) {
  return book >= 1 && book <= text::kBooks ? kChapters[static_cast<std::size_t>(book - 1)] : 0;
}

bool BooksInOrder(std::string_view list, std::vector<int>& books, std::string& problem) {
  books.clear();
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    text::BookSelection item;
    // Each item gets a selection of its own, as one shared selection would lose the order of the
    // items. On a bad item, books keeps what the items before it gave.
    if (!text::SelectNamedBooks(list.substr(0, comma), item, problem)) return false;
    for (int book = 1; book <= text::kBooks; ++book) {
      if (item.flag[book - 1] != 0 && std::find(books.begin(), books.end(), book) == books.end()) {
        books.push_back(book);
      }
    }
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
  }
  if (books.empty()) problem = "no books named";
  return !books.empty();
}

int ChapterCount(const std::vector<int>& books) {
  int count = 0;
  for (const int book : books) count += ChaptersOf(book);
  return count;
}

std::vector<PlanDay> MakePlan(const std::vector<int>& books, int days, platform::Date start) {
  std::vector<ChapterRun> chapters;  // every chapter in order, one a run
  for (const int book : books) {
    for (int c = 1; c <= ChaptersOf(book); ++c) {
      chapters.push_back({book, static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(c)});
    }
  }
  const auto total = static_cast<std::int64_t>(chapters.size());
  std::vector<PlanDay> plan;
  const std::int64_t first = platform::DayNumber(start);
  for (std::int64_t d = 0; d < days; ++d) {
    PlanDay day;
    day.date = platform::DateOfDay(first + d);
    // Both bounds use the same rounded-down division, so each day starts where the last one ended
    // and the final day ends at total. With 1189 chapters in 365 days, the first days take [0, 3),
    // [3, 6), [6, 9) and [9, 13): three chapters, then four when the remainders add up.
    for (std::int64_t c = d * total / days; c < (d + 1) * total / days; ++c) {
      const ChapterRun& chapter = chapters[static_cast<std::size_t>(c)];
      // Neighbouring chapters of a book become one run: GEN 49, GEN 50, EXO 1 gives "GEN 49-50;
      // EXO 1". This needs each book at most once in books, as BooksInOrder gives them.
      if (!day.chapters.empty() && day.chapters.back().book == chapter.book) {
        day.chapters.back().last = chapter.last;
      } else {
        day.chapters.push_back(chapter);
      }
    }
    plan.push_back(std::move(day));
  }
  return plan;
}

std::string ChaptersText(const std::vector<ChapterRun>& chapters) {
  std::string text;
  for (const ChapterRun& run : chapters) {
    if (!text.empty()) text += "; ";
    text += text::BookCatalogue()[run.book].Code.str() + " " + std::to_string(run.first);
    if (run.last != run.first) text += "-" + std::to_string(run.last);
  }
  return text;
}

std::vector<text::VerseSpan> SpansOf(const std::vector<ChapterRun>& chapters) {
  std::vector<text::VerseSpan> spans;
  for (const ChapterRun& run : chapters) {
    // A run knows chapters but not verse counts, so lastVerse is left as VerseSpan sets it.
    text::VerseSpan span;
    span.book = run.book;
    span.firstChapter = run.first;
    span.firstVerse = 1;
    span.lastChapter = run.last;
    spans.push_back(span);
  }
  return spans;
}

std::string PlanFileName(const std::string& settingsName) {
  return OwnFileName(BesideSettings(settingsName, ".plan"));
}

Plan ReadPlan(const std::string& fileName) {
  Plan plan;
  ReadLines read = ReadLineFile(fileName, [&plan](std::string_view line) {
    std::string problem;
    if (std::optional<PlanDay> day = ParseDay(line, problem)) plan.days.push_back(*day);
    return problem;
  });
  plan.problems = std::move(read.problems);
  return plan;
}

int WritePlan(const std::string& fileName, const std::vector<PlanDay>& days) {
  std::vector<std::string> lines;
  for (const PlanDay& day : days) {
    std::string line = platform::DateText(day.date) + "\t" + ChaptersText(day.chapters);
    if (day.read) line.append("\t").append(kRead);
    lines.push_back(std::move(line));
  }
  return ReplaceLineFile(fileName, lines);
}

// The pointer goes into the caller's vector, so a day can be marked read through it; it is void
// once the vector grows. If a date stands twice, the first is found.
PlanDay* DayOf(std::vector<PlanDay>& days, const platform::Date& date) {
  const auto found = std::find_if(days.begin(), days.end(),
                                  [&date](const PlanDay& day) { return day.date == date; });
  return found == days.end() ? nullptr : &*found;
}

text::VerseSpan VerseOfTheDay(const platform::Date& date) {
  const std::int64_t number = platform::DayNumber(date) % kSayings;
  // The remainder of a negative number is negative in C++: the day before 1970-01-01 is -1, which
  // becomes 374, the last saying.
  int saying = static_cast<int>(number < 0 ? number + kSayings : number);
  text::VerseSpan span;
  span.book = kProverbs;
  for (std::size_t c = 0; c < kSayingVerses.size(); ++c) {
    // Takes off whole chapters until the saying falls inside one. Saying 40 passes the 32 of
    // chapter 10, leaving 8, which is 11:9.
    if (saying < kSayingVerses[c]) {
      span.firstChapter = span.lastChapter = static_cast<std::uint16_t>(kFirstSayingChapter + c);
      span.firstVerse = span.lastVerse = static_cast<std::uint16_t>(saying + 1);
      break;
    }
    saying -= kSayingVerses[c];
  }
  return span;
}

}  // namespace settings
