/*
 * Works out the first visible entry and the new highlight of a list from the numbers in its
 * ListModel, keeping no state of its own.
 */
#include "tui/list_model.h"

#include <algorithm>

#include "platform/key_codes.h"

namespace tui {

std::int32_t TopEntry(const ListModel& list) {
  const std::int32_t anchored = list.Current - list.Rows / 2;
  const std::int32_t lastPage = list.Total - list.Rows + 1;
  // The limit of 1 is applied last, so it wins in a short list: 7 entries in 10 rows give a
  // lastPage of -2 and a top of 1.
  return std::max<std::int32_t>(1, std::min(anchored, lastPage));
}

void MoveInList(ListModel& list, std::uint8_t scan) {
  using namespace platform::key;
  switch (scan) {
    case kHome:
      list.Current = 1;
      break;
    case kUp:
      if (list.Current > 1) --list.Current;
      break;
    case kPgUp:
      if (list.Current > list.Rows) list.Current -= list.Rows;
      break;
    case kEnd:
      list.Current = list.Total;
      break;
    case kDown:
      if (list.Current < list.Total) ++list.Current;
      break;
    case kPgDn:
      if (list.Current < list.Total - list.Rows) list.Current += list.Rows;
      break;
    default:
      break;
  }
}

}  // namespace tui
