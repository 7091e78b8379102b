/*
 * Turns search matches into printed output: plain lines, JSON objects, template text, bare
 * references, or counts. A BookPrinter gathers the matches of one book, reads their verses when
 * the book is finished, and fills the text, messages and match count of a BookOutput. A
 * FoundWriter then takes these book by book and passes them to the output and error streams,
 * adding up totals on the way. Its calls run Begin, then ForTranslation, HandOn for the books and
 * TranslationFinished for a translation, then End. JSON objects are written with a leading comma,
 * and the writer's first_ flag decides which one loses it.
 */
#include "tools/find/found_text.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/cp437.h"
#include "platform/locale_text.h"
#include "search/found_list.h"
#include "text/book_table.h"
#include "text/reference.h"
#include "text/strongs_tags.h"
#include "text/verse_passage.h"
#include "tools/find/side_output.h"

namespace find {
namespace {

void AppendNumberOrNull(std::string& out, bool known, std::uint32_t value) {
  out += known ? std::to_string(value) : "null";
}

// A verse's text as printed: a tagged text's Strong's numbers only when asked for.
std::string Shown(const text::PassageVerse& verse, bool strongs) {
  return strongs ? std::string(verse.text()) : text::WithoutStrongsTags(verse.text());
}

// The reference and its verse's text; with context, the other verses its match read.
void WriteTextLines(std::string_view label, std::string_view reference,
                    const text::VersePassage* passage, int verses, const text::VerseSide& side,
                    const Output& form, std::string& out) {
  // The label comes with its tab already added by Deliver, or empty, so it can go in front of
  // every line as it is.
  out += label;
  if (!form.plain) {
    AppendText(out, reference);
    out += '\t';
  }
  // A verse that could not be read still gets its line, with the reference unless the form is
  // plain, so the lines keep step with the matches.
  if (passage == nullptr) {
    out += '\n';
    return;
  }
  AppendText(out, Shown(passage->Verses[0], form.strongs));
  out += '\n';
  // The side data belongs to the found verse alone, so its notes go before the context lines.
  if (form.footnotes) AppendNoteLines(out, label, side);
  // The passage may hold fewer verses than the match covered. With verses 3 and VerseCount 2,
  // shown is 2 and one context line follows the found verse.
  const int shown = std::min<int>(verses, passage->VerseCount);
  for (int i = 1; form.context && i < shown; ++i) {
    out += label;
    if (!form.plain) {
      out += "  ";
      AppendText(out, passage->Verses[i].Reference.view());
      out += '\t';
    }
    AppendText(out, Shown(passage->Verses[i], form.strongs));
    out += '\n';
  }
}

void WriteJsonVerse(const text::PassageVerse& verse, bool strongs, std::string& out) {
  out += "{\"reference\": ";
  AppendJsonString(out, verse.Reference.view());
  out += ", \"line\": " + std::to_string(verse.LineNumber) + ", \"text\": ";
  AppendJsonString(out, Shown(verse, strongs));
  out += '}';
}

// A JSON string of text in the locale's encoding, as a name of a translation is.
void AppendJsonName(std::string& out, std::string_view name) {
  out += '"';
  for (const char c : name) {
    if (c == '"' || c == '\\') out += '\\';
    // The cast matters where char is signed: a byte from 0x80 up would be negative and be dropped
    // along with the control codes. Such bytes are kept unchanged because the name is already in
    // the locale's encoding.
    if (static_cast<std::uint8_t>(c) >= 0x20) out += c;
  }
  out += '"';
}

// One object, after a comma: FoundWriter drops the comma of the first.
void WriteJsonObject(std::string_view translation, int book, std::string_view reference,
                     const text::VersePassage* passage, int verses, const text::VerseSide* side,
                     const Output& form, std::string& out) {
  std::uint32_t chapter = 0;
  std::uint32_t verse = 0;
  // When the reference does not give a chapter and verse, both are written as null rather than 0.
  const bool numbered = text::ChapterAndVerse(reference, chapter, verse);
  out += ",\n";
  out += '{';
  if (!translation.empty()) {
    out += "\"translation\": ";
    AppendJsonName(out, translation);
    out += ", ";
  }
  out += "\"reference\": ";
  AppendJsonString(out, reference);
  out += ", \"code\": ";
  AppendJsonString(out, reference.substr(0, 3));
  out += ", \"book\": ";
  AppendJsonString(out, text::BookCatalogue()[book].Title.view());
  out += ", \"chapter\": ";
  AppendNumberOrNull(out, numbered, chapter);
  out += ", \"verse\": ";
  AppendNumberOrNull(out, numbered, verse);
  out += ", \"line\": ";
  // The value is worked out even when it will not be used, so the passage has to be tested a
  // second time before Verses[0] is read.
  AppendNumberOrNull(out, passage != nullptr, passage ? passage->Verses[0].LineNumber : 0);
  out += ", \"text\": ";
  if (passage != nullptr) {
    AppendJsonString(out, Shown(passage->Verses[0], form.strongs));
  } else {
    out += "null";
  }
  if (side != nullptr && passage != nullptr) {
    AppendJsonSide(out, *side, passage->Verses[0].text(), form.strongs);
  }
  // With context asked for, the array is there even when it is empty, as for a match of one verse
  // or a verse that could not be read.
  if (form.context) {
    out += ", \"context\": [";
    const int shown = passage == nullptr ? 0 : std::min<int>(verses, passage->VerseCount);
    for (int i = 1; i < shown; ++i) {
      if (i > 1) out += ", ";
      WriteJsonVerse(passage->Verses[i], form.strongs, out);
    }
    out += ']';
  }
  out += '}';
}

// Each verse by the template: the found one, and with --context the others of its match. A
// verse that cannot be read keeps its place with no text.
void WriteFormatted(std::string_view reference, const text::VersePassage* passage, int verses,
                    const Output& form, std::string& out) {
  // Deliver comes here only for the kFormat form, and form.format must be set then. Without a
  // passage, the reference of the match itself fills the template.
  if (passage == nullptr) {
    form.format->Append(out, reference, "");
    return;
  }
  const int shown = form.context ? std::min<int>(verses, passage->VerseCount) : 1;
  for (int i = 0; i < shown; ++i) {
    form.format->Append(out, passage->Verses[i].Reference.view(),
                        Shown(passage->Verses[i], form.strongs));
  }
}

const char* Reason(text::PassageOutcome outcome) {
  switch (outcome) {
    case text::PassageOutcome::kNoFile:
      return "the book file cannot be opened";
    case text::PassageOutcome::kNoVerse:
      return "the book file does not hold the verse";
    case text::PassageOutcome::kReadFailed:
      return "the book file cannot be read";
    case text::PassageOutcome::kFound:
      break;
  }
  return "";
}

}  // namespace

void AppendText(std::string& out, std::string_view text) {
  // Printable ASCII is the same in every encoding: most text, and every reference, is only that.
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
  });
  if (plain) {
    out.append(text);
  } else {
    out += platform::Cp437ToLocale(text, platform::LocaleCharset());
  }
}

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    if (code >= 0x20 && code < 0x7F && c != '"' && c != '\\') {
      out += c;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
      continue;
    }
    // Control codes stand for themselves in a text file, not for the screen's glyphs.
    const char32_t ch = code < 0x80 ? code : platform::Cp437ToUnicode(code);
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(ch >> shift) & 0xF];
  }
  out += '"';
}

