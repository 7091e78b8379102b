#include "results/viewer_line.h"

namespace results {

int FindBookRow(std::string_view reference) {
  const std::string_view code = reference.substr(0, 3);
  const search::BookTable& catalogue = search::BookCatalogue();
  // Row 66 is not compared: whatever matches none of the others opens the last book.
  for (int row = 1; row < search::kBooks; ++row) {
    if (catalogue[row].FileName.view() == code) return row;
  }
  return search::kBooks;
}

void BuildViewerLine(const String255& viewer, const search::BookTable& workTable,
                     std::string_view reference, String255& line) {
  line.Assign("/C");
  line.Append(viewer.view());
  line.Append(" ");
  line.Append(workTable[FindBookRow(reference)].FileName.view());
}

}  // namespace results
