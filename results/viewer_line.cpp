#include "results/viewer_line.h"

#include <cstdint>
#include <memory>
#include <string>

#include "platform/dos_names.h"
#include "text/verse_passage.h"

namespace results {

namespace {

constexpr char kPlaceholder = '%';

// Whether the viewer holds %F, which takes the place of the file name at the end.
bool NamesFile(std::string_view viewer) {
  for (std::size_t i = 0; i + 1 < viewer.size(); ++i) {
    if (viewer[i] != kPlaceholder) continue;
    if (viewer[i + 1] == 'F') return true;
    ++i;  // %% and the other pairs are one unit each: "%%F" is "%" and "F"
  }
  return false;
}

bool IsCapital(char c) {
  return c >= 'A' && c <= 'Z';
}

// The line of the reference's verse-start line in the book file; 1 when the file or the verse
// cannot be found. The verse is read apart from the memory the found list fills.
std::uint32_t VerseLine(std::string_view fileName, std::string_view reference) {
  const auto passage = std::make_unique<text::VersePassage>();
  if (text::ReadPassage(fileName, reference, 1, *passage) == text::PassageOutcome::kFound) {
    return passage->Verses[0].LineNumber;
  }
  return 1;
}

}  // namespace

void BuildViewerLine(const String255& viewer, const text::Library& library,
                     std::string_view reference, String255& line) {
  const ShortString<79> file = library.TableFileOf(library.BookNamedBy(reference));
  const std::string_view fileName = file.view();
  const std::string_view command = viewer.view();
  line.Assign("/C");
  for (std::size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    const char next = i + 1 < command.size() ? command[i + 1] : '\0';
    if (c != kPlaceholder || next == '\0') {
      line.Append(std::string_view(&c, 1));
      continue;
    }
    if (next == 'L') {
      line.Append(std::to_string(VerseLine(fileName, reference)));
      ++i;
    } else if (next == 'F') {
      line.Append(platform::HostPath(fileName));
      ++i;
    } else if (next == kPlaceholder) {
      line.Append("%");
      ++i;
    } else if (next == '_' && i + 2 < command.size() && IsCapital(command[i + 2])) {
      const char lower = static_cast<char>(command[i + 2] + ('a' - 'A'));
      line.Append(std::string_view(&lower, 1));
      i += 2;
    } else {
      line.Append(std::string_view(&c, 1));
    }
  }
  if (NamesFile(command)) return;
  line.Append(" ");
  line.Append(fileName);
}

}  // namespace results
