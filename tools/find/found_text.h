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
  bool context = false;  // text and JSON: the match's other verses as well
  bool stats = false;    // instead of the references, how many each book holds
  bool strongs = false;  // text and JSON: a tagged text's Strong's numbers ("<G0025>") shown
  bool notes = false;    // text: each verse's notes under it, from the side data
  bool plain = false;    // text: the words alone, without the reference
  std::shared_ptr<VerseFormat> format;  // kFormat: the template, naming the translation
};

// Prints what a search finds as it finds it, in the form asked for, so that however much is
// found, only one book's references are held at a time. The text is read back from the book
// files: a reference's book is the catalogue book whose code it begins with, its file that of
// the library. A verse that cannot be read keeps its place with no text, and error tells why.
// Says stop once out has failed.
class FoundPrinter final : public search::SearchSink {
 public:
  FoundPrinter(const text::Library& library, std::uint8_t verses, const Output& output,
               OutputStream& out, OutputStream& error);
  // Before the search: the opening of a JSON array.
  void Begin();
  // Before the search of each translation after the first, and of the first when its lines
  // carry a name: the library of its books, and the name each line and object begins with
  // (none when empty).
  void ForTranslation(const text::Library& library, std::string name);
  // After the search of a translation with a name: with --count, its name, a tab and its count.
  void TranslationFinished();
  // After the search: the number of references unless each translation had its own, or the
  // end of a JSON array.
  void End();
  // Whether a reference was found.
  bool Found() const { return found_ > 0; }

  // One reference found; false once out has failed.
  bool Take(std::string_view reference);

  search::MatchTaken WindowMatched(const search::VerseWindow& window) override;
  bool TakesEveryMatch() const override { return true; }
  bool ReadsReferenceOnly() const override { return true; }
  bool BookFinished() override;

 private:
  void WriteHeld();
  void WriteStats();
  // The side data of the library's translation, when the form prints any of it.
  void OpenSide();
  void Deliver(std::string_view reference, text::PassageOutcome outcome,
               const text::VersePassage& passage);

  // The line's beginning in the name's form: the name and a tab, or nothing.
  void AppendLabel(std::string& out) const;

  const text::Library* library_;
  std::string label_;
  std::uint64_t translationFound_ = 0;
  std::uint8_t verses_;
  Output output_;
  OutputStream& out_;
  OutputStream& error_;
  std::uint64_t found_ = 0;
  bool first_ = true;  // no JSON object written yet
  // The book's references waiting for their text, which is read when the book is finished.
  std::vector<ShortString<11>> held_;
  std::unique_ptr<text::VersePassage[]> slots_;
  std::uint64_t perBook_[text::kBooks + 1] = {};  // with stats; [0]: no book's code
  std::unique_ptr<text::SideData> side_;          // the translation's, when it has any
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
