/*
 * Reads a verse's side data and prints it as JSON members or as plain note lines. SideOfVerse
 * looks a verse up in the data that OpenSideData returns, and both writers work on the resulting
 * VerseSide without touching the file again. Spans and note anchors are stored as places in the
 * tagged text, so AppendJsonSide turns them into places in the text as printed.
 */
#include "tools/find/side_output.h"

#include <vector>

#include "platform/files.h"
#include "text/strongs_tags.h"
#include "tools/find/found_text.h"

namespace find {

std::unique_ptr<text::SideData> OpenSideData(std::string_view dataPath, std::string& problem) {
  const std::string file = text::SideDataFile(dataPath);
  // Only a file that does not exist counts as having no side data, which returns null and leaves
  // `problem` alone. Other failures go on to Open. The test relies on the wording of the system's
  // message.
  if (!platform::CanOpenToRead(file) &&
      platform::ReadFailure(file).ends_with("No such file or directory")) {
    return nullptr;
  }
  return text::SideData::Open(file, problem);
}

text::VerseSide SideOfVerse(text::SideData& data, std::string_view reference,
                            std::string& problem) {
  text::VerseSide side;
  text::VerseKey key;
  // A failed read may have filled part of the side, so it is reset. A reference that gives no key
  // leaves both side and `problem` untouched.
  if (text::KeyOfReference(reference, key) && !data.Verse(key, side, problem)) side = {};
  return side;
}

void AppendJsonSide(std::string& out, const text::VerseSide& side, std::string_view tagged,
                    bool strongs) {
  const std::vector<std::size_t> to = text::ShownPlaces(tagged, strongs);
  // Places past the end of the tagged text are held to its end, so the table must have an entry
  // for tagged.size() too.
  const auto at = [&](std::size_t place) { return to[std::min(place, tagged.size())]; };
  for (const text::SpanKind kind :
       {text::SpanKind::kRed, text::SpanKind::kAdded, text::SpanKind::kDivine}) {
    out += ", \"";
    out += text::SpanKindName(kind);
    out += "\": [";
    bool first = true;
    for (const text::TextSpan& span : side.spans) {
      if (span.kind != kind) continue;
      const std::size_t start = at(span.start);
      out += first ? "[" : ", [";
      // The length is the difference of two converted places, not the stored length: a span of 10
      // bytes that holds a hidden tag of 6 is printed with length 4.
      out += std::to_string(start) + ", " +
             std::to_string(at(std::size_t{span.start} + span.length) - start) + "]";
      first = false;
    }
    out += ']';
  }
  out += ", \"notes\": [";
  for (std::size_t i = 0; i < side.notes.size(); ++i) {
    const text::VerseNote& note = side.notes[i];
    if (i > 0) out += ", ";
    out += "{\"text\": ";
    AppendJsonString(out, note.text);
    out += ", \"cites\": ";
    out += note.kind == text::NoteKind::kCrossReference ? "true" : "false";
    out += ", \"word\": ";
    // An anchor of length 0 means that the note belongs to no particular word.
    if (note.anchorLength == 0) {
      out += "null";
    } else {
      const std::size_t start = at(note.anchorStart);
      out += "[" + std::to_string(start) + ", " +
             std::to_string(at(std::size_t{note.anchorStart} + note.anchorLength) - start) + "]";
    }
    out += '}';
  }
  out += "], \"headings\": [";
  for (std::size_t i = 0; i < side.headings.size(); ++i) {
    if (i > 0) out += ", ";
    AppendJsonString(out, side.headings[i]);
  }
  out += ']';
}

void AppendNoteLines(std::string& out, std::string_view label, const text::VerseSide& side) {
  for (const text::VerseNote& note : side.notes) {
    out += label;
    out += note.kind == text::NoteKind::kCrossReference ? "  xref\t" : "  note\t";
    AppendText(out, note.text);
    out += '\n';
  }
}

}  // namespace find
