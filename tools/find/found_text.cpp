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

// Book 1 to 66 whose code the reference begins with; 0 for none.
int BookOf(std::string_view reference) {
  return text::BookWithCode(reference.substr(0, 3));
}

void AppendNumberOrNull(std::string& out, bool known, std::uint32_t value) {
  out += known ? std::to_string(value) : "null";
}

// A verse's text as printed: a tagged text's Strong's numbers only when asked for.
std::string Shown(const text::PassageVerse& verse, bool strongs) {
  return strongs ? std::string(verse.text()) : text::WithoutStrongsTags(verse.text());
}

void WriteTextLines(std::string_view label, std::string_view reference,
                    const text::VersePassage* passage, const text::VerseSide& side,
                    const Output& form, std::string& out) {
  out += label;
  if (!form.plain) {
    AppendText(out, reference);
    out += '\t';
  }
  if (passage == nullptr) {
    out += '\n';
    return;
  }
  AppendText(out, Shown(passage->Verses[0], form.strongs));
  out += '\n';
  if (form.notes) AppendNoteLines(out, label, side);
  for (int i = 1; form.context && i < passage->VerseCount; ++i) {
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
    if (static_cast<std::uint8_t>(c) >= 0x20) out += c;
  }
  out += '"';
}

void WriteJsonObject(std::string_view translation, std::string_view reference,
                     const text::VersePassage* passage, const text::VerseSide* side,
                     const Output& form, bool first, std::string& out) {
  const int book = BookOf(reference);
  std::uint32_t chapter = 0;
  std::uint32_t verse = 0;
  const bool numbered = text::ChapterAndVerse(reference, chapter, verse);
  out += first ? "\n" : ",\n";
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
  if (book > 0) {
    AppendJsonString(out, text::BookCatalogue()[book].Title.view());
  } else {
    out += "null";
  }
  out += ", \"chapter\": ";
  AppendNumberOrNull(out, numbered, chapter);
  out += ", \"verse\": ";
  AppendNumberOrNull(out, numbered, verse);
  out += ", \"line\": ";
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
  if (form.context) {
    out += ", \"context\": [";
    for (int i = 1; passage != nullptr && i < passage->VerseCount; ++i) {
      if (i > 1) out += ", ";
      WriteJsonVerse(passage->Verses[i], form.strongs, out);
    }
    out += ']';
  }
  out += '}';
}