// At least one slot is kept, because the writers read Verses[0] of any passage that was found. The
// size of slots_ comes from verses_, so verses_ must stay declared before it in the class.
BookPrinter::BookPrinter(const Output& output, std::uint8_t verses)
    : verses_(verses < 1 ? 1 : verses),
      output_(output),
      slots_(std::make_unique<text::VersePassage[]>(verses_)) {}

void BookPrinter::Start(const text::Library& library, std::string_view label,
                        search::BookOutput& out, search::OutputTurn* turn) {
  library_ = &library;
  label_ = label;
  out_ = &out;
  // The side data is opened once for each translation the printer meets.
  if (sideOf_ != &library && (output_.form == OutputForm::kJson || output_.footnotes)) {
    // Set before the opening is tried, so a failure is reported once and not tried again at the
    // next book of the same translation.
    sideOf_ = &library;
    std::string problem;
    side_ = OpenSideData(library.DataPath(), problem);
    if (!problem.empty()) out_->messages += "veradyne-find: " + problem + "\n";
  }
  turn_ = turn;
  stopped_ = false;
  book_ = 0;
  // Matches still held from an earlier book are dropped here, not printed, so BookFinished has to
  // come before the next Start.
  held_.clear();
  heldVerses_.clear();
}

bool BookPrinter::Grew() {
  // Once the turn has said to stop, it is not asked again and the answer stays until the next
  // Start. With no turn, printing never stops here.
  if (turn_ != nullptr && !stopped_) stopped_ = !turn_->Grew(*out_);
  return !stopped_;
}

