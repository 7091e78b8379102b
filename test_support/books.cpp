#include "test_support/books.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "memory/blocks.h"
#include "search/word_index.h"

namespace test_support {

search::FoundList BuildList(const std::vector<std::string>& references) {
  search::FoundList head = memory::kNil;
  search::FoundList last = memory::kNil;
  for (const std::string& reference : references) {
    memory::MemoryBlock block = memory::kNil;
    memory::AllocBlock(block, sizeof(search::FoundNode));
    search::FoundNode* node = search::NodeAt(block);
    node->Reference.Assign(reference);
    node->Next = memory::kNil;
    if (last == memory::kNil) {
      head = block;
    } else {
      search::NodeAt(last)->Next = block;
    }
    last = block;
  }
  return head;
}

search::MatchTaken ReferenceSink::WindowMatched(const search::VerseWindow& window) {
  ShortString<11> reference;
  if (search::WindowReference(window, reference)) found.push_back(reference.str());
  return search::MatchTaken::kTaken;
}

std::vector<std::string> SearchThroughIndex(
    const text::Library& library,
    const std::function<void(search::LineSource&, search::SearchSink&)>& search,
    search::IndexUse* use, std::string* problem) {
  if (!std::filesystem::exists(text::WordIndexFile(library))) {
    const text::IndexWritten written = text::WriteWordIndex(library);
    EXPECT_EQ(written.status, platform::kOk) << written.file;
  }
  std::string why;
  const std::unique_ptr<const search::WordIndex> index = search::WordIndex::Open(library, why);
  search::BookFiles files(library);
  ReferenceSink sink;
  if (problem != nullptr) *problem = why;
  if (index == nullptr) {
    EXPECT_NE(problem, nullptr) << why;
    search(files, sink);
    return sink.found;
  }
  search::IndexedBooks books(
      files, *index,
      {.gapWorthSkipping = 0, .bytesALineMustSave = 0, .smallestBook = 0, .mostLines = 0});
  search(books, sink);
  if (use != nullptr) *use = books.Use();
  return sink.found;
}

std::vector<std::string> References(search::FoundList head) {
  std::vector<std::string> out;
  for (; head != memory::kNil; head = search::NodeAt(head)->Next) {
    out.push_back(search::NodeAt(head)->Reference.str());
  }
  return out;
}

}  // namespace test_support
