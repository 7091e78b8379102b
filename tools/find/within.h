// --within: the verses of a list (references as S writes them or as --refs reads them) that a
// search is limited to.
#pragma once

#include <string_view>
#include <vector>

#include "text/book_table.h"
#include "text/reference.h"

namespace find {

class VerseList {
 public:
  explicit VerseList(const std::vector<text::VerseSpan>& spans);
  // Whether the verse `reference` ("JOH 3:16") of book k (1 to 66) is in the list.
  bool Holds(int book, std::string_view reference) const;
  // The selection without the books the list has no verse of.
  void LimitBooks(text::BookSelection& selection) const;

 private:
  std::vector<std::vector<text::VerseSpan>> byBook_;  // [k - 1]: book k's spans
};

}  // namespace find
