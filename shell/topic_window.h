// The topic window of the book selection: the names of the topics beside the data path's
// translation, the one typed completed as it is typed, a topic's verses then browsed as a found
// list.
#pragma once

#include <cstdint>

#include "search/found_list.h"
#include "text/library.h"

namespace shell {

enum class TopicChoice : std::uint8_t {
  Chosen,       // the topic's verses are the found list (the one before freed)
  Kept,         // Esc, or a topic none of whose verses the books hold: found as it was
  NoTopics,     // the translation's folder has no topics, or damaged ones (said on stderr)
  OutOfMemory,  // a window found no memory for its saved background
};

// Lists the topics' names until Enter or Esc. A letter typed moves the highlight to the first
// name that begins with what is typed (letter case aside), shown above the names; one that
// begins none is not taken, and Backspace takes the last one back. The chosen topic's verses,
// each once in the topic's order, as the library's books hold them, become the found list.
TopicChoice ChooseTopic(const text::Library& library, search::FoundList& found);

}  // namespace shell
