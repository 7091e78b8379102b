/*
 * Puts path and extension around each row's code, and packs selected rows to the front, both in
 * the caller's table.
 */
#include "shell/catalogue.h"

namespace shell {

void BuildFileNames(search::BookTable& table, const String255& dataPath) {
  for (int row = 1; row <= search::kBooks; ++row) {
    String255 name;
    name.Assign(dataPath);
    name.Append(table[row].FileName.view());
    name.Append(".TXT");
    table[row].FileName.Assign(name);
  }
}

void CompactTable(search::BookTable& table, const search::BookSelection& selection) {
  // Goes from the last row, so shifting moves only rows already dealt with.
  for (int n = search::kBooks; n >= 1; --n) {
    if (selection.flag[n - 1] != 0) continue;
    for (int r = n; r < search::kBooks; ++r) table[r] = table[r + 1];
    table[search::kBooks].FileName.length = 0;
    table[search::kBooks].Title.length = 0;
  }
}

}  // namespace shell