// References are written at once, as they need no book file; forms that show text are held until
// BookFinished. Only the last book_ is kept, and WriteHeld reads all held verses from that one
// book's file, so a printer must finish a book before it takes matches of another.
bool BookPrinter::Take(int book, std::string_view reference, int verses) {
  ++out_->matches;
  book_ = book;
  // A count prints nothing until the book is finished.
  if (output_.stats || output_.form == OutputForm::kCount) return true;
  if (output_.form == OutputForm::kReferences) {
    std::string& text = out_->text;
    if (!label_.empty()) text.append(label_).append("\t");
    AppendText(text, reference);
    text += '\n';
    return Grew();
  }
  held_.emplace_back(reference);
  heldVerses_.push_back(static_cast<std::uint8_t>(verses));
  return !stopped_;
}

search::MatchTaken BookPrinter::WindowMatched(const search::Match& match,
                                              const search::MatchLines& /*lines*/) {
  // A window without a verse start records nothing, as in the found list.
  if (match.verses == 0) return search::MatchTaken::kTaken;
  return Take(match.book, match.reference.view(), match.verses) ? search::MatchTaken::kTaken
                                                                : search::MatchTaken::kStop;
}

bool BookPrinter::BookFinished() {
  WriteHeld();
  return !stopped_;
}

void BookPrinter::Deliver(std::string_view reference, int verses, text::PassageOutcome outcome,
                          const text::VersePassage& passage) {
  // After a stop, the passages that still arrive are passed over, with neither text nor message.
  if (stopped_) return;
  const text::VersePassage* read = outcome == text::PassageOutcome::kFound ? &passage : nullptr;
  if (read == nullptr) {
    std::string& message = out_->messages;
    message += "veradyne-find: ";
    message.append(reference);
    message += ": ";
    message += Reason(outcome);
    message += '\n';
  }
  text::VerseSide side;
  if (side_ != nullptr && read != nullptr) {
    std::string problem;
    side = SideOfVerse(*side_, read->Verses[0].Reference.view(), problem);
    if (!problem.empty()) {
      out_->messages += "veradyne-find: " + problem + "\n";
      // One failure ends the side data for the rest of this translation: sideOf_ still names the
      // library, so Start does not open it again and the message is not repeated for each verse.
      // JSON objects from here on get no side.
      side_.reset();
    }
  }
  if (output_.form == OutputForm::kJson) {
    WriteJsonObject(label_, book_, reference, read, verses, side_ != nullptr ? &side : nullptr,
                    output_, out_->text);
  } else if (output_.form == OutputForm::kFormat) {
    WriteFormatted(reference, read, verses, output_, out_->text);
  } else {
    std::string label(label_);
    if (!label.empty()) label += '\t';
    WriteTextLines(label, reference, read, verses, side, output_, out_->text);
  }
  Grew();
}

void BookPrinter::WriteHeld() {
  if (held_.empty()) return;
  // The references arrive in order, and the passages with them: the nth is the nth held.
  std::size_t next = 0;
  const text::PassageSink deliver = [this, &next](std::string_view reference,
                                                  text::PassageOutcome outcome,
                                                  const text::VersePassage& passage) {
    // The index moves on even when Deliver returns early, which keeps each verse count with its
    // own reference.
    Deliver(reference, heldVerses_[next++], outcome, passage);
  };
  // The text alone: no verse keeps its lines.
  text::ReadPassages(library_->FileOf(book_), held_, verses_, slots_.get(), deliver, false);
  // Both lists are filled and cleared together, since they are matched by position.
  held_.clear();
  heldVerses_.clear();
}

FoundWriter::FoundWriter(const Output& output, OutputStream& out, OutputStream& error)
    : output_(output), out_(out), error_(error) {}

void FoundWriter::Begin() {
  if (output_.form == OutputForm::kJson) out_.Append("[");
}

void FoundWriter::ForTranslation(std::string name) {
  label_ = std::move(name);
  translationFound_ = 0;
}

bool FoundWriter::HandOn(int book, search::BookOutput& output) {
  found_ += output.matches;
  translationFound_ += output.matches;
  if (output_.stats) perBook_[book] += output.matches;
  if (!output.messages.empty()) {
    error_.Append(output.messages);
    error_.EndRecord();
  }
  std::string_view text = output.text;
  // Only a book that printed something may use up first_; otherwise a first book without matches
  // would leave the comma in front of the first object.
  if (!text.empty() && output_.form == OutputForm::kJson) {
    if (first_) text.remove_prefix(1);  // the first object's comma
    first_ = false;
  }
  WriteRecords(text);
  return !out_.failed();
}