// Each verse by the template: the found one, and with --context the others of its match. A
// verse that cannot be read keeps its place with no text.
void WriteFormatted(std::string_view reference, const text::VersePassage* passage,
                    const Output& form, std::string& out) {
  if (passage == nullptr) {
    form.format->Append(out, reference, "");
    return;
  }
  for (int i = 0; i < (form.context ? passage->VerseCount : 1); ++i) {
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

FoundPrinter::FoundPrinter(const text::Library& library, std::uint8_t verses, const Output& output,
                           OutputStream& out, OutputStream& error)
    : library_(&library),
      verses_(verses < 1 ? 1 : verses),
      output_(output),
      out_(out),
      error_(error),
      slots_(std::make_unique<text::VersePassage[]>(verses_)) {
  OpenSide();
}

void FoundPrinter::OpenSide() {
  side_.reset();
  if (output_.form != OutputForm::kJson && !output_.notes) return;
  std::string problem;
  side_ = OpenSideData(library_->DataPath(), problem);
  if (!problem.empty()) {
    error_.text() += "veradyne-find: " + problem + "\n";
    error_.EndRecord();
  }
}

void FoundPrinter::Begin() {
  if (output_.form == OutputForm::kJson) out_.Append("[");
}

void FoundPrinter::ForTranslation(const text::Library& library, std::string name) {
  library_ = &library;
  OpenSide();
  label_ = std::move(name);
  translationFound_ = 0;
}

void FoundPrinter::TranslationFinished() {
  if (output_.stats && !label_.empty()) WriteStats();
  if (output_.form == OutputForm::kCount && !label_.empty()) {
    out_.Append(label_ + "\t" + std::to_string(translationFound_) + "\n");
  }
}

void FoundPrinter::AppendLabel(std::string& out) const {
  if (!label_.empty()) out.append(label_).append("\t");
}

void FoundPrinter::End() {
  if (output_.stats) {
    if (label_.empty()) WriteStats();
    if (output_.form == OutputForm::kJson) out_.Append(first_ ? "]\n" : "\n]\n");
    return;
  }
  if (output_.form == OutputForm::kCount && label_.empty()) {
    out_.Append(std::to_string(found_) + "\n");
  }
  if (output_.form == OutputForm::kJson) out_.Append(first_ ? "]\n" : "\n]\n");
}

void FoundPrinter::WriteStats() {
  const text::BookTable& catalogue = text::BookCatalogue();
  const bool json = output_.form == OutputForm::kJson;
  for (int book = 1; book <= text::kBooks; ++book) {
    if (perBook_[book] == 0) continue;
    const std::string count = std::to_string(perBook_[book]);
    std::string& out = out_.text();
    if (json) {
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
      AppendLabel(out);
      out.append(catalogue[book].Code.view());
      out += "\t" + count + "\n";
    }
    first_ = false;
    out_.EndRecord();
    perBook_[book] = 0;
  }
}

bool FoundPrinter::Take(std::string_view reference) {
  ++found_;
  ++translationFound_;
  if (output_.stats) {
    ++perBook_[BookOf(reference)];
  } else if (output_.form == OutputForm::kReferences) {
    AppendLabel(out_.text());
    AppendText(out_.text(), reference);
    out_.Append("\n");
    out_.EndRecord();
  } else if (output_.form != OutputForm::kCount) {
    held_.emplace_back(reference);
  }
  return !out_.failed();
}

search::MatchTaken FoundPrinter::WindowMatched(const search::VerseWindow& window) {
  ShortString<11> reference;
  // A window without a verse start records nothing, as in the found list.
  if (!search::WindowReference(window, reference)) return search::MatchTaken::kTaken;
  return Take(reference.view()) ? search::MatchTaken::kTaken : search::MatchTaken::kStop;
}

bool FoundPrinter::BookFinished() {
  WriteHeld();
  return !out_.failed();
}

void FoundPrinter::Deliver(std::string_view reference, text::PassageOutcome outcome,
                           const text::VersePassage& passage) {
  const text::VersePassage* read = outcome == text::PassageOutcome::kFound ? &passage : nullptr;
  if (read == nullptr) {
    std::string& message = error_.text();
    message += "veradyne-find: ";
    message.append(reference);
    message += ": ";
    message += Reason(outcome);
    message += '\n';
    error_.EndRecord();
  }
  text::VerseSide side;
  if (side_ != nullptr && read != nullptr) {
    std::string problem;
    side = SideOfVerse(*side_, read->Verses[0].Reference.view(), problem);
    if (!problem.empty()) {
      error_.text() += "veradyne-find: " + problem + "\n";
      error_.EndRecord();
      side_.reset();
    }
  }
  if (output_.form == OutputForm::kJson) {
    WriteJsonObject(label_, reference, read, side_ != nullptr ? &side : nullptr, output_, first_,
                    out_.text());
  } else if (output_.form == OutputForm::kFormat) {
    WriteFormatted(reference, read, output_, out_.text());
  } else {
    std::string label;
    AppendLabel(label);
    WriteTextLines(label, reference, read, side, output_, out_.text());
  }
  out_.EndRecord();
  first_ = false;
}

void FoundPrinter::WriteHeld() {
  const text::PassageSink deliver = [this](std::string_view reference, text::PassageOutcome outcome,
                                           const text::VersePassage& passage) {
    Deliver(reference, outcome, passage);
  };
  // The references of one book stand together: each run of them is read in one pass over the
  // book's file.
  const std::span<const ShortString<11>> all(held_);
  for (std::size_t from = 0; from < all.size() && !out_.failed();) {
    const int book = BookOf(all[from].view());
    std::size_t to = from + 1;
    while (to < all.size() && BookOf(all[to].view()) == book) ++to;
    const std::span<const ShortString<11>> run = all.subspan(from, to - from);
    if (book == 0) {
      for (const ShortString<11>& reference : run) {
        Deliver(reference.view(), text::PassageOutcome::kNoFile, slots_[0]);
      }
    } else {
      text::ReadPassages(library_->FileOf(book), run, verses_, slots_.get(), deliver);
    }
    from = to;
  }
  held_.clear();
}

void WriteBooksList(OutputStream& out) {
  const text::BookTable& catalogue = text::BookCatalogue();
  for (int row = 1; row <= text::kBooks; ++row) {
    out.Append(catalogue[row].Code.view());
    out.Append("\t");
    AppendText(out.text(), catalogue[row].Title.view());
    out.Append("\n");
  }
}

void WriteGroupsList(OutputStream& out) {
  const text::BookTable& catalogue = text::BookCatalogue();
  for (const text::BookGroup& group : text::BookGroups()) {
    out.Append(std::string(group.key) + "\t" + std::string(group.name) + " (" +
               catalogue[group.first].Code.str() + "-" + catalogue[group.last].Code.str() + ")\n");
  }
}

}  // namespace find
