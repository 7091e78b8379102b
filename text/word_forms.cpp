#include "text/word_forms.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <utility>

#include "platform/ascii.h"

namespace text {
namespace {

// WordNet's irregular verb forms, a "form base" pair a line (verb.exc, generated at build).
constexpr const char* kIrregularVerbs =
#include "irregular_verbs.inc"
    ;

// The King James text's older forms of verbs that WordNet does not list, "form base".
constexpr std::pair<const char*, const char*> kOlderForms[] = {
    {"SPAKE", "SPEAK"},  {"SAITH", "SAY"},     {"SAIDST", "SAY"},    {"SWARE", "SWEAR"},
    {"CLAVE", "CLEAVE"}, {"BRAKE", "BREAK"},   {"BARE", "BEAR"},     {"GAT", "GET"},
    {"DRAVE", "DRIVE"},  {"HATH", "HAVE"},     {"HAST", "HAVE"},     {"HADST", "HAVE"},
    {"DOTH", "DO"},      {"DOST", "DO"},       {"DIDST", "DO"},      {"WAST", "BE"},
    {"WERT", "BE"},      {"ART", "BE"},        {"SHEW", "SHOW"},     {"SHEWED", "SHOW"},
    {"SHEWETH", "SHOW"}, {"SHEWEST", "SHOW"},  {"SHEWING", "SHOW"},  {"SHEWN", "SHOW"},
    {"DIGGED", "DIG"},   {"HOLPEN", "HELP"},   {"BUILDED", "BUILD"}, {"CHODE", "CHIDE"},
    {"TRODE", "TREAD"},  {"STRAKE", "STRIKE"}, {"WIST", "WIT"},      {"WOT", "WIT"},
    {"WOTTEST", "WIT"},  {"BEGAT", "BEGET"},   {"GOTTEN", "GET"},    {"FORGAT", "FORGET"},
    {"DURST", "DARE"}};

// Calls each(form, base) for every pair of the lists, WordNet's in small letters, ours in
// capitals: looked through for each word asked, which costs less than a table made once.
template <typename Each>
void ForEachPair(Each each) {
  std::string_view list = kIrregularVerbs;
  while (!list.empty()) {
    const std::size_t end = std::min(list.find('\n'), list.size());
    const std::string_view line = list.substr(0, end);
    list.remove_prefix(std::min(end + 1, list.size()));
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) continue;
    const std::string_view base = line.substr(blank + 1);
    each(line.substr(0, blank), base.substr(0, base.find(' ')), true);
  }
  for (const auto& [form, base] : kOlderForms) each(form, base, false);
}

std::string Upper(std::string_view word) {
  std::string upper(word);
  for (char& c : upper) c = platform::UpperChar(c);
  return upper;
}

bool IsVowel(char c) {
  return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}

// The regular forms of a base, and some that are no words (the text's vocabulary sorts them).
// A verb WordNet knows two irregular forms of or more (a past and a participle) has no regular
// past: see is not seed, sing not singed; but die (dying) has died.
void AddRegularForms(const std::string& base, bool irregular, std::set<std::string>& forms) {
  static const char* const kEndings[] = {"S", "ES", "ED", "ING", "ETH", "EST", "EDST"};
  std::vector<std::string> stems = {base};
  if (base.size() > 2 && base.back() == 'E') stems.push_back(base.substr(0, base.size() - 1));
  if (base.size() > 1 && base.back() == 'Y' && !IsVowel(base[base.size() - 2])) {
    stems.push_back(base.substr(0, base.size() - 1) + "I");
  }
  if (base.size() > 2 && !IsVowel(base.back()) && IsVowel(base[base.size() - 2])) {
    stems.push_back(base + base.back());
  }
  for (const std::string& stem : stems) {
    for (const char* ending : kEndings) {
      if (irregular && ending[0] == 'E' && ending[1] == 'D') continue;
      forms.insert(stem + ending);
    }
  }
}

}  // namespace

std::vector<std::string> WordForms(std::string_view word,
                                   const std::function<bool(std::string_view)>& held) {
  const std::string typed(word);
  // A form (took) has the forms of its base (take); it has none of its own (tookest).
  std::set<std::string> bases;
  ForEachPair([&](std::string_view form, std::string_view base, bool) {
    if (platform::SameIgnoringCase(form, typed)) bases.insert(Upper(base));
  });
  if (bases.empty()) bases.insert(typed);
  std::set<std::string> candidates;
  for (const std::string& base : bases) {
    candidates.insert(base);
    int wordNetForms = 0;
    ForEachPair([&](std::string_view form, std::string_view of, bool wordNet) {
      if (!platform::SameIgnoringCase(of, base)) return;
      candidates.insert(Upper(form));
      if (wordNet) ++wordNetForms;
    });
    AddRegularForms(base, wordNetForms >= 2, candidates);
  }
  std::vector<std::string> forms;
  if (held(typed)) forms.push_back(typed);
  for (const std::string& candidate : candidates) {
    if (candidate != typed && held(candidate)) forms.push_back(candidate);
  }
  return forms;
}

}  // namespace text
