// A translation's side data, from a mode byte and the rest. Mode bit 1 clear: the rest is a side
// data file, its hashes made to agree again when bit 0 is set (a forged file); every lookup
// must stay within the file and its memory and answer or refuse. Bit 1 set: the rest describes
// verses, entries and a list (fields split at newlines), which must read back as written.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "text/side_data.h"

namespace {

// Each part is a byte brought into range and counted from 1, so chapter and verse run from 1 to
// 256. Bytes 70, 4, 9 give book 1 + 70 % 66 = 5, chapter 5, verse 10.
text::VerseKey TakeKey(fuzz::Input& input) {
  const int book = 1 + input.Byte() % 66;
  const int chapter = 1 + input.Byte();
  return text::VerseKey{book, chapter, 1 + input.Byte()};
}

// Nothing is required of the answers here: a file that does not open ends the run quietly, and
// results and problems are dropped, since the bytes may be anything. Only a crash or a sanitizer
// report counts as a failure.
void LookUpEverything(const std::string& file) {
  std::string problem;
  const auto data = text::SideData::Open(file, problem);
  if (data == nullptr) return;
  text::VerseSide side;
  std::vector<text::RangeEntry> entries;
  std::vector<std::string> names;
  text::NamedList list;
  bool found = false;
  for (const text::VerseKey key :
       {text::VerseKey{1, 1, 1}, text::VerseKey{40, 5, 3}, text::VerseKey{66, 22, 21}}) {
    data->Verse(key, side, problem);
    data->EntriesOf(key, entries, problem);
  }
  // The list is looked up by a name the file itself gave; names.front() needs the check for an
  // empty vector.
  if (data->ListNames(names, problem) && !names.empty()) {
    data->List(names.front(), list, found, problem);
  }
  data->ForEachVerse([](const text::VerseKey&, const text::VerseSide&) {}, problem);
  data->CheckWhole(problem);
}

// Keeps its own copy of all it hands the writer, then compares that copy with what the opened file
// answers. The input is taken in a fixed order, so moving a read changes what existing inputs
// mean.
void RoundTrip(fuzz::Input& input, const std::string& file) {
  text::SideDataWriter writer(std::string(input.Until('\n')));
  std::map<text::VerseKey, text::VerseSide> verses;
  for (int i = input.Byte() % 8; i > 0; --i) {
    const text::VerseKey key = TakeKey(input);
    // A key drawn twice gets the same side again, so its spans, notes and headings add up. The
    // whole side is then assigned to the writer, which keeps both copies equal.
    text::VerseSide& side = verses[key];
    side.spans.push_back(
        {static_cast<text::SpanKind>(1 + input.Byte() % 3), input.Byte(), input.Byte()});
    side.notes.push_back({static_cast<text::NoteKind>(1 + input.Byte() % 2),
                          std::string(input.Until('\n')), input.Byte(), input.Byte()});
    side.headings.emplace_back(input.Until('\n'));
    writer.Verse(key) = side;
  }
  std::vector<text::RangeEntry> entries;
  for (int i = input.Byte() % 4; i > 0; --i) {
    text::VerseKey first = TakeKey(input), last = TakeKey(input);
    // Two drawn keys may come in either order, and a range must run from its first verse to its
    // last.
    if (last < first) std::swap(first, last);
    entries.push_back({{first, last}, std::string(input.Until('\n'))});
    writer.AddEntry(entries.back());
  }
  // The range ends at the highest book, chapter and verse TakeKey can give, so it needs no swap.
  const text::NamedList list{
      std::string(input.Until('\n')),
      {{std::string(input.Until('\n')), {{TakeKey(input), {66, 256, 256}}}}}};
  writer.AddList(list);

  std::string problem;
  const std::string bytes = writer.Bytes(problem);
  fuzz::Require(!bytes.empty(), "what fits the format is not written");
  fuzz::WriteFile(file, bytes);
  const auto data = text::SideData::Open(file, problem);
  fuzz::Require(data != nullptr, "a written file does not open", [&] { return problem; });
  fuzz::Require(data->CheckWhole(problem), "a written file does not check",
                [&] { return problem; });
  for (const auto& [key, expected] : verses) {
    text::VerseSide side;
    fuzz::Require(data->Verse(key, side, problem) && side == expected,
                  "a verse reads back otherwise");
  }
  // Ranges may overlap or repeat, so the answer can hold other entries too; it is searched for
  // this one rather than compared whole.
  for (const text::RangeEntry& entry : entries) {
    std::vector<text::RangeEntry> holding;
    fuzz::Require(data->EntriesOf(entry.range.last, holding, problem), "an entry is refused");
    bool seen = false;
    for (const text::RangeEntry& held : holding) seen = seen || held == entry;
    fuzz::Require(seen, "an entry is not found at the last verse of its range");
  }
  text::NamedList read;
  bool found = false;
  fuzz::Require(data->List(list.name, read, found, problem) && found && read == list,
                "the list reads back otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t mode = input.Byte();
  const std::string file = (fuzz::PrivateDirectory() / "SIDE.DAT").string();
  // Bit 1 is tested first, so mode 3 is a round trip like mode 2, and bit 0 matters only for modes
  // such as 0 and 1.
  if ((mode & 2) != 0) {
    RoundTrip(input, file);
    return 0;
  }
  const std::string_view bytes = input.Rest();
  fuzz::WriteFile(file, (mode & 1) != 0 ? text::SideDataWithHashesRenewed(std::string(bytes))
                                        : std::string(bytes));
  LookUpEverything(file);
  return 0;
}
