/*
 * Locates commentary data files, converts verse ranges to and from spans, and gathers the cross
 * references of a verse. A folder is chosen first, its files are listed as name and path, and a
 * name is then looked up in that list. Cross references are collected in both directions: the
 * verse's own links, then the verses elsewhere in each source whose links cover it.
 */
#include "text/commentaries.h"

#include <algorithm>

#include "platform/ascii.h"
#include "platform/places.h"
#include "text/translations.h"

namespace text {
namespace {

constexpr std::string_view kFolder = "comments/";
constexpr std::string_view kExtension = ".DAT";
// The greatest chapter and verse the side data stores: "to the end" of a chapter or book.
constexpr std::uint16_t kGreatest = 4095;

// Keeps the slash, so a name can be appended directly; a bare file name gives an empty string,
// which makes the result relative to the working directory.
std::string FolderOf(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace

std::string CommentariesBeside(const std::string& listFile) {
  return FolderOf(listFile) + std::string(kFolder);
}

std::string CommentariesFolder(const std::string& besideName) {
  std::string own = CommentariesBeside(TranslationsFileName(besideName));
  const std::string installed = platform::InstalledDataDirectory();
  // The folder beside the list wins as soon as it holds one commentary. Otherwise the installed
  // folder is returned, even if that has none either.
  if (installed.empty() || !Commentaries(own).empty()) return own;
  return installed + std::string(kFolder);
}

// Upper-cases the name but not the folder: "comments/" and "notes" give "comments/NOTES.DAT".
std::string CommentaryFile(std::string_view folder, std::string_view name) {
  std::string file(folder);
  for (const char c : name) file += platform::UpperChar(c);
  return file.append(kExtension);
}

std::vector<Commentary> Commentaries(const std::string& folder) {
  std::vector<Commentary> found;
  for (const std::string& name : platform::FileNamesIn(folder, std::string(kExtension))) {
    found.push_back(Commentary{name.substr(0, name.size() - kExtension.size()), folder + name});
  }
  return found;
}

// The pointer refers into the caller's vector and dies with it or when it reallocates; null means
// no match.
const Commentary* FindCommentary(const std::vector<Commentary>& commentaries,
                                 std::string_view name) {
  for (const Commentary& commentary : commentaries) {
    if (platform::SameIgnoringCase(commentary.name, name)) return &commentary;
  }
  return nullptr;
}

VerseRange RangeOfSpan(const VerseSpan& span) {
  // Larger values, such as an open end, are cut to 4095, the form the side data stores; verse 12
  // stays 12.
  const auto end = [](std::uint16_t n) { return std::min<int>(n, kGreatest); };
  return VerseRange{VerseKey{span.book, end(span.firstChapter), end(span.firstVerse)},
                    VerseKey{span.book, end(span.lastChapter), end(span.lastVerse)}};
}

// The reverse mapping: 4095 or more becomes kLastOne. The book comes from range.first alone, so
// both ends must lie in one book.
VerseSpan SpanOfRange(const VerseRange& range) {
  const auto end = [](int n) { return n >= kGreatest ? kLastOne : static_cast<std::uint16_t>(n); };
  VerseSpan span;
  span.book = range.first.book;
  span.firstChapter = end(range.first.chapter);
  span.firstVerse = end(range.first.verse);
  span.lastChapter = end(range.last.chapter);
  span.lastVerse = end(range.last.verse);
  return span;
}

std::string RangeText(const VerseRange& range) {
  return SpanText(SpanOfRange(range));
}

// Appends to found without clearing it. A source whose file doesn't exist is skipped, but one that
// fails to open or read ends the search with false, leaving what was already added.
bool CrossReferencesOf(const VerseKey& key, const std::vector<CrossReferenceSource>& sources,
                       std::vector<CrossReference>& found, std::string& problem) {
  const auto holds = [&key](const VerseRange& range) {
    // Both ends count as inside: a link from 3:16 to 3:18 holds 3:16, 3:17 and 3:18.
    return !(key < range.first) && !(range.last < key);
  };
  for (const CrossReferenceSource& source : sources) {
    if (!platform::NameExists(source.file)) continue;
    std::unique_ptr<SideData> data = SideData::Open(source.file, problem);
    if (data == nullptr) return false;
    VerseSide side;
    if (!data->Verse(key, side, problem)) return false;
    for (const VerseRange& link : side.links) found.push_back({link, source.name, false});
    const bool read = data->ForEachVerse(
        [&](const VerseKey& citing, const VerseSide& other) {
          // The verse's own links were added above, so it must not also appear as citing itself.
          if (citing == key) return;
          // One covering link is enough, so a citing verse is added once per source visit, however
          // many of its links cover the key.
          if (std::any_of(other.links.begin(), other.links.end(), holds)) {
            found.push_back({VerseRange{citing, citing}, source.name, true});
          }
        },
        problem);
    if (!read) return false;
  }
  return true;
}

}  // namespace text
