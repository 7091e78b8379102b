#include "tools/find/find.h"

#include <cstdint>
#include <string_view>

#include "base/short_string.h"
#include "base/text.h"
#include "base/whole_number.h"
#include "memory/blocks.h"
#include "platform/files.h"
#include "platform/places.h"
#include "platform/platform.h"
#include "search/book_table.h"
#include "search/found_list.h"
#include "search/search_run.h"
#include "settings/settings_file.h"

namespace find {
namespace {

constexpr const char* kUsage =
    "usage: veradyne-find [-n VERSES] [-b CODES] [-d DATADIR] CRITERION\n"
    "  -n VERSES  the words must lie within VERSES adjacent verses, 1 to 9 (default 1)\n"
    "  -b CODES   books to search, such as GEN,EXO,MAT (default all 66)\n"
    "  -d DATADIR directory of the book files (default the searcher's data path)\n";

// The searcher's configuration file beside this program.
constexpr const char* kConfigName = "veradyne.CFG";
// A book's file name holds 79 characters: the path, the code and ".TXT".
constexpr std::size_t kLongestDataPath = 72;

// The data path stored in the searcher's settings, found where the searcher finds them, or
// empty (the current directory) when there is no such file of the right size.
std::string ConfiguredDataPath() {
  const auto record =
      settings::ReadSettings(platform::ProgramDirectory() + kConfigName, platform::OpenMode::kRead);
  return record ? record->DataPath.str() : "";
}

// Marks the books named in a list such as "GEN,exo,MAT"; false with a message for a code the
// catalogue does not have.
bool SelectCodes(std::string_view codes, search::BookSelection& selection, std::string& error) {
  const search::BookTable& catalogue = search::BookCatalogue();
  while (!codes.empty()) {
    const std::size_t comma = codes.find(',');
    String255 code(codes.substr(0, comma));
    base::TrimSpaces(code, code);
    base::UpperCopy(code, code);
    codes = comma == std::string_view::npos ? std::string_view() : codes.substr(comma + 1);
    if (code.empty()) continue;
    bool known = false;
    for (int i = 1; i <= search::kBooks; ++i) {
      if (catalogue[i].FileName.view() == code.view()) {
        selection.flag[i - 1] = 1;
        known = true;
      }
    }
    if (!known) {
      error = "veradyne-find: no book with the code '" + code.str() + "'\n";
      return false;
    }
  }
  return true;
}

int Usage(std::string& error, const std::string& message) {
  error = "veradyne-find: " + message + "\n" + kUsage;
  return kUsageError;
}

}  // namespace

int FindReferences(const std::vector<std::string>& arguments, std::string& output,
                   std::string& error) {
  std::int32_t verses = 1;
  bool someBooks = false;
  search::BookSelection selection;
  bool dataGiven = false;
  std::string dataPath;
  std::string criterion;
  bool options = true;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (options && argument == "--") {
      options = false;
    } else if (options && (argument == "-n" || argument == "-b" || argument == "-d")) {
      if (i + 1 == arguments.size()) return Usage(error, argument + " needs a value");
      const std::string& value = arguments[++i];
      if (argument == "-n") {
        if (!base::ConvertWholeNumber(value, verses) || verses < 1 || verses > 9) {
          return Usage(error, "the number of verses must be 1 to 9, not '" + value + "'");
        }
      } else if (argument == "-b") {
        someBooks = true;
        if (!SelectCodes(value, selection, error)) return kUsageError;
      } else {
        dataGiven = true;
        dataPath = value;
        if (!dataPath.empty() && dataPath.back() != '/' && dataPath.back() != '\\') {
          dataPath += '/';
        }
      }
    } else if (options && argument.size() > 1 && argument[0] == '-') {
      return Usage(error, "unknown option '" + argument + "'");
    } else {
      criterion += (criterion.empty() ? "" : " ") + argument;
    }
  }
  String255 trimmed(criterion);
  base::TrimSpaces(trimmed, trimmed);
  if (trimmed.empty()) return Usage(error, "no search criterion");
  if (!dataGiven) dataPath = ConfiguredDataPath();
  if (dataPath.size() > kLongestDataPath) {
    error = "veradyne-find: the data path is longer than 72 characters: " + dataPath + "\n";
    return kUsageError;
  }

  // The selected books in catalogue order, each with its full file name.
  search::BookTable table{};
  const search::BookTable& catalogue = search::BookCatalogue();
  int row = 1;
  for (int i = 1; i <= search::kBooks; ++i) {
    if (someBooks && selection.flag[i - 1] == 0) continue;
    table[row].FileName.Assign(dataPath + catalogue[i].FileName.str() + ".TXT");
    table[row].Title = catalogue[i].Title;
    ++row;
  }

  search::FoundList found = memory::kNil;
  search::SearchResult result;
  if (memory::LargestFreeBlock() >= search::kRunMemory) {
    result = search::SearchCriterion(table, trimmed, static_cast<std::uint8_t>(verses), found);
  }
  if (result.outcome == search::SearchOutcome::kInvalidCriterion) {
    error = "veradyne-find: invalid search criterion '" + trimmed.str() +
            "': make sure that the brackets match and every & and | stands between two terms\n";
    return kUsageError;
  }
  if (result.outcome == search::SearchOutcome::kBookNotOpened) {
    search::FreeFoundList(found);
    platform::WriteConsoleLine(search::kSubsystemFailedLine);
    return kBookMissing;
  }
  for (search::FoundList node = found; node != memory::kNil;) {
    const search::FoundNode* record = search::NodeAt(node);
    output.append(record->Reference.view());
    output += '\n';
    node = record->Next;
  }
  const bool any = found != memory::kNil;
  search::FreeFoundList(found);
  return any ? kFound : kNothingFound;
}

}  // namespace find
