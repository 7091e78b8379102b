// Verse references as people write them: any text. A list that reads gives spans of books 1 to
// 66 whose chapters and verses count from 1, each written back in our code reading again as a
// span of its book; one that does not read says why.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "text/reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::string_view text = input.Rest();
  std::vector<text::VerseSpan> spans;
  std::string problem;
  if (!text::ParseReferences(text, spans, problem)) {
    fuzz::Require(!problem.empty(), "a list that does not read says why",
                  [&] { return fuzz::Quoted(text); });
    return 0;
  }
  for (const text::VerseSpan& span : spans) {
    fuzz::Require(span.book >= 1 && span.book <= text::kBooks, "a span's book",
                  [&] { return fuzz::Quoted(text); });
    fuzz::Require(span.firstChapter >= 1 && span.firstVerse >= 1 && span.lastChapter >= 1 &&
                      span.lastVerse >= 1,
                  "chapters and verses count from 1", [&] { return fuzz::Quoted(text); });
    const std::string written = text::SpanText(span);
    std::vector<text::VerseSpan> again;
    std::string why;
    fuzz::Require(text::ParseReferences(written, again, why) && again.size() == 1 &&
                      again[0].book == span.book,
                  "a span written in our code reads as a span of its book",
                  [&] { return fuzz::Quoted(text) + " wrote " + fuzz::Quoted(written); });
  }
  return 0;
}
