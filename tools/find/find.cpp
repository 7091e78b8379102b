#include "tools/find/find.h"

#include <getopt.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "base/short_string.h"
#include "base/text.h"
#include "base/whole_number.h"
#include "platform/files.h"
#include "platform/locale_text.h"
#include "platform/places.h"
#include "platform/platform.h"
#include "search/book_table.h"
#include "search/extended_search.h"
#include "search/library.h"
#include "search/search_run.h"
#include "settings/settings_file.h"
#include "tools/find/found_text.h"

namespace find {
namespace {

constexpr const char* kUsage =
    "usage: veradyne-find [-n VERSES] [-b CODES] [-d DATADIR] [--text [--context] | --count |\n"
    "                     --json [--context]] [-x [--case]] CRITERION\n"
    "       veradyne-find --books-list\n"
    "  -n VERSES    the words must lie within VERSES adjacent verses, 1 to 9 (default 1)\n"
    "  -b CODES     books to search, such as GEN,EXO,MAT (default all 66)\n"
    "  -d DATADIR   directory of the book files (default the searcher's data path)\n"
    "  --text       each reference, a tab and the text of its verse\n"
    "  --context    with -n above 1: the match's other verses too, indented\n"
    "  --count      only the number of references\n"
    "  --json       a JSON array, one object per reference: reference, code, book, chapter,\n"
    "               verse, line (in the book file), text; with --context also context\n"
    "  --books-list the 66 book codes with their titles\n"
    "  -x, --extended  the criterion in the extended language: word anywhere, =word whole,\n"
    "               word* its start, *word its end, \"a phrase\" (also across verses), !term\n"
    "               none in the verses; & and |, from the left; ( ) group\n"
    "  --case       with -x: letters compared in their case (LORD is not Lord)\n";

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
  while (!codes.empty()) {
    const std::size_t comma = codes.find(',');
    String255 code(codes.substr(0, comma));
    base::TrimSpaces(code, code);
    base::UpperCopy(code, code);
    codes = comma == std::string_view::npos ? std::string_view() : codes.substr(comma + 1);
    if (code.empty()) continue;
    const int book = search::BookWithCode(code.view());
    if (book != 0) selection.flag[book - 1] = 1;
    if (book == 0) {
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
  std::string wholeCriterion;           // as given, uncut, for the extended language
  bool extended = false;                // -x: the extended language
  bool exactCase = false;               // --case
  Output output;                        // the form of what is printed
  Action action = Action::kSearch;
};

// The long options; the short ones are their first letters.
enum LongOnly : int { kText = 256, kCount, kJson, kContext, kBooksList, kHelp, kVersion, kCase };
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
    {"extended", no_argument, nullptr, 'x'},
    {"case", no_argument, nullptr, kCase},
    {nullptr, 0, nullptr, 0},
};

// The argument vector getopt_long takes, the program's name first.
class ArgumentVector {
 public:
  explicit ArgumentVector(const std::vector<std::string>& arguments) : words_{"veradyne-find"} {
    words_.insert(words_.end(), arguments.begin(), arguments.end());
    argv_.reserve(words_.size() + 1);
    for (std::string& word : words_) argv_.push_back(word.data());
    argv_.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(words_.size()); }
  char** argv() { return argv_.data(); }
  std::string operator[](int i) const { return argv_[static_cast<std::size_t>(i)]; }

