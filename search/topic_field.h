// The topic field of the extended criterion: the names of the topics that cite a verse
// (text/topics.h) as its texts, so that topic:faith holds where a topic whose name holds
// "faith" cites a verse of the window, and topic:=faith & grace searches inside the topics
// named by the word FAITH.
#pragma once

#include <string>
#include <string_view>

#include "search/field_terms.h"
#include "text/side_data.h"

namespace search::extended {

// Adds each topic's name to every verse its references hold, once. False with `problem` when
// the topics are damaged.
bool AddTopics(text::SideData& topics, FieldValues& values, std::string& problem);
// The same from the topics of the data path's folder (text::TopicsFileFor); nothing, and true,
// when it has none.
bool AddTopicsOf(std::string_view dataPath, FieldValues& values, std::string& problem);

}  // namespace search::extended
