// The extended criterion: a flag byte (bit 0: case counts), then the criterion as typed. A
// malformed one must say where, within the criterion; a parsed one must make a tree whose every
// node and word lies where it should, print back to a criterion that parses to the same tree,
// and answer as the plain evaluation does over windows made of its own words.
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "search/extended_criterion.h"
#include "search/extended_plain.h"

namespace {

using search::extended::Criterion;
using search::extended::NodeKind;
using search::extended::TermKind;

// Whether a word begins with a to z and a colon, as a field's name does.
bool LooksLikeAField(std::string_view word) {
  std::size_t colon = 0;
  while (colon < word.size() && ((word[colon] >= 'a' && word[colon] <= 'z') ||
                                 (word[colon] >= 'A' && word[colon] <= 'Z'))) {
    ++colon;
  }
  return colon > 0 && colon + 1 < word.size() && word[colon] == ':';
}

// A term as typed.
std::string PrintTerm(const Criterion& c, int t) {
  const auto& term = c.terms[t];
  std::string words;
  for (int w = term.firstWord; w < term.firstWord + term.wordCount; ++w) {
    words += (w > term.firstWord ? " " : "") + std::string(c.Word(w));
  }
  const std::string field = term.field == search::extended::Field::kNone
                                ? ""
                                : std::string(search::extended::InfoOf(term.field).name) + ":";
  switch (term.kind) {
    case TermKind::kAnywhere:
      // "*foo:x*" is the word foo:x anywhere; without its stars it would be a field's term.
      return field.empty() && LooksLikeAField(words) ? "*" + words + "*" : field + words;
    case TermKind::kWhole:
      return field + "=" + words;
    case TermKind::kStart:
      return field + words + "*";
    case TermKind::kEnd:
      return field + "*" + words;
    case TermKind::kPhrase:
      return field + "\"" + words + "\"";
    case TermKind::kRegex:
      return field + "/" + words + "/";
  }
  return words;
}

// The tree as a criterion, every group in parentheses.
std::string Print(const Criterion& c, int n) {
  const auto& node = c.nodes[n];
  switch (node.kind) {
    case NodeKind::kTerm:
      return PrintTerm(c, node.left);
    case NodeKind::kNear:
    case NodeKind::kBefore:
      return "(" + PrintTerm(c, node.left) +
             (node.kind == NodeKind::kNear ? " NEAR/" : " BEFORE/") +
             std::to_string(node.distance) + " " + PrintTerm(c, node.right) + ")";
    case NodeKind::kNot:
      return "!" + Print(c, node.left);
    case NodeKind::kAnd:
      return "(" + Print(c, node.left) + " & " + Print(c, node.right) + ")";
    case NodeKind::kOr:
      return "(" + Print(c, node.left) + " | " + Print(c, node.right) + ")";
  }
  return "";
}

// Every node below the root once, children before parents, every term once.
void CheckTree(const Criterion& c, std::string_view typed) {
  std::vector<int> terms(c.termCount, 0);
  std::vector<int> parents(c.nodeCount, 0);
  for (int n = 0; n < c.nodeCount; ++n) {
    const auto& node = c.nodes[n];
    if (node.kind == NodeKind::kTerm || node.kind == NodeKind::kNear ||
        node.kind == NodeKind::kBefore) {
      const bool pair = node.kind != NodeKind::kTerm;
      fuzz::Require(node.left < c.termCount && (!pair || node.right < c.termCount),
                    "a term past the terms", [&] { return fuzz::Quoted(typed); });
      ++terms[node.left];
      if (pair) ++terms[node.right];
      continue;
    }
    fuzz::Require(node.left < n, "a child after its parent", [&] { return fuzz::Quoted(typed); });
    ++parents[node.left];
    if (node.kind != NodeKind::kNot) {
      fuzz::Require(node.right < n, "a child after its parent",
                    [&] { return fuzz::Quoted(typed); });
      ++parents[node.right];
    }
  }
  fuzz::Require(c.root == c.nodeCount - 1 && parents[c.root] == 0, "the root",
                [&] { return fuzz::Quoted(typed); });
  for (int n = 0; n + 1 < c.nodeCount; ++n) {
    fuzz::Require(parents[static_cast<std::size_t>(n)] == 1, "a node not used once",
                  [&] { return fuzz::Quoted(typed); });
  }
  for (const int uses : terms) {
    fuzz::Require(uses == 1, "a term not used once", [&] { return fuzz::Quoted(typed); });
  }
  for (int t = 0; t < c.termCount; ++t) {
    const auto& term = c.terms[t];
    for (int w = term.firstWord; w < term.firstWord + term.wordCount; ++w) {
      const std::string_view word = c.Word(w);
      // An expression may hold blanks and quotes; a word holds neither.
      const bool fits = !word.empty() && (term.kind == TermKind::kRegex ||
                                          word.find_first_of(" \"") == std::string_view::npos);
      fuzz::Require(fits, "a word", [&] { return fuzz::Quoted(typed); });
    }
  }
}

// Windows of one to three lines made of the criterion's words, some joined by blanks, some by
// letters, some split across lines, chosen by the input.
std::vector<std::vector<std::string>> WindowsOf(const Criterion& c, std::string_view seed) {
  // The fixed words add text the criterion may not ask for.
  std::vector<std::string> words = {"and", "The", "LORD", "'"};
  for (int w = 0; w < c.wordCount; ++w) words.emplace_back(c.Word(w));
  // The state depends on the typed criterion alone, so a saved input builds the same windows
  // again.
  unsigned state = 2166136261u;
  for (const char ch : seed) state = (state ^ static_cast<unsigned char>(ch)) * 16777619u;
  auto next = [&state](unsigned below) {
    state = state * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short cycles, so the higher ones are used.
    return (state >> 16) % below;
  };
  // The empty and "a" joins run words together, which tests where a whole word, start or end is
  // recognised.
  const char* joins[] = {" ", "", "a", ", ", "\x82"};
  std::vector<std::vector<std::string>> windows;
  for (int k = 0; k < 8; ++k) {
    std::vector<std::string> lines;
    for (unsigned line = 1 + next(3); line > 0; --line) {
      // Later lines may carry the mark too, so one window can hold several verse starts.
      std::string text = next(2) == 0 ? "\x1fGEN 1:1  " : "";
      for (unsigned w = next(5); w > 0; --w) {
        text += words[next(static_cast<unsigned>(words.size()))];
        text += joins[next(5)];
      }
      // The cut may fall inside a word.
      lines.push_back(text.substr(0, 80));
    }
    if (lines.front().empty() || lines.front()[0] != '\x1f')
      lines.front().insert(0, "\x1fGEN 1:1  ");
    // The inserted mark and reference take 10 bytes, so a line of 80 has grown to 90 and is cut
    // again.
    lines.front() = lines.front().substr(0, 80);
    windows.push_back(lines);
  }
  return windows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const bool exactCase = (input.Byte() & 1) != 0;
  const std::string_view typed = input.Rest();
  auto parsed = std::make_unique<Criterion>();
  const auto error = search::extended::ParseCriterion(typed, exactCase, *parsed);
  if (error.failed()) {
    fuzz::Require(!error.message.empty() && error.column >= 1 &&
                      error.column <= std::max<std::size_t>(parsed->text.size(), 1),
                  "an error outside the criterion", [&] { return fuzz::Quoted(typed); });
    return 0;
  }
  CheckTree(*parsed, typed);
  const std::string printed = Print(*parsed, parsed->root);
  auto again = std::make_unique<Criterion>();
  if (printed.size() <= search::extended::kMaxCriterion) {
    const auto reparsed = search::extended::ParseCriterion(printed, exactCase, *again);
    fuzz::Require(!reparsed.failed() && Print(*again, again->root) == printed,
                  "the printed tree parses to another", [&] { return fuzz::Quoted(printed); });
  }

  // The plain evaluation's expressions backtrack and read another dialect: none is compared.
  if (parsed->regexes != nullptr) return 0;
  auto text = std::make_unique<search::extended::WindowText>();
  for (const auto& lines : WindowsOf(*parsed, typed)) {
    search::extended::StartWindowText(*text);
    search::plain::Window w;
    for (const std::string& line : lines) {
      search::extended::AppendWindowLine(*text, *parsed, line, line[0] == '\x1f');
      w.lines.push_back(line);
    }
    const bool fast = search::extended::Holds(*parsed, text->view());
    const bool plain = search::plain::extended::Evaluate(
        *parsed, parsed->root, search::plain::extended::Texts(w, exactCase));
    fuzz::Require(fast == plain, "the evaluation and the plain one differ", [&] {
      std::string shown = fuzz::Quoted(typed);
      for (const std::string& line : lines) shown += "\n" + fuzz::Quoted(line);
      return shown;
    });
  }
  return 0;
}
