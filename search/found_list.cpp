/*
 * Keeps found references as a singly linked chain of memory blocks, in which head, tail and Next
 * are block handles and nil ends the chain. Matches are appended one at a time, while verse spans
 * are looked up in the book files and appended until memory runs low. The caller owns the chain
 * and releases it through FreeFoundList.
 */
#include "search/found_list.h"

#include <set>
#include <string>

#include "search/search_run.h"
#include "text/verse_lookup.h"

namespace search {

void AppendFound(const Match& match, FoundList& head, FoundList* tail) {
  if (match.verses == 0) return;
  memory::MemoryBlock block = memory::kNil;
  memory::AllocBlock(block, sizeof(FoundNode));
  FoundNode* node = NodeAt(block);
  if (node == nullptr) return;
  node->Reference = match.reference;
  node->Next = memory::kNil;
  FoundList* link = &head;
  // A nil tail is no proof of an empty list: the walk below then finds the end, and later calls
  // start from the tail set here.
  if (tail != nullptr && *tail != memory::kNil) {
    link = &NodeAt(*tail)->Next;
  } else {
    while (*link != memory::kNil) link = &NodeAt(*link)->Next;
  }
  *link = block;
  if (tail != nullptr) *tail = block;
}

// Here a nil tail does mean an empty list: head is overwritten, so a caller must pass the true
// last node of a list that holds any.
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
    // The link is read before its block is freed, since it lives inside that block.
    head = NodeAt(first)->Next;
    memory::FreeBlock(first);
  }
}

void SkipFound(FoundList& cursor, std::int32_t n) {
  // With n = 3 the cursor moves two links; with n of 1 or less it stays put.
  for (std::int32_t counter = 1; counter < n && cursor != memory::kNil; ++counter) {
    cursor = NodeAt(cursor)->Next;
  }
}

std::int32_t CountFound(FoundList node) {
  std::int32_t count = 0;
  for (; node != memory::kNil; node = NodeAt(node)->Next) ++count;
  return count;
}

bool AppendVerses(std::string_view fileName, const text::VerseSpan& span, FoundList& head,
                  FoundList& tail) {
  bool memoryOut = false;
  text::LookUpVerses(fileName, span, [&](std::string_view reference) {
    memoryOut =
        memory::LargestFreeBlock() <= kEvaluationMemory || !AppendReference(reference, head, tail);
    return !memoryOut;
  });
  return !memoryOut;
}

FoundList FoundVersesOf(const text::Library& library, std::span<const text::VerseSpan> spans) {
  FoundList head = memory::kNil;
  FoundList tail = memory::kNil;
  std::set<std::string, std::less<>> listed;
  bool full = false;
  for (const text::VerseSpan& span : spans) {
    text::LookUpVerses(library.FileOf(span.book), span, [&](std::string_view reference) {
      // Overlapping spans give a verse twice; the second is passed over without a node, and true
      // keeps the lookup going.
      if (!listed.emplace(reference).second) return true;
      full = memory::LargestFreeBlock() <= kEvaluationMemory ||
             !AppendReference(reference, head, tail);
      return !full;
    });
    if (full) break;
  }
  return head;
}

}  // namespace search
