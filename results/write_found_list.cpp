#include "results/write_found_list.h"

#include "platform/files.h"
#include "results/io_error_dialog.h"

namespace results {

void WriteFoundList(search::FoundList list, std::string_view targetName, bool appendMode) {
  if (list == memory::kNil) return;
  platform::File file;
  const int opened = platform::OpenFile(
      file, targetName, appendMode ? platform::OpenMode::kAppend : platform::OpenMode::kCreate);
  if (opened != platform::kOk) {
    ShowIoError();
    return;
  }
  search::FoundList cursor = list;
  while (cursor != memory::kNil) {
    const search::FoundNode* node = search::NodeAt(cursor);
    const int status = platform::WriteTextLine(file, node->Reference.view());
    cursor = node->Next;
    // A failed write ends the walk quietly; the lines already written stay.
    if (cursor != memory::kNil && status != platform::kOk) break;
  }
  platform::CloseFile(file);
}

void PrintFoundList(search::FoundList list) {
  WriteFoundList(list, "PRN", true);
}

}  // namespace results
