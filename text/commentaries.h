// The commentaries: one side data file each (its entries with the ranges they cover, the verses
// each cites as links), in a folder beside the list of translations; and the cross references
// of a verse gathered from the side data of translations and commentaries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/reference.h"
#include "text/side_data.h"

namespace text {

// The folder of the commentaries that go with the list of translations `besideName` names
// (TranslationsBesideName): "comments/" beside the user's list file, or when that holds no
// commentary, the installed data's. Ends in '/'.
std::string CommentariesFolder(const std::string& besideName);
// The "comments/" folder beside a list file of translations.
std::string CommentariesBeside(const std::string& listFile);
// A commentary's file in `folder`: its module's name in capitals and ".DAT" ("MHCC.DAT").
std::string CommentaryFile(std::string_view folder, std::string_view name);

struct Commentary {
  std::string name;  // "MHCC", from its file's name
  std::string file;
};
// The commentaries in `folder`, sorted by name.
std::vector<Commentary> Commentaries(const std::string& folder);
// The one of that name, letter case aside; null when there is none.
const Commentary* FindCommentary(const std::vector<Commentary>& commentaries,
                                 std::string_view name);

// A reference's span as the side data stores it (a chapter or verse to the end stored as the
// greatest it holds), and back.
VerseRange RangeOfSpan(const VerseSpan& span);
VerseSpan SpanOfRange(const VerseRange& range);
// The range written with our code: "JOH 3:16", "JOH 3:16-18", "PSA 23".
std::string RangeText(const VerseRange& range);

// A side data file to gather cross references from, and the name that says where they come from
// ("web", "Scofield").
struct CrossReferenceSource {
  std::string name;
  std::string file;
};
struct CrossReference {
  VerseRange verses;
  std::string source;
  bool citedBy = false;  // false: the verse cites these; true: these cite the verse
  friend bool operator==(const CrossReference&, const CrossReference&) = default;
};
// The verses the verse cites (its links) and the verses whose links hold it, from each source in
// turn, each source's in the order of the verses; a source without side data is passed over.
// False with `problem` at the first damaged file.
bool CrossReferencesOf(const VerseKey& key, const std::vector<CrossReferenceSource>& sources,
                       std::vector<CrossReference>& found, std::string& problem);

}  // namespace text
