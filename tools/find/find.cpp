#include "tools/find/find.h"

#include <getopt.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/short_string.h"
#include "base/text.h"
#include "base/whole_number.h"
#include "memory/blocks.h"
#include "platform/files.h"
#include "platform/locale_text.h"
#include "platform/places.h"
#include "platform/platform.h"
#include "search/book_table.h"
#include "search/found_list.h"
#include "search/search_run.h"
#include "settings/settings_file.h"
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
  const std::string_view all = codes;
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
  if (std::none_of(selection.flag, selection.flag + search::kBooks, [](auto f) { return f; })) {
    error = "veradyne-find: no book codes in '" + std::string(all) + "'\n";
    return false;
  }
  return true;
}

// A message about the arguments, with the usage after it.
std::string Usage(const std::string& message) {
  return "veradyne-find: " + message + "\n" + kUsage;
}

enum class Action : std::uint8_t { kSearch, kBooksList, kHelp, kVersion };

// What the command line asks for.
struct Request {
  std::uint8_t verses = 1;
  bool someBooks = false;  // -b given: only the books of selection
  search::BookSelection selection{};
  std::optional<std::string> dataPath;  // -d given, ending in a separator
  String255 criterion;                  // trimmed, not empty
  Output output;                        // the form of what is printed
  Action action = Action::kSearch;
};

