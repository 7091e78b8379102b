// The criterion: a verse count, then the criterion as typed. The tokens must stand in the
// criterion as cut by hand, the evaluator's answer about validity must not depend on the
// flags, the caller's list must come back unchanged, and the search over a book made of the
// criterion's own words must give the plain search's references.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/text.h"
#include "fuzz/fuzz_support.h"
#include "memory/blocks.h"
#include "platform/arena.h"
#include "search/evaluator.h"
#include "search/found_list_sink.h"
#include "search/plain_search.h"
#include "search/search_run.h"
#include "search/tokenizer.h"
#include "text/library.h"

namespace {

bool IsDelimiter(char c) {
  return c == ' ' || c == '&' || c == '|' || c == '(' || c == ')';
}

std::uint8_t SymbolCode(char c) {
  switch (c) {
    case '&':
      return search::kAnd;
    case '|':
      return search::kOr;
    case '(':
      return search::kOpen;
    case ')':
      return search::kClose;
    default:
      return 0;
  }
}

// The tokens, checked against the criterion read from the left: each symbol where it stands,
// each word the first 15 characters of the run of characters up to the next delimiter.
void CheckTokens(std::string_view criterion, const search::TokenList& list) {
  const int count = search::CountTokens(list);
  fuzz::Require(count >= 1 && count <= search::kMaxTokens, "token count",
                [&] { return fuzz::Quoted(criterion); });
  std::size_t at = 0;
  for (int i = 1; i <= count; ++i) {
    while (at < criterion.size() && criterion[at] == ' ') ++at;
    fuzz::Require(at < criterion.size(), "a token past the criterion's end",
                  [&] { return fuzz::Quoted(criterion); });
    const search::Token& token = list[i];
    if (const std::uint8_t code = SymbolCode(criterion[at]); code != 0) {
      fuzz::Require(token.Kind == search::kSymbol && token.Code == code, "symbol token",
                    [&] { return fuzz::Quoted(criterion) + " token " + std::to_string(i); });
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < criterion.size() && !IsDelimiter(criterion[end])) ++end;
    const std::string_view word = criterion.substr(at, std::min<std::size_t>(end - at, 15));
    fuzz::Require(token.Kind == search::kWord && token.Text.view() == word && token.Matched == 0,
                  "word token",
                  [&] { return fuzz::Quoted(criterion) + " token " + std::to_string(i); });
    at = end;
  }
  if (count < search::kMaxTokens) {
    while (at < criterion.size() && criterion[at] == ' ') ++at;
    fuzz::Require(at == criterion.size(), "criterion left over",
                  [&] { return fuzz::Quoted(criterion); });
  }
}

char EvaluateWithFlags(search::TokenList list, unsigned flags) {
  for (int i = 1; list[i].Kind != search::kTerminator; ++i) {
    if (list[i].Kind == search::kWord) list[i].Matched = (flags >> (i % 16)) & 1;
  }
  const search::TokenList before = list;
  const char answer = search::EvaluateCriterion(list);
  fuzz::Require(std::memcmp(&before, &list, sizeof list) == 0, "the caller's list changed");
  return answer;
}

// Lines of verses made of the criterion's words and a few others, chosen by the input.
std::string BookOf(const search::TokenList& list, std::string_view seed, unsigned flags) {
  std::vector<std::string> words = {"and", "the", "LOVE"};
  for (int i = 1; list[i].Kind != search::kTerminator; ++i) {
    if (list[i].Kind == search::kWord) words.push_back(list[i].Text.str());
  }
  unsigned state = 2166136261u ^ flags;
  for (const char c : seed) state = (state ^ static_cast<unsigned char>(c)) * 16777619u;
  auto next = [&state](unsigned below) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % below;
  };
  std::string book = "Title\r\n";
  for (int verse = 1; verse <= 30; ++verse) {
    book += "\x1FGEN 1:" + std::to_string(verse) + " ";
    for (unsigned line = next(3);; --line) {
      for (unsigned w = next(4); w > 0; --w)
        book += " " + words[next(static_cast<unsigned>(words.size()))];
      book += "\r\n";
      if (line == 0) break;
    }
  }
  return book;
}

// The engine over the Genesis file of the directory.
std::vector<std::string> EngineSearch(const std::filesystem::path& directory,
                                      const String255& criterion, std::uint8_t n) {
  text::BookSelection genesis;
  genesis.flag[0] = 1;
  search::FoundList head = memory::kNil;
  search::FoundListSink records(head);
  search::SearchCriterion(text::Library((directory / "").string()), genesis, criterion, n,
                          search::SearchPlan(), records);
  std::vector<std::string> found;
  for (search::FoundList node = head; node != memory::kNil; node = search::NodeAt(node)->Next) {
    found.push_back(search::NodeAt(node)->Reference.str());
  }
  search::FreeFoundList(head);
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const auto n = static_cast<std::uint8_t>(1 + input.Byte() % 9);
  const unsigned flags = input.Byte() | static_cast<unsigned>(input.Byte()) << 8;
  String255 typed(input.Rest());
  String255 criterion;
  base::TrimSpaces(typed, criterion);
  if (criterion.empty()) return 0;  // the run ends before tokenizing

  search::TokenList list;
  search::TokenizeCriterion(criterion, list);
  CheckTokens(criterion.view(), list);

  const char none = EvaluateWithFlags(list, 0);
  const char all = EvaluateWithFlags(list, ~0u);
  const char some = EvaluateWithFlags(list, flags);
  fuzz::Require((none == 'E') == (all == 'E') && (none == 'E') == (some == 'E'),
                "validity depends on the flags", [&] { return fuzz::Quoted(criterion.view()); });
  fuzz::Require(none == 'E' || none == 'F', "a valid criterion holds with no word found",
                [&] { return fuzz::Quoted(criterion.view()); });

  const std::string path = (fuzz::PrivateDirectory() / "GEN.TXT").string();
  fuzz::WriteFile(path, BookOf(list, criterion.view(), flags));
  if (memory::LargestFreeBlock() != static_cast<std::int32_t>(platform::kConventionalBytes)) {
    platform::ConventionalMemory().Reset(platform::kConventionalBytes);  // the first run only
  }
  const std::vector<std::string> engine = EngineSearch(fuzz::PrivateDirectory(), criterion, n);
  const std::vector<std::string> plain =
      search::plain::Search({search::plain::ReadLines(path)}, criterion.str(), n);
  fuzz::Require(engine == plain, "the engine and the plain search differ", [&] {
    return fuzz::Quoted(criterion.view()) + " at " + std::to_string(n) + " verses";
  });
  fuzz::Require(
      memory::LargestFreeBlock() == static_cast<std::int32_t>(platform::kConventionalBytes),
      "memory blocks left over");
  return 0;
}
