#include "results/write_found_list.h"

#include "platform/files.h"
#include "platform/text_lines.h"
#include "results/io_error_dialog.h"

namespace results {

bool WriteFoundList(search::FoundList list, std::string_view targetName, bool appendMode) {
  if (list == memory::kNil) return true;
  platform::File file;
  const int opened = platform::OpenFile(
      file, targetName, appendMode ? platform::OpenMode::kAppend : platform::OpenMode::kCreate);
  if (opened != platform::kOk) return ShowIoError();
  search::FoundList cursor = list;
  int status = platform::kOk;
  while (cursor != memory::kNil && status == platform::kOk) {
    const search::FoundNode* node = search::NodeAt(cursor);
    status = platform::WriteTextLine(file, node->Reference.view());
    cursor = node->Next;
  }
  const int closed = platform::CloseFile(file);
  // A full disk must not pass for a saved list: the lines written stay, and the user is told.
  if (status != platform::kOk || closed != platform::kOk) return ShowIoError();
  return true;
}

bool PrintFoundList(search::FoundList list) {
  return WriteFoundList(list, "PRN", true);
}

}  // namespace results