 private:
  std::vector<std::string> words_;
  std::vector<char*> argv_;
};

// What the options said so far, beyond the request.
struct Parsing {
  Request request;
  bool formGiven = false;
  bool context = false;
  bool ended = false;  // an option that needs nothing more (--help, ...) was given
};

bool TakeVerses(const std::string& value, Request& request, std::string& error) {
  std::int32_t verses = 0;
  if (!base::ConvertWholeNumber(value, verses) || verses < 1 || verses > 9) {
    error = Usage("the number of verses must be 1 to 9, not '" + value + "'");
    return false;
  }
  request.verses = static_cast<std::uint8_t>(verses);
  return true;
}

bool TakeForm(int option, Parsing& p, std::string& error) {
  const OutputForm asked = option == kText    ? OutputForm::kText
                           : option == kCount ? OutputForm::kCount
                                              : OutputForm::kJson;
  if (p.formGiven && p.request.output.form != asked) {
    error = Usage("--text, --count and --json exclude each other");
    return false;
  }
  p.formGiven = true;
  p.request.output.form = asked;
  return true;
}

// One option of getopt_long's answers; false with a message in error.
bool TakeOption(int option, const std::string& value, const std::string& word, Parsing& p,
                std::string& error) {
  switch (option) {
    case 'n':
      return TakeVerses(value, p.request, error);
    case 'b':
      p.request.someBooks = true;
      return SelectCodes(value, p.request.selection, error);
    case 'd': {
      std::string path = value;
      if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
      p.request.dataPath = path;
      return true;
    }
    case kText:
    case kCount:
    case kJson:
      return TakeForm(option, p, error);
    case kContext:
      p.context = true;
      return true;
    case 'x':
      p.request.extended = true;
      return true;
    case kCase:
      p.request.exactCase = true;
      return true;
    case kBooksList:
    case kHelp:
    case kVersion:
      p.request.action = option == kBooksList ? Action::kBooksList
                         : option == kHelp    ? Action::kHelp
                                              : Action::kVersion;
      p.ended = true;
      return true;
    case ':':
      error = Usage(word + " needs a value");
      return false;
    default:
      error = Usage("unknown option '" + word + "'");
      return false;
  }
}

// --context turns the plain references into text; it has nothing to add to a count.
bool ApplyContext(Parsing& p, std::string& error) {
  if (!p.context) return true;
  Output& output = p.request.output;
  if (output.form == OutputForm::kCount) {
    error = Usage("--context does not go with --count");
    return false;
  }
  if (output.form == OutputForm::kReferences) output.form = OutputForm::kText;
  output.context = true;
  return true;
}

// The words from `first` on, joined by blanks: typed in the locale's encoding, while the book
// files, like the searcher's screen, are code page 437.
bool TakeCriterion(const ArgumentVector& words, int first, Request& request, std::string& error) {
  std::string criterion;
  for (int i = first; i < words.argc(); ++i) {
    if (!criterion.empty()) criterion += ' ';
    criterion += words[i];
  }
  std::string cp437;
  std::string problem;
  if (!platform::LocaleToCp437(criterion, platform::LocaleCharset(), cp437, problem)) {
    error = "veradyne-find: in the criterion, " + problem + "\n";
    return false;
  }
  request.wholeCriterion = cp437;
  request.criterion.Assign(cp437);
  base::TrimSpaces(request.criterion, request.criterion);
  if (request.criterion.empty()) {
    error = Usage("no search criterion");
    return false;
  }
  return true;
}

// The request of the arguments, or nothing with a message in error. Options are taken as
// getopt_long takes them (-n3, -n 3, --verses=3, --verses 3, anywhere before "--").
std::optional<Request> ParseArguments(const std::vector<std::string>& arguments,
                                      std::string& error) {
  ArgumentVector words(arguments);
  Parsing p;
  ::optind = 0;  // a fresh scan of this argument vector
  ::opterr = 0;  // the messages are ours
  for (int option;
       (option = ::getopt_long(words.argc(), words.argv(), ":n:b:d:x", kOptions, nullptr)) != -1;) {
    const std::string value = ::optarg != nullptr ? ::optarg : "";
    if (!TakeOption(option, value, words[::optind - 1], p, error)) return std::nullopt;
    if (p.ended) return p.request;
  }
  // getopt_long has moved the words that are not options behind the options, in their order.
  if (!ApplyContext(p, error) || !TakeCriterion(words, ::optind, p.request, error)) {
    return std::nullopt;
  }
  if (p.request.exactCase && !p.request.extended) {
    error = Usage("--case goes with -x");
    return std::nullopt;
  }
  return p.request;
}

// The books asked for.
search::BookSelection BooksToSearch(const Request& request) {
  if (request.someBooks) return request.selection;
  search::BookSelection all;
  for (auto& flag : all.flag) flag = 1;
  return all;
}

// The first selected book whose file does not open, or 0: a book the search cannot read is an
// error, and what it found before that book is not to be printed as if it were the answer.
int FirstUnreadableBook(const search::Library& library, const search::BookSelection& selection) {
  for (int book = 1; book <= search::kBooks; ++book) {
    if (selection.Selected(book) && !platform::CanOpenToRead(library.FileOf(book).view())) {
      return book;
    }
  }
  return 0;
}

// Why book k's file cannot be read.
std::string UnreadableBook(const search::Library& library, int book, int openError) {
  const std::string_view file = library.FileOf(book).view();
  std::string why = platform::ReadFailure(file);
  if (why.empty()) {
    why = std::string(file) + ": cannot be opened (DOS error " + std::to_string(openError) + ")";
  }
  return "veradyne-find: " + why + "\n";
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
  const auto extended = std::make_unique<search::extended::Criterion>();
  if (request->extended) {
    const search::extended::ParseError parsed =
        search::extended::ParseCriterion(request->wholeCriterion, request->exactCase, *extended);
    if (parsed.failed()) {
      error.Append("veradyne-find: in the extended criterion '" +
                   platform::Cp437ToLocale(request->criterion.view(), platform::LocaleCharset()) +
                   "': " + platform::Cp437ToLocale(parsed.Describe(), platform::LocaleCharset()) +
                   "\n");
      return kError;
    }
  }

  const std::string dataPath = request->dataPath ? *request->dataPath : ConfiguredDataPath();
  if (dataPath.size() > kLongestDataPath) {
    error.Append("veradyne-find: the data path is longer than 72 characters: " + dataPath + "\n");
    return kError;
  }
  const search::Library library(dataPath);
  const search::BookSelection selection = BooksToSearch(*request);
  if (const int book = FirstUnreadableBook(library, selection); book != 0) {
    error.Append(UnreadableBook(library, book, platform::kFileNotFound));
    return kError;
  }

  FoundPrinter printer(library, request->verses, request->output, output, error);
  printer.Begin();
  const search::SearchResult result =
      request->extended
          ? search::SearchExtended(library, selection, *extended, request->verses, printer)
          : search::SearchCriterion(library, selection, request->criterion, request->verses,
                                    printer);
  switch (result.outcome) {
    case search::SearchOutcome::kInvalidCriterion:
      error.Append("veradyne-find: invalid search criterion '" +
                   platform::Cp437ToLocale(request->criterion.view(), platform::LocaleCharset()) +
                   "': make sure that the brackets match and every & and | stands between two "
                   "terms\n");
      return kError;
    case search::SearchOutcome::kNoMemory:
      error.Append("veradyne-find: out of memory\n");
      return kError;
    case search::SearchOutcome::kBookNotOpened:
      error.Append(UnreadableBook(library, result.unopenedBook, result.openError));
      return kError;
    case search::SearchOutcome::kStopped:  // the output failed; Finish says so
    case search::SearchOutcome::kSearched:
      break;
  }
  printer.End();
  if (result.matchesLeftOut) {
    // A book passed over for want of memory: a script must not take a cut list for the whole
    // answer.
    error.Append(
        "veradyne-find: the memory for the search ran out; the references printed are not all "
        "there are\n");
    return kError;
  }
  return printer.Found() ? kFound : kNothingFound;
}

}  // namespace

int FindReferences(const std::vector<std::string>& arguments, OutputStream& output,
                   OutputStream& error) {
  return Finish(Run(arguments, output, error), output, error);
}

}  // namespace find
