/*
 * Turns found lists into lines of five tab-separated fields and back. ParseList checks a line
 * field by field and gives either a list or a message; ReadNamedLists hands it each line and files
 * what it accepts by name. WriteNamedLists builds the same fields in the same order, so a change
 * to one side needs the same change in the other. To add one list, read the file, call
 * PutNamedList and write all the lists back.
 */
#include "settings/named_lists.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "settings/line_file.h"

namespace settings {
namespace {

constexpr std::size_t kLongestName = 30;
constexpr int kFields = 5;

// The three flags fold into one word, which ParseList unfolds. exactCase counts only with
// extended, and both only with found.
std::string LanguageOf(const NamedList& list) {
  if (!list.found) return "none";
  if (!list.extended) return "plain";
  return list.exactCase ? "extended-case" : "extended";
}

std::optional<NamedList> ParseList(std::string_view line, std::string& problem) {
  std::string_view fields[kFields];
  std::string_view rest = line;
  for (int i = 0; i < kFields - 1; ++i) {
    const std::size_t tab = rest.find('\t');
    if (tab == std::string_view::npos) {
      problem = "not the 5 fields of a named list";
      return std::nullopt;
    }
    fields[i] = rest.substr(0, tab);
    rest = rest.substr(tab + 1);
  }
  // The last field is all that remains, so a criterion may itself hold tabs.
  fields[kFields - 1] = rest;
  NamedList list;
  if (!IsListName(fields[0])) {
    problem = "'" + std::string(fields[0]) + "' is no list's name";
    return std::nullopt;
  }
  list.name = fields[0];
  // An empty field gives a list without references. "A;;B" is refused for its empty middle, but a
  // semicolon at the very end is let pass, as nothing is left to read after it.
  for (std::string_view refs = fields[1]; !refs.empty();) {
    const std::size_t semicolon = refs.find(';');
    const std::string_view reference = refs.substr(0, semicolon);
    if (reference.empty() || reference.size() > 11) {
      problem = "'" + std::string(reference) + "' is no reference of a list";
      return std::nullopt;
    }
    list.references.emplace_back(reference);
    refs = semicolon == std::string_view::npos ? std::string_view() : refs.substr(semicolon + 1);
  }
  unsigned verses = 0;
  const char* end = fields[2].data() + fields[2].size();
  const auto [stop, error] = std::from_chars(fields[2].data(), end, verses);
  // The number must fill the field: "3x" stops short of the end, and an empty field is an error.
  if (error != std::errc() || stop != end || verses < 1 || verses > 9) {
    problem = "the verse count '" + std::string(fields[2]) + "' is not 1 to 9";
    return std::nullopt;
  }
  list.verses = static_cast<std::uint8_t>(verses);
  const std::string_view language = fields[3];
  list.found = language != "none";
  list.extended = language == "extended" || language == "extended-case";
  list.exactCase = language == "extended-case";
  if (list.found && !list.extended && language != "plain") {
    problem = "'" + std::string(language) + "' is none of plain, extended, extended-case, none";
    return std::nullopt;
  }
  list.criterion = fields[4];
  // The two must agree: a found list needs its criterion, and a "none" list must not have one.
  if (list.found == list.criterion.empty()) {
    problem = list.found ? "no criterion" : "a criterion for a list no criterion found";
    return std::nullopt;
  }
  return list;
}

}  // namespace

bool IsListName(std::string_view name) {
  // Without the cast, letters above 0x7F would be negative where char is signed and be refused as
  // control characters.
  return !name.empty() && name.size() <= kLongestName &&
         std::none_of(name.begin(), name.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == ';'; });
}

std::string NamedListsFileName(const std::string& settingsName) {
  return OwnFileName(BesideSettings(settingsName, ".lists"));
}

NamedLists ReadNamedLists(const std::string& fileName) {
  NamedLists read;
  ReadLines lines = ReadLineFile(fileName, [&read](std::string_view line) {
    std::string problem;
    // When two lines bear one name, the later list takes the earlier one's place.
    if (std::optional<NamedList> list = ParseList(line, problem)) PutNamedList(read.lists, *list);
    return problem;
  });
  read.problems = std::move(lines.problems);
  return read;
}

// Pre: each name passes IsListName, since a tab in it would shift the fields after it.
int WriteNamedLists(const std::string& fileName, const std::vector<NamedList>& lists) {
  std::vector<std::string> lines;
  lines.reserve(lists.size());
  for (const NamedList& list : lists) {
    std::string line = list.name;
    line += '\t';
    for (std::size_t i = 0; i < list.references.size(); ++i) {
      if (i > 0) line += ';';
      line += list.references[i];
    }
    line.append("\t").append(std::to_string(list.verses)).append("\t").append(LanguageOf(list));
    line.append("\t").append(list.criterion);
    lines.push_back(std::move(line));
  }
  return ReplaceLineFile(fileName, lines);
}

void PutNamedList(std::vector<NamedList>& lists, const NamedList& list) {
  const auto found = std::find_if(lists.begin(), lists.end(), [&list](const NamedList& kept) {
    return kept.name == list.name;
  });
  if (found != lists.end()) {
    *found = list;
  } else {
    lists.push_back(list);
  }
}

}  // namespace settings
