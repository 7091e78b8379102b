#include "text/word_index_file.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ascii.h"
#include "text/verse_line.h"
#include "text/word_index_version.h"

namespace text {
namespace {

using namespace word_index;

void Put32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

void Put64(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

void PutVarint(std::string& out, std::uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

// One book's token places: (token, line start), in the order of the lines.
using Postings = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// The vocabulary so far, each token numbered in the order first seen.
struct Vocabulary {
  std::unordered_map<std::string, std::uint32_t> numbers;
  std::string tokens;                   // each followed by kTokenEnd
  std::vector<std::uint64_t> lastLine;  // per token: the last line it was listed for, plus one
};

std::uint32_t NumberOf(Vocabulary& vocabulary, const std::string& token) {
  const auto [entry, added] =
      vocabulary.numbers.emplace(token, static_cast<std::uint32_t>(vocabulary.numbers.size()));
  if (added) {
    vocabulary.tokens += token;
    vocabulary.tokens.push_back(kTokenEnd);
    vocabulary.lastLine.push_back(0);
  }
  return entry->second;
}

// The tokens of each line's first 80 characters, lines ending at CR, LF or CR LF; the bytes of
// the longest line with its line end.
Postings TokensOfBook(std::string_view text, std::uint64_t bookBase, Vocabulary& vocabulary,
                      std::uint64_t& longestLine) {
  longestLine = 0;
  Postings postings;
  std::string token;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && !IsLineEnd(text[end])) ++end;
    const std::size_t stored = std::min(end, start + kStoredLength);
    const std::uint64_t line = bookBase + start + 1;
    for (std::size_t at = start; at < stored;) {
      while (at < stored && text[at] == ' ') ++at;
      token.clear();
      while (at < stored && text[at] != ' ') token.push_back(platform::UpperChar(text[at++]));
      if (token.empty()) continue;
      const std::uint32_t number = NumberOf(vocabulary, token);
      if (vocabulary.lastLine[number] == line) continue;
      vocabulary.lastLine[number] = line;
      postings.emplace_back(number, static_cast<std::uint32_t>(start));
    }
    const std::size_t next =
        end == text.size() ? end
        : text[end] == kCarriageReturn && end + 1 < text.size() && text[end + 1] == kLineFeed
            ? end + 2
            : end + 1;
    longestLine = std::max<std::uint64_t>(longestLine, next - start);
    if (end == text.size()) break;
    start = next;
  }
  return postings;
}

// A book's table into `table`: the block starts, then per token its number (the step from the
// last, which a block begins one before), its count of lines, and either its short list or the
// bytes and the last line of its list in `lists`. A list is its first line start and the steps
// to each further one.
void EncodeBook(Postings& postings, std::string& table, std::string& lists,
                std::uint32_t& entryCount) {
  std::stable_sort(postings.begin(), postings.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string starts;
  std::string entries;
  std::int64_t previous = -1;
  std::string list;
  for (std::size_t from = 0; from < postings.size();) {
    std::size_t to = from;
    while (to < postings.size() && postings[to].first == postings[from].first) ++to;
    const std::uint32_t token = postings[from].first;
    if (entryCount % kBlockTokens == 0) {
      Put32(starts, token);
      Put32(starts, static_cast<std::uint32_t>(entries.size()));
      Put32(starts, static_cast<std::uint32_t>(lists.size()));
      previous = static_cast<std::int64_t>(token) - 1;
    }
    PutVarint(entries, static_cast<std::uint64_t>(token - previous));
    previous = token;
    PutVarint(entries, to - from);
    list.clear();
    for (std::size_t k = from; k < to; ++k) {
      PutVarint(list, postings[k].second - (k == from ? 0 : postings[k - 1].second));
    }
    if (to - from <= kInlineLines) {
      entries += list;
    } else {
      PutVarint(entries, list.size());
      PutVarint(entries, postings[to - 1].second);
      lists += list;
    }
    ++entryCount;
    from = to;
  }
  table = starts + entries;
}

// The whole of a book's file, or false.
bool ReadBook(const std::string& name, std::string& text, platform::FileStamp& stamp, int& status,
              std::error_code& error) {
  platform::File file;
  status = platform::OpenFile(file, name, platform::OpenMode::kRead);
  if (status == platform::kOk) status = platform::StampOf(file, stamp);
  if (status == platform::kOk) {
    text.resize(stamp.size);
    std::size_t got = 0;
    status = platform::ReadBytes(file, text.data(), text.size(), got);
    text.resize(got);
  }
  error = platform::SystemError(file, status);
  platform::CloseFile(file);
  return status == platform::kOk;
}

}  // namespace

std::uint64_t IndexHash(const std::uint8_t* bytes, std::size_t size) {
  IndexHasher hasher(size);
  hasher.Add(bytes, size);
  return hasher.Finish();
}

std::string WithHashesRenewed(std::string bytes) {
  if (bytes.size() < kHeaderBytes) return bytes;
  auto* const head = reinterpret_cast<std::uint8_t*>(bytes.data());
  const auto put = [&](std::size_t at, std::uint64_t value) {
    for (std::size_t i = 0; i < 8; ++i) head[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  const auto hashOf = [&](std::uint64_t from, std::uint64_t size) {
    if (from > bytes.size() || size > bytes.size() - from) return std::uint64_t{0};
    return IndexHash(head + from, size);
  };
  put(32, hashOf(Get64(head + 16), Get64(head + 24)));
  for (std::size_t k = 0; k < kBooks; ++k) {
    const std::size_t part = 40 + k * kBookPartBytes;
    put(part + 32, hashOf(Get64(head + part + 16), Get64(head + part + 24)));
  }
  put(kHeaderBytes - 8, IndexHash(head, kHeaderBytes - 8));
  return bytes;
}

std::string WordIndexFile(const Library& library) {
  return std::string(library.DataPath()) + kWordIndexName;
}

IndexWritten WriteWordIndex(const Library& library) {
  return WriteWordIndex(library.DataPath());
}

IndexWritten WriteWordIndex(std::string_view dataPath) {
  IndexWritten written;
  Vocabulary vocabulary;
  BookPart parts[kBooks];
  std::string bookBytes[kBooks];
  std::string text;
  std::uint64_t base = 0;
  for (int book = 1; book <= kBooks; ++book) {
    BookPart& part = parts[book - 1];
    int status = platform::kOk;
    const std::string name = BookFileName(dataPath, book);
    if (!ReadBook(name, text, part.stamp, status, written.error)) {
      if (status == platform::kFileNotFound) continue;
      written.status = status;
      written.file = name;
      return written;
    }
    // Line starts are kept in 32 bits.
    if (text.size() > 0xFFFFFFFFu) continue;
    if (const std::size_t end = text.find(kEndOfText); end != std::string::npos) text.resize(end);
    Postings postings = TokensOfBook(text, base, vocabulary, part.longestLine);
    base += text.size() + 1;
    std::string entries;
    std::string lists;
    EncodeBook(postings, entries, lists, part.entryCount);
    part.covered = true;
    part.entriesBytes = entries.size();
    part.entriesHash =
        IndexHash(reinterpret_cast<const std::uint8_t*>(entries.data()), entries.size());
    part.postingsBytes = lists.size();
    bookBytes[book - 1] = std::move(entries) + lists;
    ++written.books;
  }

  std::string file;
  file.append(kMagic, sizeof kMagic);
  Put32(file, kWordIndexVersion);
  Put32(file, static_cast<std::uint32_t>(vocabulary.numbers.size()));
  std::uint64_t at = kHeaderBytes;
  Put64(file, at);
  Put64(file, vocabulary.tokens.size());
  Put64(file, IndexHash(reinterpret_cast<const std::uint8_t*>(vocabulary.tokens.data()),
                        vocabulary.tokens.size()));
  at += vocabulary.tokens.size();
  for (BookPart& part : parts) {
    part.entriesAt = at;
    part.postingsAt = at + part.entriesBytes;
    at += part.entriesBytes + part.postingsBytes;
    Put64(file, part.stamp.size);
    Put64(file, static_cast<std::uint64_t>(part.stamp.changed));
    Put64(file, part.entriesAt);
    Put64(file, part.entriesBytes);
    Put64(file, part.entriesHash);
    Put64(file, part.postingsAt);
    Put64(file, part.postingsBytes);
    Put64(file, part.longestLine);
    Put32(file, part.entryCount);
    Put32(file, part.covered ? 1 : 0);
  }
  Put64(file, IndexHash(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
  file += vocabulary.tokens;
  for (const std::string& bytes : bookBytes) file += bytes;

  written.file = std::string(dataPath) + kWordIndexName;
  written.bytes = file.size();
  platform::File out;
  written.status = platform::OpenFile(out, written.file, platform::OpenMode::kCreate);
  if (written.status != platform::kOk) {
    written.error = platform::SystemError(out, written.status);
    return written;
  }
  const int wrote = platform::WriteBytes(out, file.data(), file.size());
  const int closed = platform::CloseFile(out, &written.error);
  written.status = wrote != platform::kOk ? wrote : closed;
  return written;
}

}  // namespace text
