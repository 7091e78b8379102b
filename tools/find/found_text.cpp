#include "tools/find/found_text.h"

#include <memory>

#include "platform/cp437.h"
#include "platform/locale_text.h"
#include "search/book_table.h"
#include "search/verse_passage.h"

namespace find {
namespace {

// Row 1 to 66 of the book whose code the reference begins with; 0 for none.
int BookOf(std::string_view reference) {
  const search::BookTable& catalogue = search::BookCatalogue();
  for (int row = 1; row <= search::kBooks; ++row) {
    if (catalogue[row].FileName.view() == reference.substr(0, 3)) return row;
  }
  return 0;
}

// Chapter and verse of a reference such as "JOH 11:35".
bool ChapterAndVerse(std::string_view reference, std::uint32_t& chapter, std::uint32_t& verse) {
  std::size_t i = 3;
  while (i < reference.size() && reference[i] == ' ') ++i;
  const auto number = [&](std::uint32_t& value) {
    const std::size_t start = i;
    value = 0;
    while (i < reference.size() && reference[i] >= '0' && reference[i] <= '9' && i - start < 6) {
      value = value * 10 + static_cast<std::uint32_t>(reference[i++] - '0');
    }
    return i > start;
  };
  if (!number(chapter) || i >= reference.size() || reference[i++] != ':') return false;
  return number(verse) && i == reference.size();
}

// A JSON string of code page 437 text: everything but printable ASCII as \u escapes, so the
// output is ASCII whatever the locale.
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

void AppendNumberOrNull(std::string& out, bool known, std::uint32_t value) {
  out += known ? std::to_string(value) : "null";
}

void WriteTextLines(const search::FoundNode& node, const search::VersePassage* passage,
                    bool context, std::string& out) {
  AppendText(out, node.Reference.view());
  out += '\t';
  if (passage == nullptr) {
    out += '\n';
    return;
  }
  AppendText(out, passage->Verses[0].text());
  out += '\n';
  for (int i = 1; context && i < passage->VerseCount; ++i) {
    out += "  ";
    AppendText(out, passage->Verses[i].Reference.view());
    out += '\t';
    AppendText(out, passage->Verses[i].text());
    out += '\n';
  }
}

void WriteJsonVerse(const search::PassageVerse& verse, std::string& out) {
  out += "{\"reference\": ";
  AppendJsonString(out, verse.Reference.view());
  out += ", \"line\": " + std::to_string(verse.LineNumber) + ", \"text\": ";
  AppendJsonString(out, verse.text());
  out += '}';
}

void WriteJsonObject(const search::FoundNode& node, const search::VersePassage* passage,
                     bool context, bool first, std::string& out) {
  const std::string_view reference = node.Reference.view();
  const int book = BookOf(reference);
  std::uint32_t chapter = 0;
  std::uint32_t verse = 0;
  const bool numbered = ChapterAndVerse(reference, chapter, verse);
  out += first ? "\n" : ",\n";
  out += "{\"reference\": ";
  AppendJsonString(out, reference);
  out += ", \"code\": ";
  AppendJsonString(out, reference.substr(0, 3));
  out += ", \"book\": ";
  if (book > 0) {
    AppendJsonString(out, search::BookCatalogue()[book].Title.view());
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
    AppendJsonString(out, passage->Verses[0].text());
  } else {
    out += "null";
  }
  if (context) {
    out += ", \"context\": [";
    for (int i = 1; passage != nullptr && i < passage->VerseCount; ++i) {
      if (i > 1) out += ", ";
      WriteJsonVerse(passage->Verses[i], out);
    }
    out += ']';
  }
  out += '}';
}

const char* Reason(search::PassageOutcome outcome) {
  switch (outcome) {
    case search::PassageOutcome::kNoFile:
      return "the book file cannot be opened";
    case search::PassageOutcome::kNoVerse:
      return "the book file does not hold the verse";
    case search::PassageOutcome::kReadFailed:
      return "the book file cannot be read";
    case search::PassageOutcome::kFound:
      break;
  }
  return "";
}

}  // namespace

void AppendText(std::string& out, std::string_view text) {
  out += platform::Cp437ToLocale(text, platform::LocaleCharset());
}

void WriteFound(search::FoundList found, const std::string& dataPath, std::uint8_t verses,
                const Output& output, OutputStream& out, OutputStream& error) {
  if (output.form == OutputForm::kCount) {
    out.Append(std::to_string(search::CountFound(found)) + "\n");
    return;
  }
  if (output.form == OutputForm::kReferences) {
    for (search::FoundList node = found; node != memory::kNil && !out.failed();
         node = search::NodeAt(node)->Next) {
      AppendText(out.text(), search::NodeAt(node)->Reference.view());
      out.Append("\n");
      out.EndRecord();
    }
    return;
  }
  const bool json = output.form == OutputForm::kJson;
  bool first = true;
  const auto slots = std::make_unique<search::VersePassage[]>(verses < 1 ? 1 : verses);
  const search::PassageSink deliver = [&](const search::FoundNode& node,
                                          search::PassageOutcome outcome,
                                          const search::VersePassage& passage) {
    const search::VersePassage* read =
        outcome == search::PassageOutcome::kFound ? &passage : nullptr;
    if (read == nullptr) {
      std::string& message = error.text();
      message += "veradyne-find: ";
      message.append(node.Reference.view());
      message += ": ";
      message += Reason(outcome);
      message += '\n';
      error.EndRecord();
    }
    if (json) {
      WriteJsonObject(node, read, output.context, first, out.text());
    } else {
      WriteTextLines(node, read, output.context, out.text());
    }
    out.EndRecord();
    first = false;
  };
  if (json) out.Append("[");
  // The references of one book stand together in the list: each run of them is read in one
  // pass over the book's file.
  for (search::FoundList node = found; node != memory::kNil && !out.failed();) {
    const int book = BookOf(search::NodeAt(node)->Reference.view());
    search::FoundList last = node;
    std::int32_t count = 1;
    while (search::NodeAt(last)->Next != memory::kNil &&
           BookOf(search::NodeAt(search::NodeAt(last)->Next)->Reference.view()) == book) {
      last = search::NodeAt(last)->Next;
      ++count;
    }
    const search::FoundList after = search::NodeAt(last)->Next;
    if (book == 0) {
      for (search::FoundList n = node; n != after; n = search::NodeAt(n)->Next) {
        deliver(*search::NodeAt(n), search::PassageOutcome::kNoFile, slots[0]);
      }
    } else {
      const std::string file = dataPath + search::BookCatalogue()[book].FileName.str() + ".TXT";
      search::ReadPassages(file, node, count, verses, slots.get(), deliver);
    }
    node = after;
  }
  if (json) out.Append(first ? "]\n" : "\n]\n");
}

void WriteBooksList(OutputStream& out) {
  const search::BookTable& catalogue = search::BookCatalogue();
  for (int row = 1; row <= search::kBooks; ++row) {
    out.Append(catalogue[row].FileName.view());
    out.Append("\t");
    AppendText(out.text(), catalogue[row].Title.view());
    out.Append("\n");
  }
}

}  // namespace find
