// The list of found verse references: 16-byte nodes in memory blocks, linked by block handles.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/short_string.h"
#include "memory/blocks.h"
#include "search/search_sink.h"
#include "text/library.h"
#include "text/reference.h"

namespace search {

struct FoundNode {
  ShortString<11> Reference;
  std::uint32_t Next;  // block handle of the following node; nil on the last
};
static_assert(sizeof(FoundNode) == 16);

// Head of the list: the first node's block, nil when empty.
using FoundList = memory::MemoryBlock;

inline FoundNode* NodeAt(FoundList node) {
  return memory::BlockAs<FoundNode>(node);
}

// Records the reference of a match as a new last node. A search that keeps `tail` (nil at
// first, then the last node) spares the walk along the list; a window without a verse start,
// or a block that cannot be had, records nothing.
void AppendFound(const Match& match, FoundList& head, FoundList* tail = nullptr);
// Records a reference (its first 11 characters) as a new last node after tail (nil: the list
// is empty); false when no block can be had.
bool AppendReference(std::string_view reference, FoundList& head, FoundList& tail);
void FreeFoundList(FoundList& head);
// Moves the cursor n - 1 links on, stopping at nil.
void SkipFound(FoundList& cursor, std::int32_t n);
std::int32_t CountFound(FoundList node);

// The verses of span in the book file fileName (text::LookUpVerses) appended to the found list
// whose last node is tail (nil for an empty list); each node is taken while more than
// kEvaluationMemory bytes are free, as a search takes its matches. False when the list could
// not take every verse.
bool AppendVerses(std::string_view fileName, const text::VerseSpan& span, FoundList& head,
                  FoundList& tail);
// The verses of the spans in the library's book files, each once, in the spans' order, as a new
// list; each node is taken while more than kEvaluationMemory bytes are free. Nil when the books
// hold none of them.
FoundList FoundVersesOf(const text::Library& library, std::span<const text::VerseSpan> spans);

}  // namespace search
