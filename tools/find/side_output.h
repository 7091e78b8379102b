// What veradyne-find prints of a translation's side data beside a verse: the spans of its text
// (the words of Christ, the translators' words, the divine name), its notes and headings.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "text/side_data.h"

namespace find {

// The side data beside a data path's books; null when there is none, or when it is damaged
// (then `problem` says why).
std::unique_ptr<text::SideData> OpenSideData(std::string_view dataPath, std::string& problem);

// The verse's side data; empty for none, or with `problem` when the file is damaged there.
text::VerseSide SideOfVerse(text::SideData& data, std::string_view reference, std::string& problem);

// The JSON members of the verse's side data, each after a comma: "red", "added" and "divine"
// (pairs of start and length in the text as printed), "notes" and "headings". `tagged` is the
// verse's text as read; `strongs` whether its Strong's numbers are printed.
void AppendJsonSide(std::string& out, const text::VerseSide& side, std::string_view tagged,
                    bool strongs);

// The verse's notes, a line each under it: the label, two blanks, "note" (or "xref" for one
// that cites other verses), a tab and its text.
void AppendNoteLines(std::string& out, std::string_view label, const text::VerseSide& side);

}  // namespace find
