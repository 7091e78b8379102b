/*
 * Lists and filters the reader's notes, lists past searches, and writes or looks up a reading
 * plan. Each public function derives its file's name from settingsName, has the settings code read
 * or write that file, and returns kFound, kNothingFound or kError. Problems met in reading are
 * told on error, and what could be read is still used. Printed lines gather in out, which writes
 * them in chunks; nothing here flushes the last of them, so the caller has to.
 */
#include "tools/find/reader_files.h"

#include <memory>

#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/locale_text.h"
#include "search/evaluator.h"
#include "search/plain_criterion.h"
#include "search/tokenizer.h"
#include "settings/reading_plan.h"
#include "settings/search_history.h"
#include "settings/verse_notes.h"
#include "tools/find/find.h"
#include "tools/find/found_text.h"

namespace find {
namespace {

void TellProblems(const std::vector<std::string>& problems, OutputStream& error) {
  for (const std::string& problem : problems) error.Append("veradyne-find: " + problem + "\n");
}

// The text as the criterion reads a verse's: between line ends, folded unless the case of
// letters counts.
std::string AsWindowText(std::string_view text, bool exactCase) {
  std::string window = "\n";
  for (const char c : text) window += search::extended::WindowChar(c, exactCase);
  return window + "\n";
}

}  // namespace

int WriteNotesList(const std::string& settingsName, const std::string* plain,
                   const search::extended::Criterion* extended, bool accentsFolded,
                   OutputStream& out, OutputStream& error) {
  // The plain criterion as the one matcher takes it: each word found as a part of its words,
  // without regard to case, nor to accents unless they are exact or the word has them, as in a
  // verse.
  search::TokenList tokens;
  // False when no plain criterion was given as well as when it is a bad one; the loop below tells
  // the two apart. The tokens are evaluated only once the text has been split into them.
  const bool valid = plain != nullptr && search::TokenizePlainCriterion(*plain, tokens) &&
                     search::EvaluateCriterion(tokens) != search::kInvalid;
  const auto plainCriterion = std::make_unique<search::extended::Criterion>();
  if (valid) search::PlainAsExtended(tokens, *plainCriterion, accentsFolded);
  // Without a plain criterion this is extended, which may be null: then every note is printed.
  const search::extended::Criterion* criterion = valid ? plainCriterion.get() : extended;
  const settings::Notes notes = settings::ReadNotes(settings::NotesFileName(settingsName));
  TellProblems(notes.problems, error);
  bool any = false;
  for (const settings::VerseNote& note : notes.notes) {
    // Has to come before the note is tested: for an invalid plain criterion, criterion is extended
    // or null, and a null one would let every note through.
    if (plain != nullptr && !valid) {
      error.Append("veradyne-find: invalid search criterion '" +
                   platform::Cp437ToLocale(*plain, platform::LocaleCharset()) +
                   "': make sure that the brackets match and every & and | stands between "
                   "two terms\n");
      return kError;
    }
    // The note follows the criterion's own exactCase, so its letters are folded just when the
    // criterion disregards case.
    if (criterion != nullptr &&
        !search::extended::Holds(*criterion, AsWindowText(note.text, criterion->exactCase))) {
      continue;
    }
    std::string& text = out.text();
    AppendText(text, note.reference);
    text += '\t';
    AppendText(text, note.text);
    text += '\n';
    out.EndRecord();
    any = true;
  }
  return any ? kFound : kNothingFound;
}

int WriteHistoryList(const std::string& settingsName, OutputStream& out, OutputStream& error) {
  const settings::History history = settings::ReadHistory(settings::HistoryFileName(settingsName));
  TellProblems(history.problems, error);
  for (const settings::PastSearch& search : history.searches) {
    std::string& text = out.text();
    AppendText(text, settings::FormatPastSearch(search));
    text += '\n';
    out.EndRecord();
  }
  // Rests on the searches read and not on the problems: a file with nothing but damaged lines
  // gives kNothingFound.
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
  // With no more days than chapters, no day need be left without one. For Jude alone, which has
  // one chapter, only --days 1 passes.
  if (days < 1 || days > chapters) {
    error.Append("veradyne-find: --days must be 1 to " + std::to_string(chapters) +
                 ", the chapters of the books, not " + std::to_string(days) + "\n");
    return kError;
  }
  const std::vector<settings::PlanDay> plan = settings::MakePlan(order, days, start);
  const std::string file = settings::PlanFileName(settingsName);
  // The file is written before any day is printed, so a plan that could not be saved leaves no
  // lines on out.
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
    // The hint how to write a plan is added only when the file gave no days at all; a plan that
    // merely lacks this date ends the message at the date.
    error.Append("veradyne-find: " + file + " has no reading for " + platform::DateText(date) +
                 (plan.days.empty() ? "; veradyne-find --plan BOOKS --days N writes one\n" : "\n"));
    return kNothingFound;
  }
  // Nothing is printed here for verses: the day's spans replace whatever the caller had in spans,
  // and kFound tells it to go on with them.
  if (verses) {
    spans = settings::SpansOf(day->chapters);
    return kFound;
  }
  out.Append(platform::DateText(day->date) + "\t" + settings::ChaptersText(day->chapters) +
             (day->read ? "\tread\n" : "\n"));
  return kFound;
}

}  // namespace find
