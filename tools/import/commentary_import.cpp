#include "tools/import/commentary_import.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/ascii.h"
#include "text/commentaries.h"
#include "text/reference.h"
#include "tools/import/code_page.h"
#include "tools/import/verse_text.h"

namespace importer {
namespace {

// The osisRef of every reference element of an entry, in order.
std::vector<std::string> CitedReferences(std::string_view raw) {
  std::vector<std::string> cited;
  for (std::size_t at = raw.find("<reference"); at != std::string_view::npos;
       at = raw.find("<reference", at + 1)) {
    const std::size_t end = raw.find('>', at);
    if (end == std::string_view::npos) break;
    const std::string_view tag = raw.substr(at, end - at);
    constexpr std::string_view kAttribute = "osisRef=\"";
    const std::size_t value = tag.find(kAttribute);
    if (value == std::string_view::npos) continue;
    const std::size_t start = value + kAttribute.size();
    const std::size_t close = tag.find('"', start);
    if (close != std::string_view::npos) cited.emplace_back(tag.substr(start, close - start));
  }
  return cited;
}

// An osisRef as these modules write it, as a list of references: "mt 1:1 mt 1:5" (blank
// separated, a book before each) and "Scofield:Ro 3:23" (the note of a work at that verse).
std::string ReferenceList(std::string_view osisRef) {
  std::string list;
  while (!osisRef.empty()) {
    const std::size_t blank = osisRef.find(' ');
    std::string_view word = osisRef.substr(0, blank);
    osisRef.remove_prefix(blank == std::string_view::npos ? osisRef.size() : blank + 1);
    if (word.empty()) continue;
    const std::size_t work = word.find(':');
    if (work != std::string_view::npos && word.find_first_of("0123456789") > work) {
      word.remove_prefix(work + 1);
    }
    const bool book = word.find_first_not_of("0123456789:.-,") != std::string_view::npos;
    if (!list.empty()) list += book ? "; " : " ";
    list += word;
  }
  return list;
}

}  // namespace

// Whether a paragraph begins before the tag `tag` (from its '<'), or after it (`after`): at a
// division or paragraph, a title, a line of verse, a chapter.
bool BreaksParagraph(std::string_view tag, bool& after) {
  after = tag.starts_with("</title");
  for (const std::string_view name :
       {"<div", "<p>", "<p ", "</p", "<title", "<l>", "<l ", "<lb", "<lg", "</lg", "<chapter"}) {
    if (tag.starts_with(name)) return true;
  }
  return after;
}

// One paragraph's words: a reference's tags go and its words stay, as they are part of a
// commentary's text where a Bible's are a note's; its titles before its words.
std::string ParagraphText(std::string_view raw) {
  std::string kept;
  std::size_t at = 0;
  for (std::size_t tag = raw.find('<'); tag != std::string_view::npos; tag = raw.find('<', at)) {
    const std::size_t end = raw.find('>', tag);
    if (end == std::string_view::npos) break;
    const std::string_view name = raw.substr(tag, end - tag);
    const bool reference = name.starts_with("<reference") || name.starts_with("</reference");
    kept.append(raw.substr(at, (reference ? tag : end + 1) - at));
    at = end + 1;
  }
  kept.append(raw.substr(std::min(at, raw.size())));
  VerseMarkup markup;
  const std::string words = PlainTextOfEntry(kept, false, &markup);
  std::string text;
  for (const std::string& heading : markup.headings) text += heading + " ";
  text += words;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string CommentaryText(const std::string& raw) {
  std::string text;
  std::size_t start = 0;
  const auto paragraph = [&](std::size_t end) {
    const std::string words = ParagraphText(std::string_view(raw).substr(start, end - start));
    if (!words.empty()) text += (text.empty() ? "" : "\n") + words;
    start = end;
  };
  for (std::size_t tag = raw.find('<'); tag != std::string::npos; tag = raw.find('<', tag + 1)) {
    bool after = false;
    if (!BreaksParagraph(std::string_view(raw).substr(tag), after)) continue;
    const std::size_t end = raw.find('>', tag);
    paragraph(after && end != std::string::npos ? end + 1 : tag);
  }
  paragraph(raw.size());
  return text;
}

bool ImportCommentary(const CommentaryInfo& module, const std::string& file,
                      CommentaryReport& report, std::string& error) {
  report = CommentaryReport();
  CommentaryRead read;
  std::string wrong;
  if (!platform::SameIgnoringCase(module.compression, "ZIP")) {
    wrong = "its CompressType " + module.compression + " is not one the importer reads";
  }
  if (!wrong.empty() || !ReadCommentaryEntries(module.dataPath, read, wrong)) {
    error = "the module " + module.name + " is damaged: " + wrong + "; nothing was written";
    return false;
  }
  report.moduleEntries = read.moduleEntries;
  report.keys = read.keys;
  text::SideDataWriter writer(module.description);
  Conversion conversion;
  for (const CommentaryEntry& entry : read.entries) {
    const std::string words = CommentaryText(entry.raw);
    if (!words.empty()) {
      // Each paragraph on its own: the conversion keeps no line end.
      std::string converted;
      for (std::size_t at = 0; at < words.size();) {
        const std::size_t end = std::min(words.find('\n', at), words.size());
        if (!converted.empty()) converted += '\n';
        converted += ToCodePage437(std::string_view(words).substr(at, end - at), false, conversion);
        at = end + 1;
      }
      writer.AddEntry(text::RangeEntry{entry.range, std::move(converted)});
      ++report.kept;
    }
    for (const std::string& cited : CitedReferences(entry.raw)) {
      ++report.references;
      std::vector<text::VerseSpan> spans;
      std::string ignored;
      if (!text::ParseReferences(ReferenceList(cited), spans, ignored)) continue;
      ++report.links;
      for (const text::VerseSpan& span : spans) {
        writer.Verse(entry.range.first).links.push_back(text::RangeOfSpan(span));
      }
    }
  }
  if (report.kept == 0) {
    error = "the module " + module.name + " holds no entry with text; nothing was written";
    return false;
  }
  std::string problem;
  const std::error_code failure = writer.Write(file, problem);
  if (failure) {
    error = problem + ": " + failure.message();
    return false;
  }
  return true;
}

}  // namespace importer