void FoundWriter::WriteRecords(std::string_view text) {
  // As if each record were appended alone: a write holds whole records, at most one past the
  // chunk. A record ends at a line end, an object before the comma of the next.
  const bool json = output_.form == OutputForm::kJson;
  while (!text.empty() && !out_.failed()) {
    const std::size_t waiting = out_.text().size();
    // If kChunk were 100 with 30 bytes waiting, room would be 70. A longer text is then cut after
    // the first line end at or past index 70; one at index 85 makes the cut 86 bytes.
    const std::size_t room = waiting < OutputStream::kChunk ? OutputStream::kChunk - waiting : 0;
    std::size_t cut = text.size();
    if (room < text.size()) {
      // After a JSON cut the rest begins with the comma of the next object. With no room left, a
      // search from 0 would find that same comma, cut nothing and loop for ever, so it starts at 1
      // or later.
      const std::size_t end =
          json ? text.find(",\n", std::max<std::size_t>(room, 1)) : text.find('\n', room);
      if (end != std::string_view::npos) cut = json ? end : end + 1;
    }
    out_.Append(text.substr(0, cut));
    out_.EndRecord();
    text.remove_prefix(cut);
  }
}

void FoundWriter::TranslationFinished() {
  // Labelled translations get their figures here, one by one. Without a label, End writes them
  // once, from found_ or perBook_, for the whole run.
  if (output_.stats && !label_.empty()) WriteStats();
  if (output_.form == OutputForm::kCount && !label_.empty()) {
    out_.Append(label_ + "\t" + std::to_string(translationFound_) + "\n");
  }
}

void FoundWriter::End() {
  if (output_.stats) {
    if (label_.empty()) WriteStats();
    // The array closes as "[]" when nothing was written; otherwise the bracket goes on its own
    // line after the last object.
    if (output_.form == OutputForm::kJson) out_.Append(first_ ? "]\n" : "\n]\n");
    return;
  }
  if (output_.form == OutputForm::kCount && label_.empty()) {
    out_.Append(std::to_string(found_) + "\n");
  }
  if (output_.form == OutputForm::kJson) out_.Append(first_ ? "]\n" : "\n]\n");
}

void FoundWriter::WriteStats() {
  const text::BookTable& catalogue = text::BookCatalogue();
  const bool json = output_.form == OutputForm::kJson;
  // Books are numbered from 1, and those without a match are left out.
  for (int book = 1; book <= text::kBooks; ++book) {
    if (perBook_[book] == 0) continue;
    const std::string count = std::to_string(perBook_[book]);
    std::string& out = out_.text();
    if (json) {
      // The comma is decided here because these objects do not pass through HandOn. Two books give
      // a line break before the first object and a comma with a line break before the second.
      out += first_ ? "\n" : ",\n";
      out += '{';
      if (!label_.empty()) {
        out += "\"translation\": ";
        AppendJsonName(out, label_);
        out += ", ";
      }
      out += "\"code\": ";
      AppendJsonString(out, catalogue[book].Code.view());
      out += ", \"book\": ";
      AppendJsonString(out, catalogue[book].Title.view());
      out += ", \"count\": " + count + "}";
    } else {
      if (!label_.empty()) out.append(label_).append("\t");
      out.append(catalogue[book].Code.view());
      out += "\t" + count + "\n";
    }
    first_ = false;
    out_.EndRecord();
    // Cleared once written, so the next translation counts from zero.
    perBook_[book] = 0;
  }
}

void WriteBooksList(OutputStream& out) {
  const text::BookTable& catalogue = text::BookCatalogue();
  for (int row = 1; row <= text::kBooks; ++row) {
    out.Append(catalogue[row].Code.view());
    out.Append("\t");
    // The title goes through AppendText to reach the locale's encoding, while the code is written
    // as it is.
    AppendText(out.text(), catalogue[row].Title.view());
    out.Append("\n");
  }
}

void WriteGroupsList(OutputStream& out) {
  const text::BookTable& catalogue = text::BookCatalogue();
  for (const text::BookGroup& group : text::BookGroups()) {
    // The brackets hold the codes of the group's first and last books, looked up by their
    // catalogue rows.
    out.Append(std::string(group.key) + "\t" + std::string(group.name) + " (" +
               catalogue[group.first].Code.str() + "-" + catalogue[group.last].Code.str() + ")\n");
  }
}

}  // namespace find
