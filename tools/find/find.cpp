#include "tools/find/find.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/short_string.h"
#include "base/text.h"
#include "base/whole_number.h"
#include "memory/blocks.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "search/book_table.h"
#include "search/found_list.h"
#include "search/search_run.h"
#include "settings/config_record.h"
#include "tools/find/found_text.h"

namespace find {
namespace {

constexpr const char* kUsage =
    "usage: veradyne-find [-n VERSES] [-b CODES] [-d DATADIR] [--text [--context] | --count |\n"
    "                     --json [--context]] CRITERION\n"
    "       veradyne-find --books-list\n"
    "  -n VERSES    the words must lie within VERSES adjacent verses, 1 to 9 (default 1)\n"
    "  -b CODES     books to search, such as GEN,EXO,MAT (default all 66)\n"
    "  -d DATADIR   directory of the book files (default the searcher's data path)\n"
    "  --text       each reference, a tab and the text of its verse\n"
    "  --context    with -n above 1: the match's other verses too, indented\n"
    "  --count      only the number of references\n"
    "  --json       a JSON array, one object per reference: reference, code, book, chapter,\n"
    "               verse, line (in the book file), text; with --context also context\n"
    "  --books-list the 66 book codes with their titles\n";

// The searcher's configuration file beside this program.
constexpr const char* kConfigName = "veradyne.CFG";
// A book's file name holds 79 characters: the path, the code and ".TXT".
constexpr std::size_t kLongestDataPath = 72;

// The data path stored in the searcher's configuration file, or empty (the current
// directory) when there is no such file of the right size.
std::string ConfiguredDataPath() {
  const std::string self = platform::ExecutablePath();
  const std::size_t slash = self.rfind('/');
  if (slash == std::string::npos) return "";
  const auto record = settings::ReadConfigRecord(self.substr(0, slash + 1) + kConfigName,
                                                 platform::OpenMode::kRead);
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

// A message about the arguments, with the usage after it.
std::string Usage(const std::string& message) {
  return "veradyne-find: " + message + "\n" + kUsage;
}

// What the command line asks for.
struct Request {
  std::uint8_t verses = 1;
  bool someBooks = false;  // -b given: only the books of selection
  search::BookSelection selection{};
  std::optional<std::string> dataPath;  // -d given, ending in a separator
  String255 criterion;                  // trimmed, not empty
  Output output;                        // the form of what is printed
  bool booksList = false;               // --books-list: the book codes, and no search
};

// The request of the arguments, or nothing with a message in error.
std::optional<Request> ParseArguments(const std::vector<std::string>& arguments,
                                      std::string& error) {
  Request request;
  std::string criterion;
  bool options = true;
  bool formGiven = false;
  bool context = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (options && argument == "--") {
      options = false;
    } else if (options && argument == "--books-list") {
      request.booksList = true;
      return request;
    } else if (options && argument == "--context") {
      context = true;
    } else if (options && (argument == "--text" || argument == "--count" || argument == "--json")) {
      const OutputForm asked = argument == "--text"    ? OutputForm::kText
                               : argument == "--count" ? OutputForm::kCount
                                                       : OutputForm::kJson;
      if (formGiven && request.output.form != asked) {
        error = Usage("--text, --count and --json exclude each other");
        return std::nullopt;
      }
      formGiven = true;
      request.output.form = asked;
    } else if (options && (argument == "-n" || argument == "-b" || argument == "-d")) {
      if (i + 1 == arguments.size()) {
        error = Usage(argument + " needs a value");
        return std::nullopt;
      }
      const std::string& value = arguments[++i];
      if (argument == "-n") {
        std::int32_t verses = 0;
        if (!base::ConvertWholeNumber(value, verses) || verses < 1 || verses > 9) {
          error = Usage("the number of verses must be 1 to 9, not '" + value + "'");
          return std::nullopt;
        }
        request.verses = static_cast<std::uint8_t>(verses);
      } else if (argument == "-b") {
        request.someBooks = true;
        if (!SelectCodes(value, request.selection, error)) return std::nullopt;
      } else {
        std::string path = value;
        if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
        request.dataPath = path;
      }
    } else if (options && argument.size() > 1 && argument[0] == '-') {
      error = Usage("unknown option '" + argument + "'");
      return std::nullopt;
    } else {
      criterion += (criterion.empty() ? "" : " ") + argument;
    }
  }
  if (context) {
    if (request.output.form == OutputForm::kCount) {
      error = Usage("--context does not go with --count");
      return std::nullopt;
    }
    if (request.output.form == OutputForm::kReferences) request.output.form = OutputForm::kText;
    request.output.context = true;
  }
  request.criterion.Assign(criterion);
  base::TrimSpaces(request.criterion, request.criterion);
  if (request.criterion.empty()) {
    error = Usage("no search criterion");
    return std::nullopt;
  }
  return request;
}

// The books asked for in catalogue order, each with its full file name.
search::BookTable BooksToSearch(const Request& request, const std::string& dataPath) {
  search::BookTable table{};
  const search::BookTable& catalogue = search::BookCatalogue();
  int row = 1;
  for (int i = 1; i <= search::kBooks; ++i) {
    if (request.someBooks && request.selection.flag[i - 1] == 0) continue;
    table[row].FileName.Assign(dataPath + catalogue[i].FileName.str() + ".TXT");
    table[row].Title = catalogue[i].Title;
    ++row;
  }
  return table;
}

}  // namespace

int FindReferences(const std::vector<std::string>& arguments, std::string& output,
                   std::string& error) {
  const std::optional<Request> request = ParseArguments(arguments, error);
  if (!request) return kUsageError;
  if (request->booksList) {
    WriteBooksList(output);
    return kFound;
  }
  const std::string dataPath = request->dataPath ? *request->dataPath : ConfiguredDataPath();
  if (dataPath.size() > kLongestDataPath) {
    error = "veradyne-find: the data path is longer than 72 characters: " + dataPath + "\n";
    return kUsageError;
  }
  const search::BookTable table = BooksToSearch(*request, dataPath);

  search::FoundList found = memory::kNil;
  search::SearchResult result;
  if (memory::LargestFreeBlock() >= search::kRunMemory) {
    result = search::SearchCriterion(table, request->criterion, request->verses, found);
  }
  if (result.outcome == search::SearchOutcome::kInvalidCriterion) {
    error = "veradyne-find: invalid search criterion '" + request->criterion.str() +
            "': make sure that the brackets match and every & and | stands between two terms\n";
    return kUsageError;
  }
  if (result.outcome == search::SearchOutcome::kBookNotOpened) {
    search::FreeFoundList(found);
    platform::WriteConsoleLine(search::kSubsystemFailedLine);
    return kBookMissing;
  }
  WriteFound(found, dataPath, request->verses, request->output, output, error);
  const bool any = found != memory::kNil;
  search::FreeFoundList(found);
  return any ? kFound : kNothingFound;
}

}  // namespace find