// The long options; the short ones are their first letters.
enum LongOnly : int { kText = 256, kCount, kJson, kContext, kBooksList, kHelp, kVersion };
constexpr ::option kOptions[] = {
    {"verses", required_argument, nullptr, 'n'},
    {"books", required_argument, nullptr, 'b'},
    {"data", required_argument, nullptr, 'd'},
    {"text", no_argument, nullptr, kText},
    {"count", no_argument, nullptr, kCount},
    {"json", no_argument, nullptr, kJson},
    {"context", no_argument, nullptr, kContext},
    {"books-list", no_argument, nullptr, kBooksList},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// The request of the arguments, or nothing with a message in error. Options are taken as
// getopt_long takes them (-n3, -n 3, --verses=3, --verses 3, anywhere before "--").
std::optional<Request> ParseArguments(const std::vector<std::string>& arguments,
                                      std::string& error) {
  std::vector<std::string> words{"veradyne-find"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  Request request;
  bool formGiven = false;
  bool context = false;
  ::optind = 0;  // a fresh scan of this argument vector
  ::opterr = 0;  // the messages are ours
  for (int option;
       (option = ::getopt_long(argc, argv.data(), ":n:b:d:", kOptions, nullptr)) != -1;) {
    const std::string value = ::optarg != nullptr ? ::optarg : "";
    switch (option) {
      case 'n': {
        std::int32_t verses = 0;
        if (!base::ConvertWholeNumber(value, verses) || verses < 1 || verses > 9) {
          error = Usage("the number of verses must be 1 to 9, not '" + value + "'");
          return std::nullopt;
        }
        request.verses = static_cast<std::uint8_t>(verses);
        break;
      }
      case 'b':
        request.someBooks = true;
        if (!SelectCodes(value, request.selection, error)) return std::nullopt;
        break;
      case 'd': {
        std::string path = value;
        if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
        request.dataPath = path;
        break;
      }
      case kText:
      case kCount:
      case kJson: {
        const OutputForm asked = option == kText    ? OutputForm::kText
                                 : option == kCount ? OutputForm::kCount
                                                    : OutputForm::kJson;
        if (formGiven && request.output.form != asked) {
          error = Usage("--text, --count and --json exclude each other");
          return std::nullopt;
        }
        formGiven = true;
        request.output.form = asked;
        break;
      }
      case kContext:
        context = true;
        break;
      case kBooksList:
        request.action = Action::kBooksList;
        return request;
      case kHelp:
        request.action = Action::kHelp;
        return request;
      case kVersion:
        request.action = Action::kVersion;
        return request;
      case ':':
        error = Usage(std::string(argv[::optind - 1]) + " needs a value");
        return std::nullopt;
      default:
        error = Usage("unknown option '" + std::string(argv[::optind - 1]) + "'");
        return std::nullopt;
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
  std::string criterion;
  // getopt_long has moved the words that are not options behind the options, in their order.
  for (int i = ::optind; i < argc; ++i) {
    if (!criterion.empty()) criterion += ' ';
    criterion += argv[static_cast<std::size_t>(i)];
  }
  // Typed in the locale's encoding; the book files, like the searcher's screen, are code page 437.
  std::string cp437;
  std::string problem;
  if (!platform::LocaleToCp437(criterion, platform::LocaleCharset(), cp437, problem)) {
    error = "veradyne-find: in the criterion, " + problem + "\n";
    return std::nullopt;
  }
  request.criterion.Assign(cp437);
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

// Flushes both streams; an output that could not be written is an error, said on error. A
// reader that has gone (`| head -1`) took what it wanted: the end is quiet, as grep's, and the
// code is the search's.
int Finish(int code, OutputStream& output, OutputStream& error) {
  if (!output.Flush() && !output.readerGone()) {
    error.Append("veradyne-find: standard output: " + output.failure() + "\n");
    code = kError;
  }
  error.Flush();
  return code;
}

// The search and its answer; the streams are flushed by the caller.
int Run(const std::vector<std::string>& arguments, OutputStream& output, OutputStream& error) {
  std::string message;
  const std::optional<Request> request = ParseArguments(arguments, message);
  if (!request) {
    error.Append(message);
    return kError;
  }
  switch (request->action) {
    case Action::kBooksList:
      WriteBooksList(output);
      return kFound;
    case Action::kHelp:
      output.Append(kUsage);
      return kFound;
    case Action::kVersion:
      output.Append(std::string("veradyne-find (veradyne) ") + VERADYNE_VERSION + "\n");
      return kFound;
    case Action::kSearch:
      break;
  }
  const std::string dataPath = request->dataPath ? *request->dataPath : ConfiguredDataPath();
  if (dataPath.size() > kLongestDataPath) {
    error.Append("veradyne-find: the data path is longer than 72 characters: " + dataPath + "\n");
    return kError;
  }
  const search::BookTable table = BooksToSearch(*request, dataPath);

  search::FoundList found = memory::kNil;
  search::SearchResult result;
  if (memory::LargestFreeBlock() >= search::kRunMemory) {
    result = search::SearchCriterion(table, request->criterion, request->verses, found);
  }
  if (result.outcome == search::SearchOutcome::kInvalidCriterion) {
    error.Append("veradyne-find: invalid search criterion '" +
                 platform::Cp437ToLocale(request->criterion.view(), platform::LocaleCharset()) +
                 "': make sure that the brackets match and every & and | stands between two "
                 "terms\n");
    return kError;
  }
  if (result.outcome == search::SearchOutcome::kBookNotOpened) {
    // As grep does: an unreadable file is an error, said on standard error, and what was
    // found before it is not printed as if it were the answer.
    search::FreeFoundList(found);
    std::string why = platform::ReadFailure(result.unopenedFile.view());
    if (why.empty()) {
      why = result.unopenedFile.str() + ": cannot be opened (DOS error " +
            std::to_string(result.openError) + ")";
    }
    error.Append("veradyne-find: " + why + "\n");
    return kError;
  }
  WriteFound(found, dataPath, request->verses, request->output, output, error);
  const bool any = found != memory::kNil;
  search::FreeFoundList(found);
  if (result.matchesLeftOut) {
    // The searcher passes over what its memory cannot hold without a word; a script must not
    // take a cut list for the whole answer.
    error.Append(
        "veradyne-find: the memory for found references ran out; the references "
        "printed are not all there are\n");
    return kError;
  }
  return any ? kFound : kNothingFound;
}

}  // namespace

int FindReferences(const std::vector<std::string>& arguments, OutputStream& output,
                   OutputStream& error) {
  return Finish(Run(arguments, output, error), output, error);
}

}  // namespace find
