/*
 * Answers three options with lines on `output` and messages on `error`, and returns kFound,
 * kNothingFound or kError. A commentary is looked up by name in its folder, opened as side data
 * and asked for its entries on a verse, while cross references are gathered over a list of
 * sources. Lines are appended as they are made, so when a later file or verse fails, those already
 * appended stay, followed by the message and kError.
 */
#include "tools/find/commentary_output.h"

#include <memory>

#include "platform/locale_text.h"
#include "text/side_data.h"
#include "text/text_wrap.h"
#include "tools/find/find.h"

namespace find {
namespace {

std::string Shown(std::string_view cp437) {
  return platform::Cp437ToLocale(cp437, platform::LocaleCharset());
}

// Reduces a span to where it begins: JOH 3:16-18 is looked up as JOH 3:16, so an entry on verse 18
// alone is not printed.
text::VerseKey FirstVerse(const text::VerseSpan& span) {
  return text::VerseKey{span.book, span.firstChapter, span.firstVerse};
}

}  // namespace

int WriteCommentariesList(const std::string& folder, OutputStream& output, OutputStream& error) {
  const std::vector<text::Commentary> commentaries = text::Commentaries(folder);
  if (commentaries.empty()) {
    error.Append("veradyne-find: no commentary in " + folder +
                 "; veradyne-import --comments imports the installed ones\n");
    return kNothingFound;
  }
  for (const text::Commentary& commentary : commentaries) {
    std::string problem;
    const std::unique_ptr<text::SideData> data = text::SideData::Open(commentary.file, problem);
    // One file that does not open ends the list; the commentaries after it are not tried.
    if (data == nullptr) {
      error.Append("veradyne-find: " + problem + "\n");
      return kError;
    }
    output.Append(commentary.name + "\t" + Shown(data->Source()) + "\n");
  }
  return kFound;
}

int WriteCommentary(const std::string& folder, const std::string& name,
                    const std::vector<text::VerseSpan>& spans, int width, OutputStream& output,
                    OutputStream& error) {
  const std::vector<text::Commentary> commentaries = text::Commentaries(folder);
  const text::Commentary* commentary = text::FindCommentary(commentaries, name);
  if (commentary == nullptr) {
    // With no commentary in the folder this stays empty, and the message then leaves out the
    // brackets too.
    std::string names;
    for (const text::Commentary& other : commentaries) {
      names += (names.empty() ? "" : ", ") + other.name;
    }
    error.Append("veradyne-find: no commentary named '" + name + "' in " + folder +
                 (names.empty() ? std::string() : " (" + names + ")") + "\n");
    return kError;
  }
  std::string problem;
  const std::unique_ptr<text::SideData> data = text::SideData::Open(commentary->file, problem);
  // Kept across spans as well as entries: it puts the blank line before each entry but the very
  // first, and it decides the status at the end.
  bool any = false;
  for (const text::VerseSpan& span : spans) {
    std::vector<text::RangeEntry> entries;
    if (data == nullptr || !data->EntriesOf(FirstVerse(span), entries, problem)) {
      error.Append("veradyne-find: " + problem + "\n");
      return kError;
    }
    for (const text::RangeEntry& entry : entries) {
      std::string lines = any ? "\n" : "";
      // The callback gets offsets into the code page 437 text, where a character is one byte, so a
      // line is cut first and converted after. In converted text an accented letter may take two
      // bytes, and the offsets would no longer fit.
      text::WrapParagraphs(entry.text, width, [&](std::size_t start, std::size_t length) {
        lines += Shown(std::string_view(entry.text).substr(start, length)) + "\n";
      });
      output.Append(lines);
      any = true;
    }
  }
  return any ? kFound : kNothingFound;
}

int WriteCrossReferences(const std::vector<text::CrossReferenceSource>& sources,
                         const std::vector<text::VerseSpan>& spans, OutputStream& output,
                         OutputStream& error) {
  bool any = false;
  for (const text::VerseSpan& span : spans) {
    std::vector<text::CrossReference> found;
    std::string problem;
    if (!text::CrossReferencesOf(FirstVerse(span), sources, found, problem)) {
      error.Append("veradyne-find: " + problem + "\n");
      return kError;
    }
    for (const text::CrossReference& reference : found) {
      output.Append(text::RangeText(reference.verses) + "\t" +
                    (reference.citedBy ? "citing" : "cited") + "\t" + reference.source + "\n");
      any = true;
    }
  }
  return any ? kFound : kNothingFound;
}

}  // namespace find
