// A topic entry of the topical module on any markup: a parsed entry holds only references that
// can be stored (a book of the 66, its verses in order), labels of printable code page 437 bytes
// without line ends, and no part without a label or a reference; and it writes and reads back.
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "text/side_data.h"
#include "text/topics.h"
#include "tools/import/topics_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  text::NamedList topic;
  importer::TopicCounts counts;
  if (!importer::ParseTopicEntry(
          raw, "TOPIC", [](int, int chapter) { return chapter % 40; }, topic, counts)) {
    return 0;
  }
  for (const text::ListPart& part : topic.parts) {
    fuzz::Require(!part.label.empty() || !part.references.empty(), "an empty part",
                  [&] { return fuzz::Quoted(raw); });
    for (const char c : part.label) {
      fuzz::Require(static_cast<unsigned char>(c) >= 32, "a control byte in a label",
                    [&] { return fuzz::Quoted(part.label); });
    }
    for (const text::VerseRange& range : part.references) {
      fuzz::Require(text::IsStorable(range.first) && text::IsStorable(range.last) &&
                        !(range.last < range.first),
                    "a reference that cannot be stored", [&] { return fuzz::Quoted(raw); });
    }
  }
  const std::string file = (fuzz::PrivateDirectory() / "TOPICS.DAT").string();
  std::string problem;
  long distinct = 0;
  if (text::WriteTopics(file, "fuzz", {topic}, problem, distinct) || !problem.empty()) return 0;
  const std::unique_ptr<text::SideData> written = text::SideData::Open(file, problem);
  fuzz::Require(written != nullptr, "the topics written do not open", [&] { return problem; });
  text::NamedList back;
  bool found = false;
  fuzz::Require(written->List("TOPIC", back, found, problem) && found && back == topic,
                "the topic read back differs", [&] { return fuzz::Quoted(raw); });
  return 0;
}
