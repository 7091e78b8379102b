#include "search/found_list.h"

namespace search {

std::string_view VerseReference(std::string_view line) {
  // The pair stands a few characters in, so a plain look beats a library search here.
  std::size_t pair = 0;
  while (pair + 1 < line.size() && (line[pair] != ' ' || line[pair + 1] != ' ')) ++pair;
  // A line without the pair, or with it right after the mark, gives an empty reference.
  return pair + 1 >= line.size() ? std::string_view() : line.substr(1, pair - 1);
}

void AppendFound(const Match& match, FoundList& head, FoundList* tail) {
  if (match.verses == 0) return;
  memory::MemoryBlock block = memory::kNil;
  memory::AllocBlock(block, sizeof(FoundNode));
  FoundNode* node = NodeAt(block);
  if (node == nullptr) return;
  node->Reference = match.reference;
  node->Next = memory::kNil;
  FoundList* link = &head;
  if (tail != nullptr && *tail != memory::kNil) {
    link = &NodeAt(*tail)->Next;
  } else {
    while (*link != memory::kNil) link = &NodeAt(*link)->Next;
  }
  *link = block;
  if (tail != nullptr) *tail = block;
}

bool AppendReference(std::string_view reference, FoundList& head, FoundList& tail) {
  memory::MemoryBlock block = memory::kNil;
  memory::AllocBlock(block, sizeof(FoundNode));
  FoundNode* node = NodeAt(block);
  if (node == nullptr) return false;
  node->Reference.Assign(reference);
  node->Next = memory::kNil;
  (tail == memory::kNil ? head : NodeAt(tail)->Next) = block;
  tail = block;
  return true;
}

void FreeFoundList(FoundList& head) {
  while (head != memory::kNil) {
    memory::MemoryBlock first = head;
    head = NodeAt(first)->Next;
    memory::FreeBlock(first);
  }
}

void SkipFound(FoundList& cursor, std::int32_t n) {
  for (std::int32_t counter = 1; counter < n && cursor != memory::kNil; ++counter) {
    cursor = NodeAt(cursor)->Next;
  }
}

std::int32_t CountFound(FoundList node) {
  std::int32_t count = 0;
  for (; node != memory::kNil; node = NodeAt(node)->Next) ++count;
  return count;
}

}  // namespace search
