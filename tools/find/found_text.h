// The forms in which veradyne-find prints what it found: the references, each with the text of
// its verse (and of the other verses of its match), their number, or JSON for scripts; and the
// list of the book codes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/short_string.h"
#include "search/book_pool.h"
#include "search/search_sink.h"
#include "text/library.h"
#include "text/side_data.h"
#include "text/verse_passage.h"
#include "tools/find/output_stream.h"
#include "tools/find/verse_format.h"

namespace find {

enum class OutputForm : std::uint8_t {
  kReferences,  // one reference a line
  kText,        // reference, a tab, the text of its verse
  kCount,       // the number of references
  kJson,        // an array of one object per reference
  kFormat,      // each verse by the template of --format
};

struct Output {
  OutputForm form = OutputForm::kReferences;
  bool context = false;    // text and JSON: the match's other verses as well
  bool stats = false;      // instead of the references, how many each book holds
  bool strongs = false;    // text and JSON: a tagged text's Strong's numbers ("<G0025>") shown
  bool footnotes = false;  // text: each verse's notes from the side data under it
  bool plain = false;      // text: the words alone, without the reference
  std::shared_ptr<VerseFormat> format;  // kFormat: the template, naming the translation
};

// Prints the matches of one book at a time, in the form asked for, into that book's output: the
// references as they are found; with text, each verse read back from the book's file when the
// book is finished (a verse that cannot be read keeps its place with no text, and a message
// says why). Each thread of a search has its own. JSON objects each begin with ",\n", so that
// their outputs can be joined in any grouping (FoundWriter drops the first comma).
class BookPrinter final : public search::SearchSink {
 public:
  BookPrinter(const Output& output, std::uint8_t verses);
  // The book's library, the name each line and object begins with (none when empty), where it
  // prints, and where its output may be handed on as it grows (nil: it grows whole).
  void Start(const text::Library& library, std::string_view label, search::BookOutput& out,
             search::OutputTurn* turn);
  // A reference of book k (1 to 66) found, and the number of verses (1 to N) of its match; false
  // when the run stops.
  bool Take(int book, std::string_view reference, int verses);

  search::MatchTaken WindowMatched(const search::Match& match,
                                   const search::MatchLines& lines) override;
  bool BookFinished() override;

 private:
  bool Grew();
  void WriteHeld();
  void Deliver(std::string_view reference, int verses, text::PassageOutcome outcome,
               const text::VersePassage& passage);

  const text::Library* library_ = nullptr;
  std::string_view label_;
  std::uint8_t verses_;
  Output output_;
  search::BookOutput* out_ = nullptr;
  search::OutputTurn* turn_ = nullptr;
  bool stopped_ = false;
  int book_ = 0;
  // The book's references waiting for their text, which is read when the book is finished, and
  // the verses of each match.
  std::vector<ShortString<11>> held_;
  std::vector<std::uint8_t> heldVerses_;
  std::unique_ptr<text::VersePassage[]> slots_;
  // The side data of the library's translation, when the form prints any of it.
  std::unique_ptr<text::SideData> side_;
  const text::Library* sideOf_ = nullptr;
};

// What surrounds the books' outputs, on the caller's thread: the JSON array and its commas, the
// counts, the books' statistics; every book's output written as it is handed on. Says stop once
// out has failed.
class FoundWriter {
 public:
  FoundWriter(const Output& output, OutputStream& out, OutputStream& error);
  // Before the search: the opening of a JSON array.
  void Begin();
  // Before the search of each translation: the name each line and object begins with (none when
  // empty).
  void ForTranslation(std::string name);
  const std::string& Label() const { return label_; }
  // A book's output, or a part of it, in catalogue order; false once out has failed.
  bool HandOn(int book, search::BookOutput& output);
  // After the search of a translation with a name: with --count, its name, a tab and its count;
  // with --stats its books.
  void TranslationFinished();
  // After the search: the number of references unless each translation had its own, or the
  // end of a JSON array.
  void End();
  // Whether a reference was found.
  bool Found() const { return found_ > 0; }

 private:
  void WriteStats();
  void WriteRecords(std::string_view text);

  Output output_;
  OutputStream& out_;
  OutputStream& error_;
  std::string label_;
  std::uint64_t found_ = 0;
  std::uint64_t translationFound_ = 0;
  bool first_ = true;                             // no JSON object written yet
  std::uint64_t perBook_[text::kBooks + 1] = {};  // with stats
};

// The 66 book codes with their titles, a tab between, one book a line.
void WriteBooksList(OutputStream& out);
// The groups of books that -b takes, a line each: the name -b takes, a tab, the group's name
// with its first and last book ("NT\tNew Testament (MAT-REV)").
void WriteGroupsList(OutputStream& out);

// Text of the book files and the catalogue (references included), in code page 437, appended
// in the locale's encoding: the one place where printed text is converted. The rest of the
// output is ASCII, the same in every encoding.
void AppendText(std::string& out, std::string_view text);
// A JSON string of code page 437 text: everything but printable ASCII as \u escapes, so the
// output is ASCII whatever the locale.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace find
