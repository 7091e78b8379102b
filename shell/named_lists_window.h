// Found lists kept under a name: N on the results screen keeps one (NamedListKeeper), L on the
// book selection lists them with their criteria and counts, one to be browsed again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "results/found_text.h"
#include "search/found_by.h"
#include "search/found_list.h"
#include "settings/named_lists.h"

namespace shell {

// Keeps lists in veradyne.lists beside this user's settings, each with the search given here.
class NamedListKeeper final : public results::ListKeeper {
 public:
  // The search that found the lists kept: its verse count, and what found the list.
  NamedListKeeper(std::uint8_t verses, const search::FoundBy& foundBy);
  bool Keep(std::string_view name, search::FoundList head) override;

 private:
  settings::NamedList search_;
};

enum class NamedListChoice : std::uint8_t {
  File,         // no list kept, or the first row: a file of references, asked for as before
  Kept,         // Esc: nothing chosen
  Chosen,       // a kept list, its references in `found` (the list before freed)
  OutOfMemory,  // a window found no memory for its saved background
};

// When lists are kept, lists them (name, references, the criterion) below a first row that
// reads a file instead, until Enter or Esc. A chosen list's references become the found list
// and its search is given in `chosen`.
NamedListChoice ChooseNamedList(search::FoundList& found, settings::NamedList& chosen);

}  // namespace shell
