#include "tools/find/find.h"

#include <getopt.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/letter_fold.h"
#include "base/short_string.h"
#include "base/text.h"
#include "base/whole_number.h"
#include "platform/ascii.h"
#include "platform/calendar.h"
#include "platform/files.h"
#include "platform/locale_text.h"
#include "platform/places.h"
#include "platform/platform.h"
#include "platform/processors.h"
#include "platform/standard_streams.h"
#include "platform/text_lines.h"
#include "search/accents.h"
#include "search/book_pool.h"
#include "search/book_reader.h"
#include "search/evaluator.h"
#include "search/extended_search.h"
#include "search/indexed_books.h"
#include "search/search_run.h"
#include "search/text_words.h"
#include "search/tokenizer.h"
#include "search/within_sink.h"
#include "search/word_index.h"
#include "settings/reading_plan.h"
#include "settings/settings_file.h"
#include "text/book_table.h"
#include "text/commentaries.h"
#include "text/library.h"
#include "text/numbering.h"
#include "text/reference.h"
#include "text/translations.h"
#include "text/verse_lookup.h"
#include "tools/find/commentary_output.h"
#include "tools/find/definitions.h"
#include "tools/find/field_values.h"
#include "tools/find/found_text.h"
#include "tools/find/opened_books.h"
#include "tools/find/reader_files.h"
#include "tools/find/renderings.h"
#include "tools/find/topic_lists.h"
#include "tools/find/within.h"

namespace find {
namespace {

constexpr const char* kUsage =
    "usage: veradyne-find [OPTION]... CRITERION [WORD]...\n"
    "       veradyne-find [-d DATADIR]... [-t NAME]... [--text | --references | --count |\n"
    "                     --json | --format TEMPLATE] [--stats]\n"
    "                     --ref REFERENCE... | --refs FILE\n"
    "       veradyne-find --books-list | --groups-list | --translations-list\n"
    "       veradyne-find [-d DATADIR | -t NAME] --define NUMBER...\n"
    "       veradyne-find --history | --plan BOOKS --days N [--start DATE]\n"
    "       veradyne-find [--date DATE] [--text | --json | --format TEMPLATE]\n"
    "                     --today | --verse-of-the-day\n"
    "       veradyne-find --notes [-x [--case]] [CRITERION]\n"
    "       veradyne-find [-d DATADIR]... [-t NAME]... [FORM] --topic NAME\n"
    "       veradyne-find [-d DATADIR | -t NAME] --topics | --topics-of REFERENCE\n"
    "       veradyne-find --comments | --comment NAME --ref REFERENCE\n"
    "       veradyne-find [-d DATADIR]... [-t NAME]... --xrefs REFERENCE\n"
    "  -n, --verses=VERSES     the words must lie within VERSES adjacent verses, 1 to 9\n"
    "                          (default 1)\n"
    "  -j, --jobs=THREADS      books read on THREADS threads at once, 1 to 66 (default one\n"
    "                          for each 4 MiB of books, at most one a processor); the\n"
    "                          answer is the same\n"
    "  -b, --books=BOOKS       books to search: codes, names, ranges and groups, such as\n"
    "                          GEN,EXO,MAT or Psalms,MAT-JOH,Paul or NT (default all 66)\n"
    "  -d, --data=DATADIR      directory of the book files (default the searcher's data path)\n"
    "  -t, --translation=NAME  a translation of the searcher's list by its short name, or all\n"
    "                          of them; with more than one translation (-d and -t, each\n"
    "                          repeatable), every line begins with the translation's name and\n"
    "                          a tab, --count gives one NAME<TAB>COUNT line each, --json\n"
    "                          objects a translation\n"
    "      --text              each reference, a tab and the text of its verse\n"
    "      --footnotes         with --text: each verse's notes from its module under it, a line\n"
    "                          each (two blanks, note or xref, a tab, the note), from\n"
    "                          DATADIR/SIDE.DAT\n"
    "      --plain             with --text: the words of each verse alone, no reference\n"
    "      --context           with -n above 1: the match's other verses too, indented\n"
    "      --count             only the number of references\n"
    "      --json              a JSON array, one object per reference: reference, code, book,\n"
    "                          chapter, verse, line (in the book file), text; with --context\n"
    "                          also context; from DATADIR/SIDE.DAT red, added and divine\n"
    "                          ([start, length] of the words of Christ, the translators' words\n"
    "                          and the divine name in text), notes and headings\n"
    "      --ref=REFERENCE     the verses of a reference instead of a search, as --text unless\n"
    "                          a form is given: 'John 3:16', 'Ps 23', 'GEN 1:31-2:3', 'Jude 3',\n"
    "                          'JOH 3:16; ROM 5:8', 'Mal 4:6-Matt 1:1', any dash or 'through',\n"
    "                          'Luke 3: 5-7', '1. Cor 13:4', 'IISam 7:12', 'St. John 3:16',\n"
    "                          'John 3 vv. 16-18', '1-3 John', '23rd Psalm', 'John 3:16 NIV',\n"
    "                          'Juan 3:16', OSIS 'John.3.16' and 'Jude.1' (the chapter); a name's\n"
    "                          beginning names one book ('1 Chron'), else it is refused with\n"
    "                          those it could be ('Jo'); a range past the end of its chapter or\n"
    "                          book prints as far as it goes, says so, and exits 1\n"
    "      --refs=FILE         the same for the references of a file, one a line (- for\n"
    "                          standard input), such as a saved list or what --ref prints (a\n"
    "                          line's text from a tab on is passed over); a line naming no\n"
    "                          verse is said on standard error, the others printed, exit 1\n"
    "      --within=FILE       search only the verses of a file of references, as --refs\n"
    "                          reads them (- for standard input): the matches whose verse\n"
    "                          is listed\n"
    "      --references        only the references, one a line (the form of a search)\n"
    "      --topic=NAME        the verses of a topic of Nave's Topical Bible (FAITH, aaron),\n"
    "                          in its order, printed as --ref prints them; an unknown name\n"
    "                          gives status 1 and the nearest names\n"
    "      --within-topic=NAME search only the verses of a topic, as --within searches those\n"
    "                          of a file ('--within-topic faith grace')\n"
    "      --topics            the names of the topics, a line each\n"
    "      --topics-of=REFERENCE  the topics citing the verses of a reference, a line each\n"
    "                          (the topics are TOPICS.DAT in DATADIR or the folder above it,\n"
    "                          written by veradyne-import --topics or --all)\n"
    "      --stats             instead of the references, CODE, a tab and the count of each\n"
    "                          book with any; with --json an object per book\n"
    "      --books-list        the 66 book codes with their titles\n"
    "      --groups-list       the groups of books -b takes, with their first and last books\n"
    "      --translations-list the translations -t takes: name, title and data path\n"
    "      --strongs           with --text, --json or --format: the Strong's numbers of a\n"
    "                          tagged text\n"
    "      --format=TEMPLATE   each verse by TEMPLATE, a line end after it: %r reference,\n"
    "                          %b book code, %c chapter, %v verse, %t text, %T translation,\n"
    "                          %% a %, \\t a tab, \\n a line end ('%t (%r %T)')\n"
    "      --define=NUMBER     the lexicon's entry of Strong's number N (G25, G0025, H430);\n"
    "                          more numbers after it, or in it between blanks or commas\n"
    "  -x, --extended          the criterion in the extended language: word anywhere, =word\n"
    "                          whole, word* its start, *word its end, \"a phrase\" (also across\n"
    "                          verses), /regular expression/, a NEAR/n b (within n words,\n"
    "                          either order), a BEFORE/n b (in order), ~word its forms (see\n"
    "                          --forms), !term none in the verses; & and |, from the left;\n"
    "                          ( ) group; FIELD:term the\n"
    "                          term in a field of the verses: red: the words of Christ,\n"
    "                          added: the translators' words, divine: the divine name,\n"
    "                          note: and title: the notes and headings of DATADIR/SIDE.DAT,\n"
    "                          mynote: the reader's notes, topic: the names of the topics\n"
    "                          citing a verse (--topics)\n"
    "      --case              with -x: letters compared in their case (LORD is not Lord)\n"
    "      --accents           letters compared with their accents (corazon is not corazón,\n"
    "                          caesar not cæsar); without it a word typed without accents\n"
    "                          finds its accented forms too\n"
    "      --renderings=NUMBER the words a Strong's number (G4100) tags in a tagged\n"
    "                          translation, each with a tab and its count, the most first\n"
    "      --forms=WORD        the forms of WORD the translation holds, a line each: what\n"
    "                          ~WORD of -x finds as whole words (take: take, taken, taketh,\n"
    "                          ...; its endings, WordNet's irregular verbs, older forms)\n"
    "      --no-index          read every line of the books, not what DATADIR/WORDS.IDX\n"
    "                          (written by veradyne-import) says holds the words\n"
    "      --verbose           say on standard error what the index did\n"
    "      --history           the searcher's last searches (veradyne.history), the oldest\n"
    "                          first: language, verses, references found, books, data\n"
    "                          path and criterion, a tab between\n"
    "      --plan=BOOKS        write a reading plan of the books' chapters (-b's list, in\n"
    "                          its order) to veradyne.plan and print it, a day a line\n"
    "      --days=N            with --plan: over N days, no day a chapter more than another\n"
    "      --start=DATE        with --plan: from DATE (2027-01-04; default today)\n"
    "      --today             the plan's chapters for today; with --text, --json or\n"
    "                          --format their verses\n"
    "      --verse-of-the-day  the day's saying of Proverbs 10:1 to 22:16, the same for the\n"
    "                          same date (as --text unless a form is given)\n"
    "      --date=DATE         with --today and --verse-of-the-day: DATE, not today\n"
    "      --notes [CRITERION] the reader's notes on verses (veradyne.notes), a reference, a\n"
    "                          tab and a note a line; with a criterion (-x: extended) only\n"
    "                          the notes it holds in\n"
    "      --comments          the imported commentaries (veradyne-import --comments): name\n"
    "                          and title\n"
    "      --comment=NAME      with --ref: the commentary's entry on the verse, plain text\n"
    "                          wrapped to the terminal\n"
    "      --xrefs=REFERENCE   the verses the verse cites (cited) and those citing it\n"
    "                          (citing), a tab and where each comes from: the listed\n"
    "                          translations (or those of -d and -t) and the commentaries\n"
    "  -h, --help              this text\n"
    "      --version           the version\n"
    "Several words after the options are all of them ('jesus wept' as two words is\n"
    "'jesus & wept'); one with operators is taken as written. A criterion that reads as a\n"
    "reference is refused, saying how to look it up with --ref.\n"
    "Exit status: 0 references found, 1 none, 2 trouble (a message on standard error).\n";

// The searcher's configuration file beside this program.
constexpr const char* kConfigName = "veradyne.CFG";

// The searcher's settings file beside this program, which the files of its own go with.
std::string SettingsName() {
  return platform::ProgramDirectory() + kConfigName;
}

// The data path stored in the searcher's settings, found where the searcher finds them, or
// empty (the current directory) when there is no such file of the right size.
std::string ConfiguredDataPath() {
  const auto record =
      settings::ReadSettings(platform::ProgramDirectory() + kConfigName, platform::OpenMode::kRead);
  return record ? record->DataPath.str() : "";
}

// Without the searcher's settings the current directory is searched; when its books are not
// there, where the settings were looked for and how to name the books instead.
std::string NoSettingsHint() {
  const std::string beside = platform::ProgramDirectory() + kConfigName;
  if (settings::ReadSettings(beside, platform::OpenMode::kRead)) return "";
  return "veradyne-find: no settings of the searcher in " + settings::SettingsFileName(beside) +
         " or " + platform::InstalledDataDirectory() + kConfigName +
         " name the data path, so the current directory was searched: name the directory of "
         "the book files with -d DATADIR, or a translation with -t NAME\n";
}

// Whether two words, or a word and a bracket, stand side by side without an operator.
bool LacksAnOperator(const search::TokenList& tokens) {
  const int count = search::CountTokens(tokens);
  for (int i = 1; i < count; ++i) {
    const bool ends = tokens[i].Kind == search::kWord || tokens[i].Code == search::kClose;
    const bool begins = tokens[i + 1].Kind == search::kWord || tokens[i + 1].Code == search::kOpen;
    if (ends && begins) return true;
  }
  return false;
}

// Marks the books named in a list such as "GEN,exo,MAT" or "Psalms,MAT-JOH,NT"; false with a
// message for an item that names no book or group.
bool SelectBooks(std::string_view list, text::BookSelection& selection, std::string& error) {
  std::string problem;
  if (!text::SelectNamedBooks(list, selection, problem)) {
    error = "veradyne-find: " + problem + "\n";
    return false;
  }
  return true;
}

// A message about the arguments, and where the usage is, as GNU tools say it.
std::string Usage(const std::string& message) {
  return "veradyne-find: " + message + "\nTry 'veradyne-find --help' for more information.\n";
}

enum class Action : std::uint8_t {
  kSearch,
  kLookUp,
  kHistory,
  kPlan,
  kToday,
  kVerseOfTheDay,
  kNotes,
  kComments,
  kCrossReferences,
  kBooksList,
  kGroupsList,
  kTranslationsList,
  kDefine,
  kTopicsList,
  kTopicsOf,
  kHelp,
  kVersion,
  kForms,
  kRenderings,
};

// A translation asked for: a data directory (-d) or a short name of the list (-t).
struct Source {
  bool listed = false;  // -t: value is a short name, or "all"
  std::string value;    // -d: the directory, ending in a separator
};

// What the command line asks for.
struct Request {
  std::uint8_t verses = 1;
  bool someBooks = false;  // -b given: only the books of selection
  text::BookSelection selection{};
  std::vector<Source> sources;           // -d and -t in the order given; none: the searcher's path
  std::string criterion;                 // as given, in code page 437, uncut; not only blanks
  bool extended = false;                 // -x: the extended language
  bool exactCase = false;                // --case
  bool exactAccents = false;             // --accents
  std::string formsOf;                   // --forms: the word; --renderings: the number
  std::vector<text::VerseSpan> spans;    // --ref and --refs (or --topics-of), in the order given
  std::vector<std::string> unreadLines;  // the messages on --refs lines that name no verse
  std::shared_ptr<const VerseList> within;  // --within: the verses searched
  std::string topic;                        // --topic: its references are looked up
  std::string withinTopic;                  // --within-topic: its verses are searched
  Output output;                            // the form of what is printed
  Action action = Action::kSearch;
  std::vector<std::string> numbers;     // --define
  unsigned threads = 0;                 // -j; 0: one a processor
  bool useIndex = true;                 // --no-index: every book read whole
  bool verbose = false;                 // --verbose: what the index did, on standard error
  std::string planBooks;                // --plan
  int days = 0;                         // --days
  std::optional<platform::Date> start;  // --start; none: today
  std::optional<platform::Date> date;   // --date; none: today
  std::string commentary;               // --comment: with --ref, its entries
};

// The long options; the short ones are their first letters.
enum LongOnly : int {
  kText = 256,
  kCount,
  kJson,
  kContext,
  kBooksList,
  kStrongs,
  kDefine,
  kHelp,
  kVersion,
  kRef,
  kRefs,
  kStats,
  kGroupsList,
  kTranslationsList,
  kCase,
  kNoIndex,
  kVerbose,
  kFormat,
  kHistory,
  kPlan,
  kDays,
  kStart,
  kToday,
  kVerseOfTheDay,
  kDate,
  kNotes,
  kFootnotes,
  kPlain,
  kReferencesOnly,
  kWithin,
  kTopic,
  kTopics,
  kTopicsOfOption,
  kWithinTopic,
  kCommentsList,
  kComment,
  kXrefs,
  kAccents,
  kForms,
  kRenderingsOption,
};
constexpr ::option kOptions[] = {
    {"verses", required_argument, nullptr, 'n'},
    {"jobs", required_argument, nullptr, 'j'},
    {"books", required_argument, nullptr, 'b'},
    {"data", required_argument, nullptr, 'd'},
    {"translation", required_argument, nullptr, 't'},
    {"text", no_argument, nullptr, kText},
    {"references", no_argument, nullptr, kReferencesOnly},
    {"count", no_argument, nullptr, kCount},
    {"json", no_argument, nullptr, kJson},
    {"footnotes", no_argument, nullptr, kFootnotes},
    {"plain", no_argument, nullptr, kPlain},
    {"context", no_argument, nullptr, kContext},
    {"books-list", no_argument, nullptr, kBooksList},
    {"groups-list", no_argument, nullptr, kGroupsList},
    {"translations-list", no_argument, nullptr, kTranslationsList},
    {"ref", required_argument, nullptr, kRef},
    {"refs", required_argument, nullptr, kRefs},
    {"within", required_argument, nullptr, kWithin},
    {"stats", no_argument, nullptr, kStats},
    {"strongs", no_argument, nullptr, kStrongs},
    {"define", required_argument, nullptr, kDefine},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"extended", no_argument, nullptr, 'x'},
    {"case", no_argument, nullptr, kCase},
    {"accents", no_argument, nullptr, kAccents},
    {"forms", required_argument, nullptr, kForms},
    {"renderings", required_argument, nullptr, kRenderingsOption},
    {"no-index", no_argument, nullptr, kNoIndex},
    {"verbose", no_argument, nullptr, kVerbose},
    {"format", required_argument, nullptr, kFormat},
    {"history", no_argument, nullptr, kHistory},
    {"plan", required_argument, nullptr, kPlan},
    {"days", required_argument, nullptr, kDays},
    {"start", required_argument, nullptr, kStart},
    {"today", no_argument, nullptr, kToday},
    {"verse-of-the-day", no_argument, nullptr, kVerseOfTheDay},
    {"date", required_argument, nullptr, kDate},
    {"notes", no_argument, nullptr, kNotes},
    {"topic", required_argument, nullptr, kTopic},
    {"topics", no_argument, nullptr, kTopics},
    {"topics-of", required_argument, nullptr, kTopicsOfOption},
    {"within-topic", required_argument, nullptr, kWithinTopic},
    {"comments", no_argument, nullptr, kCommentsList},
    {"comment", required_argument, nullptr, kComment},
    {"xrefs", required_argument, nullptr, kXrefs},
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
  const OutputForm asked = option == kText             ? OutputForm::kText
                           : option == kCount          ? OutputForm::kCount
                           : option == kJson           ? OutputForm::kJson
                           : option == kReferencesOnly ? OutputForm::kReferences
                                                       : OutputForm::kFormat;
  if (p.formGiven && p.request.output.form != asked) {
    error = Usage("--text, --references, --count, --json and --format exclude each other");
    return false;
  }
  p.formGiven = true;
  p.request.output.form = asked;
  return true;
}

// The references of one --ref, or of one line of a --refs file (where names the file and the
// line), added to the request's spans.
bool TakeReferences(std::string_view text, const std::string& where, Request& request,
                    std::string& error) {
  std::string problem;
  if (!text::ParseReferences(text, request.spans, problem)) {
    error = "veradyne-find: " + (where.empty() ? "in --ref '" + std::string(text) + "'" : where) +
            ": " + problem + "\n";
    return false;
  }
  return true;
}

// The references of a file, one a line, with CR LF or LF line ends; "-" is standard input. A
// line's text from a tab on is passed over, so what --text prints reads back, over several
// translations too. Empty lines are passed over, and the message on a line that is no
// reference is kept.
bool TakeReferenceFile(const std::string& name, Request& request, std::string& error) {
  std::string bytes;
  std::string why;
  if (name == "-") {
    why = platform::ReadStandardInput(bytes);
  } else {
    platform::File file;
    if (platform::OpenFile(file, name, platform::OpenMode::kRead) != platform::kOk) {
      why = platform::ReadFailure(name);
      if (why.empty()) why = name + ": cannot be opened";
      error = "veradyne-find: " + why + "\n";
      return false;
    }
    // Read whole, as standard input is: a line may be of any length.
    char piece[1 << 16];
    for (std::size_t got = 1; got > 0;) {
      if (const int read = platform::ReadBytes(file, piece, sizeof piece, got);
          read != platform::kOk) {
        why = "cannot be read: " + platform::SystemError(file, read).message();
        break;
      }
      bytes.append(piece, got);
    }
    platform::CloseFile(file);
  }
  const std::string shown = name == "-" ? "standard input" : name;
  if (!why.empty()) {
    error = "veradyne-find: " + shown + ": " + why + "\n";
    return false;
  }
  std::string_view rest = bytes;
  for (int number = 1; !rest.empty(); ++number) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    // The reference of a line of --text is its first field, or its second behind the name of a
    // translation. A line that names no verse is told, and the others' verses are printed.
    const std::size_t tab = line.find('\t');
    const std::string where = shown + ":" + std::to_string(number);
    std::string unread;
    if (!TakeReferences(line.substr(0, tab), where, request, unread)) {
      const std::string_view second =
          tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
      std::string again;
      if (second.find('\t') == std::string_view::npos ||
          !TakeReferences(second.substr(0, second.find('\t')), where, request, again)) {
        request.unreadLines.push_back(unread);
      }
    }
  }
  return true;
}

// The Strong's numbers of one word of --define, between blanks or commas ("G26,H430"); a word
// of none is kept whole, to be refused as no number.
void AddNumbers(std::string_view word, std::vector<std::string>& numbers) {
  const std::size_t before = numbers.size();
  for (std::size_t at = word.find_first_not_of(" \t,"); at != std::string_view::npos;) {
    const std::size_t end = std::min(word.find_first_of(" \t,", at), word.size());
    numbers.emplace_back(word.substr(at, end - at));
    at = word.find_first_not_of(" \t,", end);
  }
  if (numbers.size() == before) numbers.emplace_back(word);
}

// One option of getopt_long's answers; false with a message in error.
bool TakeOption(int option, const std::string& value, const std::string& word, Parsing& p,
                std::string& error) {
  switch (option) {
    case 'n':
      return TakeVerses(value, p.request, error);
    case 'j': {
      std::int32_t threads = 0;
      if (!base::ConvertWholeNumber(value, threads) || threads < 1 || threads > text::kBooks) {
        error = Usage("the number of threads must be 1 to 66, not '" + value + "'");
        return false;
      }
      p.request.threads = static_cast<unsigned>(threads);
      return true;
    }
    case 'b':
      p.request.someBooks = true;
      return SelectBooks(value, p.request.selection, error);
    case kRef:
    case kRefs:
      p.request.action = Action::kLookUp;
      return option == kRef ? TakeReferences(value, "", p.request, error)
                            : TakeReferenceFile(value, p.request, error);
    case kWithin: {
      Request listed;
      if (!TakeReferenceFile(value, listed, error)) return false;
      // Searched inside a list it only partly read, a search would answer for other verses.
      if (!listed.unreadLines.empty()) {
        error = listed.unreadLines.front();
        return false;
      }
      p.request.within = std::make_shared<const VerseList>(listed.spans);
      return true;
    }
    case kTopic:
      p.request.action = Action::kLookUp;
      p.request.topic = value;
      return true;
    case kWithinTopic:
      p.request.withinTopic = value;
      return true;
    case kTopics:
      p.request.action = Action::kTopicsList;
      return true;
    case kTopicsOfOption: {
      p.request.action = Action::kTopicsOf;
      std::string problem;
      if (!text::ParseReferences(value, p.request.spans, problem)) {
        error = "veradyne-find: in --topics-of '" + value + "': " + problem + "\n";
        return false;
      }
      return true;
    }
    case kStats:
      p.request.output.stats = true;
      return true;
    case kCommentsList:
      p.request.action = Action::kComments;
      return true;
    case kComment:
      p.request.commentary = value;
      return true;
    case kXrefs:
      p.request.action = Action::kCrossReferences;
      return TakeReferences(value, "", p.request, error);
    case 'd': {
      std::string path = value;
      if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
      p.request.sources.push_back(Source{false, path});
      return true;
    }
    case 't':
      p.request.sources.push_back(Source{true, value});
      return true;
    case kText:
    case kReferencesOnly:
    case kCount:
    case kJson:
      return TakeForm(option, p, error);
    case kFormat: {
      std::string problem;
      std::optional<VerseFormat> format = VerseFormat::Parse(value, problem);
      if (!format) {
        error = Usage("in --format '" + value + "': " + problem);
        return false;
      }
      p.request.output.format = std::make_shared<VerseFormat>(std::move(*format));
      return TakeForm(option, p, error);
    }
    case kContext:
      p.context = true;
      return true;
    case 'x':
      p.request.extended = true;
      return true;
    case kCase:
      p.request.exactCase = true;
      return true;
    case kAccents:
      p.request.exactAccents = true;
      return true;
    case kNoIndex:
      p.request.useIndex = false;
      return true;
    case kVerbose:
      p.request.verbose = true;
      return true;
    case kStrongs:
      p.request.output.strongs = true;
      return true;
    case kNotes:
      p.request.action = Action::kNotes;
      return true;
    case kFootnotes:
      p.request.output.footnotes = true;
      return true;
    case kPlain:
      p.request.output.plain = true;
      return true;
    case kHistory:
    case kToday:
    case kVerseOfTheDay:
      p.request.action = option == kHistory ? Action::kHistory
                         : option == kToday ? Action::kToday
                                            : Action::kVerseOfTheDay;
      return true;
    case kPlan:
      p.request.action = Action::kPlan;
      p.request.planBooks = value;
      return true;
    case kDays: {
      std::int32_t days = 0;
      if (!base::ConvertWholeNumber(value, days) || days < 1) {
        error = Usage("the number of days must be a whole number from 1, not '" + value + "'");
        return false;
      }
      p.request.days = days;
      return true;
    }
    case kStart:
    case kDate: {
      const std::optional<platform::Date> date = platform::ParseDate(value);
      if (!date) {
        error = Usage("'" + value + "' is no date of the form 2027-01-04");
        return false;
      }
      (option == kStart ? p.request.start : p.request.date) = date;
      return true;
    }
    case kForms:
    case kRenderingsOption:
      p.request.action = option == kForms ? Action::kForms : Action::kRenderings;
      p.request.formsOf = value;
      return true;
    case kDefine:
      p.request.action = Action::kDefine;
      AddNumbers(value, p.request.numbers);
      return true;
    case kBooksList:
    case kGroupsList:
    case kTranslationsList:
    case kHelp:
    case 'h':
    case kVersion:
      p.request.action = option == kBooksList          ? Action::kBooksList
                         : option == kGroupsList       ? Action::kGroupsList
                         : option == kTranslationsList ? Action::kTranslationsList
                         : option == kVersion          ? Action::kVersion
                                                       : Action::kHelp;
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

// --stats counts, in lines or in JSON; it shows no text.
bool ApplyStats(const Parsing& p, std::string& error) {
  const Output& output = p.request.output;
  if (output.stats && (p.context || output.form == OutputForm::kText ||
                       output.form == OutputForm::kCount || output.form == OutputForm::kFormat)) {
    error = Usage("--stats goes with --json only, not with --text, --count, --format or --context");
    return false;
  }
  return true;
}

// --footnotes and --plain shape the text of --text (and the reader's verses, printed as it).
bool ApplyTextShape(const Parsing& p, std::string& error) {
  const Output& output = p.request.output;
  const bool text =
      output.form == OutputForm::kText || (output.form == OutputForm::kReferences && p.context);
  if ((output.footnotes || output.plain) && !text &&
      !(p.request.action == Action::kToday || p.request.action == Action::kVerseOfTheDay)) {
    error = Usage("--footnotes and --plain go with --text");
    return false;
  }
  return true;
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

// The reader's actions take no criterion; --days and --start go with --plan, --date with
// --today and --verse-of-the-day, which print verses as --text unless a form was given.
bool ApplyReaderActions(Parsing& p, const ArgumentVector& words, std::string& error) {
  Request& request = p.request;
  const bool planned = request.action == Action::kPlan;
  const bool dated = request.action == Action::kToday || request.action == Action::kVerseOfTheDay;
  if (!planned && (request.days != 0 || request.start)) {
    error = Usage("--days and --start go with --plan");
    return false;
  }
  if (!dated && request.date) {
    error = Usage("--date goes with --today and --verse-of-the-day");
    return false;
  }
  if (planned && request.days == 0) {
    error = Usage("--plan needs --days");
    return false;
  }
  const bool reader = planned || dated || request.action == Action::kHistory;
  if (reader && ::optind < words.argc()) {
    error = Usage(
        "a search criterion does not go with --history, --plan, --today or "
        "--verse-of-the-day: '" +
        words[::optind] + "'");
    return false;
  }
  if (request.action == Action::kVerseOfTheDay && request.output.form == OutputForm::kReferences) {
    request.output.form = OutputForm::kText;
  }
  return true;
}

// The criterion without the blanks around it.
std::string_view Trimmed(std::string_view criterion) {
  const std::size_t first = criterion.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return criterion.substr(first, criterion.find_last_not_of(' ') + 1 - first);
}

// Whether a word is the extended language's NEAR/n or BEFORE/n, in any case.
bool IsDistanceOperator(std::string_view word) {
  const std::size_t slash = word.find('/');
  if (slash == std::string_view::npos) return false;
  std::string name;
  for (const char c : word.substr(0, slash)) name += base::UpperChar(c);
  return name == "NEAR" || name == "BEFORE";
}

// Whether two words of the command line are joined by what they hold: the first ends with an
// operator or an opening bracket, or the second begins with an operator or a closing one; in
// the extended language also NEAR/n or BEFORE/n.
bool JoinedByAnOperator(std::string_view before, std::string_view after, bool extended) {
  before = Trimmed(before);
  after = Trimmed(after);
  if (before.empty() || after.empty()) return true;
  const std::string_view lastWord = before.substr(before.find_last_of(' ') + 1);
  const std::string_view firstWord = after.substr(0, after.find(' '));
  return std::string_view("&|(!").find(before.back()) != std::string_view::npos ||
         std::string_view("&|)").find(after.front()) != std::string_view::npos ||
         (extended && (IsDistanceOperator(lastWord) || IsDistanceOperator(firstWord)));
}

// The words from `first` on as one criterion: each word as written, several words all of them
// ("jesus wept" is "jesus & wept") unless operators stand between them ("love" "|" "charity").
std::string JoinedCriterion(const ArgumentVector& words, int first, bool extended) {
  std::string criterion;
  for (int i = first; i < words.argc(); ++i) {
    if (i > first) criterion += JoinedByAnOperator(criterion, words[i], extended) ? " " : " & ";
    criterion += words[i];
  }
  return criterion;
}

// The criterion of the words from `first` on (JoinedCriterion): typed in the locale's encoding,
// while the book files, like the searcher's screen, are code page 437.
bool TakeCriterion(const ArgumentVector& words, int first, Request& request, std::string& error) {
  const std::string criterion = JoinedCriterion(words, first, request.extended);
  std::string cp437;
  std::string problem;
  if (!platform::LocaleToCp437(criterion, platform::LocaleCharset(), cp437, problem)) {
    error = "veradyne-find: in the criterion, " + problem + "\n";
    return false;
  }
  request.criterion = cp437;
  if (Trimmed(request.criterion).empty()) {
    error = Usage("no search criterion");
    return false;
  }
  return true;
}

// The words from `first` on joined by blanks when they read as a reference with numbers ("john
// 3:16"), which no verse's text holds, and hold no phrase; empty otherwise.
std::string ReadsAsAReference(const ArgumentVector& words, int first) {
  std::string text;
  for (int i = first; i < words.argc(); ++i) text += (i > first ? " " : "") + words[i];
  std::vector<text::VerseSpan> spans;
  std::string problem;
  // A phrase in quotes is the extended language's, whatever its words.
  if (text.find_first_of("0123456789") == std::string::npos ||
      text.find('"') != std::string::npos || !text::ParseReferences(text, spans, problem)) {
    return {};
  }
  return text;
}

// The request of the arguments, or nothing with a message in error. Options are taken as
// getopt_long takes them (-n3, -n 3, --verses=3, --verses 3, anywhere before "--").
std::optional<Request> ParseArguments(const std::vector<std::string>& arguments,
                                      std::string& error) {
  ArgumentVector words(arguments);
  Parsing p;
  ::optind = 0;  // a fresh scan of this argument vector
  ::opterr = 0;  // the messages are ours
  for (int option; (option = ::getopt_long(words.argc(), words.argv(), ":n:b:d:t:xj:h", kOptions,
                                           nullptr)) != -1;) {
    const std::string value = ::optarg != nullptr ? ::optarg : "";
    if (!TakeOption(option, value, words[::optind - 1], p, error)) return std::nullopt;
    if (p.ended) return p.request;
  }
  // A reference looked up is read: its verses' text unless another form is asked.
  if (p.request.action == Action::kLookUp && !p.formGiven && !p.request.output.stats) {
    p.request.output.form = OutputForm::kText;
  }
  if (!ApplyStats(p, error) || !ApplyTextShape(p, error) || !ApplyContext(p, error)) {
    return std::nullopt;
  }
  if (!ApplyReaderActions(p, words, error)) return std::nullopt;
  if (p.request.within && p.request.action != Action::kSearch) {
    error = Usage("--within goes with a search");
    return std::nullopt;
  }
  if (!p.request.withinTopic.empty() && (p.request.within || p.request.action != Action::kSearch)) {
    error = Usage("--within-topic goes with a search, and not with --within");
    return std::nullopt;
  }
  // getopt_long has moved the words that are not options behind the options, in their order.
  if (p.request.action == Action::kNotes) {
    if (::optind < words.argc() && !TakeCriterion(words, ::optind, p.request, error)) {
      return std::nullopt;
    }
    return p.request;
  }
  if (!p.request.commentary.empty() &&
      (p.request.action != Action::kLookUp || p.request.spans.empty())) {
    error = Usage("--comment goes with --ref");
    return std::nullopt;
  }
  if (p.request.action == Action::kTopicsList || p.request.action == Action::kTopicsOf) {
    if (::optind < words.argc()) {
      error = Usage("--topics and --topics-of take no criterion: '" + words[::optind] + "'");
      return std::nullopt;
    }
    return p.request;
  }
  if (p.request.action != Action::kSearch && p.request.action != Action::kLookUp &&
      p.request.action != Action::kDefine) {
    return p.request;
  }
  // The words after --define's own number are more numbers.
  if (p.request.action == Action::kDefine) {
    for (int i = ::optind; i < words.argc(); ++i) AddNumbers(words[i], p.request.numbers);
    return p.request;
  }
  if (p.request.action == Action::kLookUp) {
    if (!p.request.topic.empty() && !p.request.spans.empty()) {
      error = Usage("--topic does not go with --ref or --refs");
      return std::nullopt;
    }
    if (::optind < words.argc()) {
      error =
          Usage("a search criterion does not go with --ref or --refs: '" + words[::optind] + "'");
      return std::nullopt;
    }
    return p.request;
  }
  if (const std::string asReference = ReadsAsAReference(words, ::optind); !asReference.empty()) {
    error = "veradyne-find: '" + asReference +
            "' reads as a reference; to look up a verse: --ref '" + asReference + "'\n";
    return std::nullopt;
  }
  if (!TakeCriterion(words, ::optind, p.request, error)) return std::nullopt;
  if (p.request.exactCase && !p.request.extended) {
    error = Usage("--case goes with -x");
    return std::nullopt;
  }
  return p.request;
}

// The books asked for.
text::BookSelection BooksToSearch(const Request& request) {
  if (request.someBooks) return request.selection;
  text::BookSelection all;
  for (auto& flag : all.flag) flag = 1;
  return all;
}

// Why book k's file cannot be read.
std::string UnreadableBook(const text::Library& library, int book, int openError) {
  const std::string_view file = library.FileOf(book);
  std::string why = platform::ReadFailure(file);
  if (why.empty()) {
    why = std::string(file) + ": cannot be opened (DOS error " + std::to_string(openError) + ")";
  }
  return "veradyne-find: " + why + "\n";
}

// What the index did, for --verbose.
std::string IndexUseText(const text::Library& library, const search::IndexUse& use) {
  const auto books = [](int n) { return std::to_string(n) + (n == 1 ? " book" : " books"); };
  std::string text = "veradyne-find: " + books(use.narrowed) +
                     " read only around the lines holding the words, " + books(use.readWhole) +
                     " read whole (small, or the words in too many of their lines)\n";
  for (int book = 1; book <= text::kBooks; ++book) {
    const std::string& file = library.FileOf(book);
    if (use.changed[book - 1]) {
      text += "veradyne-find: " + file + ": not in the index as it is now; read whole\n";
    }
    if (use.damaged[book - 1]) {
      text += "veradyne-find: " + file + ": its part of the index is damaged; read whole\n";
    }
  }
  return text;
}

// A translation to search: the name its lines carry and its data path.
struct Translation {
  std::string name;
  std::string dataPath;
};

// The searcher's list of translations, where the searcher keeps it, read once a run, and the
// lines of it passed over.
struct Listed {
  text::TranslationList list;
  std::vector<std::string> faults;
};
Listed ReadListed() {
  Listed listed;
  listed.list = text::ReadTranslations(
      text::TranslationsBesideName(platform::ProgramDirectory() + kConfigName), &listed.faults);
  return listed;
}

// --translations-list: the list -t reads, a translation a line: its short name, title and data
// path between tabs. The lines passed over are told on `error`.
int WriteTranslationsList(OutputStream& output, OutputStream& error) {
  const Listed listed = ReadListed();
  for (const text::Translation& entry : listed.list) {
    output.Append(entry.name + "\t" + entry.title + "\t" + entry.dataPath + "\n");
  }
  for (const std::string& fault : listed.faults) error.Append("veradyne-find: " + fault + "\n");
  return kFound;
}

// The name of a directory given with -d: that of its entry in the list, else its own folder's.
std::string NameOfDirectory(const text::TranslationList& list, const std::string& path) {
  if (const text::Translation* entry = text::TranslationAtPath(list, path)) {
    return entry->name;
  }
  std::string name = path;
  while (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.pop_back();
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The translations the request names, in its order; the searcher's data path when it names
// none. False with a message for a name the list does not have; the lines of the list passed
// over are told on `error` in any case.
bool TranslationsToSearch(const Request& request, const Listed& listed,
                          std::vector<Translation>& translations, OutputStream& error) {
  if (request.sources.empty()) {
    translations.push_back(Translation{"", ConfiguredDataPath()});
    return true;
  }
  const text::TranslationList& list = listed.list;
  for (const std::string& fault : listed.faults) error.Append("veradyne-find: " + fault + "\n");
  for (const Source& source : request.sources) {
    if (!source.listed) {
      translations.push_back(Translation{NameOfDirectory(list, source.value), source.value});
      continue;
    }
    if (source.value == "all") {
      if (list.empty()) {
        error.Append(
            "veradyne-find: no translation is listed; veradyne-import --all DIR lists them\n");
        return false;
      }
      for (const text::Translation& entry : list) {
        translations.push_back(Translation{entry.name, entry.dataPath});
      }
      continue;
    }
    const text::Translation* entry = text::FindTranslation(list, source.value);
    if (entry == nullptr) {
      std::string names;
      for (const text::Translation& other : list) names += (names.empty() ? "" : ", ") + other.name;
      error.Append("veradyne-find: no translation named '" + source.value + "' is listed" +
                   (names.empty() ? std::string() : " (" + names + ")") + "\n");
      return false;
    }
    translations.push_back(Translation{entry->name, entry->dataPath});
  }
  return true;
}

// The first selected book whose file does not open, and the DOS error code of its opening; book
// 0 when every one opens. Each is closed again at once.
struct UnopenedBook {
  int book = 0;
  int error = platform::kOk;
};
UnopenedBook FirstUnopenedBook(const text::Library& library, const text::BookSelection& selection) {
  for (int book = 1; book <= text::kBooks; ++book) {
    if (!selection.Selected(book)) continue;
    platform::File file;
    const int opened = platform::OpenFile(file, library.FileOf(book), platform::OpenMode::kRead);
    if (opened != platform::kOk) return {book, opened};
    platform::CloseFile(file);
  }
  return {};
}

// One thread's search of a translation: its own reading of the files, index reading, reader and
// printer.
class FindWorker final : public search::PoolWorker {
 public:
  FindWorker(const text::Library& library, OpenedBooks& books, const search::WordIndex* index,
             search::IndexTally& tally, const std::string& label, const Output& output,
             std::uint8_t verses, const search::PrepareReading& prepare, const VerseList* within)
      : library_(library),
        label_(label),
        files_(books),
        reader_(search::NewBookReader()),
        window_(std::make_unique<search::VerseWindow>()),
        printer_(output, verses),
        prepare_(prepare),
        within_(printer_, [within](int book, std::string_view reference) {
          return within == nullptr || within->Holds(book, reference);
        }) {
    if (index != nullptr) indexed_.emplace(files_, *index, tally);
  }
  search::BookRead Read(int book, search::BookOutput& output, search::OutputTurn& turn) override {
    printer_.Start(library_, label_, output, &turn);
    search::LineSource& source =
        indexed_.has_value() ? static_cast<search::LineSource&>(*indexed_) : files_;
    return search::SearchBook(book, source, *reader_, prepare_, *window_, within_);
  }

 private:
  const text::Library& library_;
  const std::string& label_;
  OpenedBooks::Source files_;
  std::optional<search::IndexedBooks> indexed_;
  std::unique_ptr<search::BookReader> reader_;
  std::unique_ptr<search::VerseWindow> window_;
  BookPrinter printer_;
  const search::PrepareReading& prepare_;
  search::WithinSink within_;  // the printer, past the verses --within leaves out
};

// Where --define looks for the lexicon: the translations named, else the searcher's data path
// and then each listed translation in the list's order.
LexiconFolders LexiconFoldersOf(const Request& request,
                                const std::vector<Translation>& translations,
                                const text::TranslationList& listed) {
  LexiconFolders folders{{}, !request.sources.empty()};
  for (const Translation& translation : translations) {
    folders.dataPaths.push_back(translation.dataPath);
  }
  if (!folders.named) {
    // A line passed over only leaves its lexicon unasked.
    for (const text::Translation& entry : listed) {
      folders.dataPaths.push_back(entry.dataPath);
    }
  }
  return folders;
}

// Where the topics are looked for: the translations named, else the searcher's data path and
// then each listed translation's, as for the lexicon.
std::vector<std::string> TopicFoldersOf(const Request& request,
                                        const std::vector<Translation>& translations,
                                        const text::TranslationList& listed) {
  return LexiconFoldersOf(request, translations, listed).dataPaths;
}

// The name %T of --format gives a translation's verses: its short name, or for the searcher's
// data path the name of its entry in the list, else its folder's.
void NameForFormat(const Request& request, const Translation& translation,
                   const text::TranslationList& listed) {
  if (!request.output.format) return;
  request.output.format->SetTranslation(
      translation.name.empty() ? NameOfDirectory(listed, translation.dataPath) : translation.name);
}

// What a span that runs past the end of its chapter or book says, with the last verse printed:
// "HEB 13:20-30 runs past the end of the chapter: printed to HEB 13:25".
std::string PastTheEnd(const text::VerseSpan& span, const std::string& last) {
  std::uint32_t chapter = 0;
  std::uint32_t verse = 0;
  const bool bookEnds = text::HasOneChapter(span.book) ||
                        (text::ChapterAndVerse(last, chapter, verse) && chapter < span.lastChapter);
  return text::SpanText(span) + " runs past the end of the " + (bookEnds ? "book" : "chapter") +
         ": printed to " + last;
}

// The verses of the references asked for, in their order: 0 when every reference gave its
// verses, 1 when one or more named verses the book files do not hold or ran past the end of
// their chapter or book (as far as it goes is printed) or a line of a --refs file named none,
// 2 when a book file cannot be read.
// Verses are matched by the chapter and verse of each verse-start line of the translation's
// book file, so a verse a translation leaves out is not printed, and only a reference of which
// none is held is said to be lacking. A translation that numbers verses otherwise than the
// first one is asked for the same verses by its own numbers.
int LookUp(const Request& request, const std::vector<text::Library>& libraries,
           const std::vector<Translation>& translations, const text::TranslationList& listed,
           OutputStream& output, OutputStream& error) {
  FoundWriter writer(request.output, output, error);
  BookPrinter printer(request.output, request.verses);
  for (const std::string& unread : request.unreadLines) error.Append(unread);
  writer.Begin();
  bool lacking = !request.unreadLines.empty();
  const bool labelled = translations.size() > 1;
  // The references are the first translation's; each other one's are in its own numbering.
  const text::Numbering asked = text::NumberingOf(translations.front().name);
  for (std::size_t i = 0; i < libraries.size() && !output.failed(); ++i) {
    const text::Library& library = libraries[i];
    writer.ForTranslation(labelled ? translations[i].name : "");
    NameForFormat(request, translations[i], listed);
    std::vector<text::VerseSpan> own;
    own.reserve(request.spans.size());
    for (const text::VerseSpan& span : request.spans) {
      own.push_back(text::Renumbered(span, asked, text::NumberingOf(translations[i].name)));
    }
    const std::span<const text::VerseSpan> spans(own);
    std::vector<text::LookupOutcome> outcomes(spans.size());
    std::vector<std::string> lastTaken(spans.size());  // each span's last verse printed
    // The references that follow each other in a book are read in one pass, and read back in
    // another; a list that goes back in a book, or to another, begins a new run.
    for (std::size_t from = 0; from < spans.size();) {
      const std::size_t count = text::SpansInOrder(spans.subspan(from));
      const int book = spans[from].book;
      const std::string_view file = library.FileOf(book);
      search::BookOutput printed;
      printer.Start(library, writer.Label(), printed, nullptr);
      text::LookUpSpans(file, spans.subspan(from, count), std::span(outcomes).subspan(from, count),
                        [&](std::size_t k, std::string_view reference) {
                          lastTaken[from + k] = reference;
                          return printer.Take(book, reference, request.verses);
                        });
      printer.BookFinished();
      if (!writer.HandOn(book, printed)) break;
      for (std::size_t k = from; k < from + count; ++k) {
        if (outcomes[k] == text::LookupOutcome::kNoVerse) {
          error.Append("veradyne-find: " + text::SpanText(spans[k]) + ": " + std::string(file) +
                       " holds no such verse\n");
          lacking = true;
        } else if (outcomes[k] == text::LookupOutcome::kCutShort) {
          error.Append("veradyne-find: " + PastTheEnd(spans[k], lastTaken[k]) + "\n");
          lacking = true;
        } else if (outcomes[k] != text::LookupOutcome::kFound) {
          error.Append(UnreadableBook(library, book, platform::kFileNotFound));
          return kError;
        }
      }
      from += count;
    }
    writer.TranslationFinished();
  }
  writer.End();
  return lacking ? kNothingFound : kFound;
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

// --notes, with the criterion when one was given, in its language.
int ListNotes(const Request& request, OutputStream& output, OutputStream& error) {
  if (request.criterion.empty()) {
    return WriteNotesList(SettingsName(), nullptr, nullptr, false, output, error);
  }
  if (!request.extended) {
    return WriteNotesList(SettingsName(), &request.criterion, nullptr, !request.exactAccents,
                          output, error);
  }
  const auto extended = std::make_unique<search::extended::Criterion>();
  const search::extended::ParseError parsed = search::extended::ParseCriterion(
      request.criterion, request.exactCase, *extended, !request.exactAccents);
  if (parsed.failed()) {
    error.Append("veradyne-find: in the extended criterion '" +
                 platform::Cp437ToLocale(Trimmed(request.criterion), platform::LocaleCharset()) +
                 "': " + platform::Cp437ToLocale(parsed.Describe(), platform::LocaleCharset()) +
                 "\n");
    return kError;
  }
  return WriteNotesList(SettingsName(), nullptr, extended.get(), false, output, error);
}

// --forms: the forms of the word the first translation holds, a line each, in small letters.
int WriteForms(const std::string& word, const std::vector<Translation>& translations,
               OutputStream& output, OutputStream& error) {
  std::string cp437;
  std::string problem;
  if (!platform::LocaleToCp437(word, platform::LocaleCharset(), cp437, problem)) {
    error.Append("veradyne-find: in the word of --forms, " + problem + "\n");
    return kError;
  }
  std::string upper;
  for (const char c : cp437) upper += base::CaseFold(c);
  const text::Library library(translations.front().dataPath);
  std::string indexProblem;
  const std::unique_ptr<const search::WordIndex> index =
      search::WordIndex::Open(library, indexProblem);
  const search::extended::FormsOf forms = search::FormsIn(library, index.get());
  const std::vector<std::string> found = forms(upper);
  for (std::string form : found) {
    for (char& c : form) c = platform::LowerChar(c);
    output.Append(platform::Cp437ToLocale(form, platform::LocaleCharset()) + "\n");
  }
  return found.empty() ? kNothingFound : kFound;
}

// Without -j: a thread for each 4 MiB of books, at most one a processor. A thread costs more
// to start than it saves on a smaller reading: the whole text, 4.3 MB, is read sooner on one.
unsigned ThreadsToRead(std::uint64_t bookBytes) {
  constexpr std::uint64_t kBytesPerThread = std::uint64_t{4} << 20;
  const std::uint64_t wanted = std::max<std::uint64_t>(1, bookBytes / kBytesPerThread);
  return static_cast<unsigned>(std::min<std::uint64_t>(wanted, platform::ProcessorsAvailable()));
}

// The commentaries that go with the searcher's list of translations.
std::string CommentariesFolder() {
  return text::CommentariesFolder(text::TranslationsBesideName(SettingsName()));
}

// Where --xrefs looks: the side data of the translations of -d and -t, or without them of every
// listed translation and the searcher's data path; then each commentary's.
// False with a message for a translation the list does not have.
bool CrossReferenceSources(const Request& request, std::vector<text::CrossReferenceSource>& sources,
                           OutputStream& error) {
  const Listed listed = ReadListed();
  std::vector<Translation> translations;
  if (request.sources.empty()) {
    const std::string configured = ConfiguredDataPath();
    if (!configured.empty() && text::TranslationAtPath(listed.list, configured) == nullptr) {
      translations.push_back(Translation{NameOfDirectory(listed.list, configured), configured});
    }
    for (const text::Translation& entry : listed.list) {
      translations.push_back(Translation{entry.name, entry.dataPath});
    }
  } else if (!TranslationsToSearch(request, listed, translations, error)) {
    return false;
  }
  for (const Translation& translation : translations) {
    sources.push_back({translation.name, text::SideDataFile(translation.dataPath)});
  }
  for (const text::Commentary& commentary : text::Commentaries(CommentariesFolder())) {
    sources.push_back({commentary.name, commentary.file});
  }
  return true;
}

// The search and its answer; the streams are flushed by the caller.
int RunRequest(const Request& asked, OutputStream& output, OutputStream& error) {
  const Request* request = &asked;
  std::string message;
  switch (request->action) {
    case Action::kBooksList:
      WriteBooksList(output);
      return kFound;
    case Action::kGroupsList:
      WriteGroupsList(output);
      return kFound;
    case Action::kTranslationsList:
      return WriteTranslationsList(output, error);
    case Action::kHelp:
      output.Append(kUsage);
      return kFound;
    case Action::kVersion:
      output.Append(std::string("veradyne-find (veradyne) ") + VERADYNE_VERSION + "\n");
      return kFound;
    case Action::kHistory:
      return WriteHistoryList(SettingsName(), output, error);
    case Action::kPlan:
      return WriteReadingPlan(SettingsName(), request->planBooks, request->days,
                              request->start.value_or(platform::Today()), output, error);
    case Action::kNotes:
      return ListNotes(*request, output, error);
    case Action::kComments:
      return WriteCommentariesList(CommentariesFolder(), output, error);
    case Action::kCrossReferences: {
      std::vector<text::CrossReferenceSource> sources;
      if (!CrossReferenceSources(*request, sources, error)) return kError;
      return WriteCrossReferences(sources, request->spans, output, error);
    }
    case Action::kToday:
    case Action::kVerseOfTheDay:
    case Action::kSearch:
    case Action::kLookUp:
    case Action::kDefine:
    case Action::kTopicsList:
    case Action::kTopicsOf:
    case Action::kForms:
    case Action::kRenderings:
      break;
  }
  if (request->action == Action::kToday || request->action == Action::kVerseOfTheDay) {
    Request lookUp = *request;
    lookUp.action = Action::kLookUp;
    const platform::Date date = request->date.value_or(platform::Today());
    if (request->action == Action::kVerseOfTheDay) {
      lookUp.spans = {settings::VerseOfTheDay(date)};
    } else if (const int code = TodaysReading(SettingsName(), date,
                                              request->output.form != OutputForm::kReferences,
                                              lookUp.spans, output, error);
               code != kFound || lookUp.spans.empty()) {
      return code;
    }
    return RunRequest(lookUp, output, error);
  }
  const auto extended = std::make_unique<search::extended::Criterion>();
  // A ~ term's forms are those of each translation searched; here the criterion is checked.
  const search::extended::FormsOf noForms = [](std::string_view) {
    return std::vector<std::string>();
  };
  if (request->extended) {
    const search::extended::ParseError parsed = search::extended::ParseCriterion(
        request->criterion, request->exactCase, *extended, false, &noForms);
    if (parsed.failed()) {
      error.Append("veradyne-find: in the extended criterion '" +
                   platform::Cp437ToLocale(Trimmed(request->criterion), platform::LocaleCharset()) +
                   "': " + platform::Cp437ToLocale(parsed.Describe(), platform::LocaleCharset()) +
                   "\n");
      return kError;
    }
  }
  const Listed listed = ReadListed();
  std::vector<Translation> translations;
  if (!TranslationsToSearch(*request, listed, translations, error)) return kError;
  if (request->action == Action::kForms) {
    return WriteForms(request->formsOf, translations, output, error);
  }
  if (request->action == Action::kRenderings) {
    return WriteRenderings(request->formsOf, text::Library(translations.front().dataPath), output,
                           error);
  }
  if (request->action == Action::kDefine) {
    return WriteDefinitions(request->numbers, LexiconFoldersOf(*request, translations, listed.list),
                            output, error);
  }
  if (request->action == Action::kTopicsList) {
    return WriteTopicNames(TopicFoldersOf(*request, translations, listed.list), output, error);
  }
  if (request->action == Action::kTopicsOf) {
    return WriteTopicsCiting(TopicFoldersOf(*request, translations, listed.list),
                             translations.front().dataPath, request->spans, output, error);
  }
  Request withTopic;
  if (!request->topic.empty()) {
    withTopic = *request;
    if (const int code = TopicReferences(TopicFoldersOf(*request, translations, listed.list),
                                         request->topic, withTopic.spans, error);
        code != kFound) {
      return code;
    }
    request = &withTopic;
  }
  if (!request->withinTopic.empty()) {
    withTopic = *request;
    std::vector<text::VerseSpan> spans;
    if (const int code = TopicReferences(TopicFoldersOf(*request, translations, listed.list),
                                         request->withinTopic, spans, error);
        code != kFound) {
      return code;
    }
    withTopic.within = std::make_shared<const VerseList>(spans);
    request = &withTopic;
  }
  std::vector<text::Library> libraries;
  libraries.reserve(translations.size());
  text::BookSelection selection = BooksToSearch(*request);
  if (request->within) request->within->LimitBooks(selection);
  for (const Translation& translation : translations) {
    libraries.emplace_back(translation.dataPath);
    // A reference names the one book it needs.
    if (request->action == Action::kLookUp) continue;
    // As grep does: a book that cannot be read is an error, and what the search would find
    // before it is not printed as if it were the answer. The first translation's books are
    // opened for its search below; the others' are tried here and opened when their turn comes,
    // so that any number of translations can be searched.
    if (libraries.size() == 1) continue;
    const UnopenedBook unopened = FirstUnopenedBook(libraries.back(), selection);
    if (unopened.book != 0) {
      error.Append(UnreadableBook(libraries.back(), unopened.book, unopened.error));
      if (request->sources.empty()) error.Append(NoSettingsHint());
      return kError;
    }
  }

  if (request->action == Action::kLookUp && !request->commentary.empty()) {
    return WriteCommentary(CommentariesFolder(), request->commentary, request->spans,
                           platform::StandardOutputColumns(), output, error);
  }
  if (request->action == Action::kLookUp) {
    return LookUp(*request, libraries, translations, listed.list, output, error);
  }
  search::TokenList tokens;
  if (!request->extended) {
    if (!search::TokenizePlainCriterion(request->criterion, tokens) ||
        search::EvaluateCriterion(tokens) == search::kInvalid) {
      error.Append("veradyne-find: invalid search criterion '" +
                   platform::Cp437ToLocale(Trimmed(request->criterion), platform::LocaleCharset()) +
                   (LacksAnOperator(tokens)
                        ? "': put & or | between the words\n"
                        : "': make sure that the brackets match and every & and | stands "
                          "between two terms\n"));
      return kError;
    }
  }
  // The printer takes every match: the index may narrow the reading.
  const search::SearchPlan plan{.narrow = true};
  const std::uint8_t verses = request->verses;
  // What the field terms look in: each translation's own, the reader's notes in all.
  const std::vector<settings::VerseNote> notes =
      request->extended ? NotesForFields(*extended, SettingsName(), error)
                        : std::vector<settings::VerseNote>();
  std::unique_ptr<search::extended::FieldValues> fieldValues;
  bool accentsFolded = false;  // for the translation being searched
  const search::PrepareReading prepare =
      request->extended ? search::PrepareReading([&extended, verses, &plan,
                                                  &fieldValues](search::BookReader& reader) {
        search::PrepareExtendedReader(reader, *extended, verses, plan, fieldValues.get());
      })
                        : search::PrepareReading(
                              [&tokens, verses, &plan, &accentsFolded](search::BookReader& reader) {
                                search::PrepareReader(reader, tokens, verses, plan, accentsFolded);
                              });
  // With one translation the lines are as they always were; with more, each names its own.
  const bool labelled = translations.size() > 1;
  FoundWriter writer(request->output, output, error);
  // Each translation's books opened when its turn comes, the first's before anything is printed;
  // through an index, only those it leaves something to read in.
  for (std::size_t i = 0; i < translations.size(); ++i) {
    if (request->extended && extended->fields != 0) {
      fieldValues = std::make_unique<search::extended::FieldValues>();
      if (!FieldValuesFor(*extended, libraries[i], notes, *fieldValues, error)) return kError;
    }
    std::unique_ptr<const search::WordIndex> index;
    if (request->useIndex) {
      std::string problem;
      index = search::WordIndex::Open(libraries[i], problem);
      if (request->verbose) {
        error.Append("veradyne-find: " +
                     (!problem.empty()   ? problem
                      : index == nullptr ? "no index " + text::WordIndexFile(libraries[i]) +
                                               "; the books are read whole"
                                         : "the index " + text::WordIndexFile(libraries[i])) +
                     "\n");
      }
    }
    // Accents are folded in a text that has them; in another the answer is the same.
    accentsFolded =
        !request->exactAccents && search::HoldsLettersBeyondAscii(libraries[i], index.get());
    search::extended::FoldAccents(*extended, accentsFolded);
    if (request->extended && search::extended::HasFormsTerm(request->criterion)) {
      const search::extended::FormsOf forms = search::FormsIn(libraries[i], index.get());
      search::extended::ParseCriterion(request->criterion, request->exactCase, *extended,
                                       accentsFolded, &forms);
    }
    search::IndexTally tally;
    text::BookSelection toRead = selection;
    if (index != nullptr) {
      const std::unique_ptr<search::BookReader> reader = search::NewBookReader();
      prepare(*reader);
      toRead = search::BooksToOpen(libraries[i], selection, *index, *reader, tally);
    }
    const auto books = std::make_unique<OpenedBooks>(libraries[i], toRead);
    if (const int book = books->FirstUnopened(); book != 0) {
      error.Append(UnreadableBook(libraries[i], book, books->OpenError()));
      if (request->sources.empty()) error.Append(NoSettingsHint());
      return kError;
    }
    if (i == 0) writer.Begin();
    writer.ForTranslation(labelled ? translations[i].name : "");
    NameForFormat(*request, translations[i], listed.list);
    const text::Library& library = libraries[i];
    const std::string& label = writer.Label();
    const search::MakeWorker make = [&]() -> std::unique_ptr<search::PoolWorker> {
      return std::make_unique<FindWorker>(library, *books, index.get(), tally, label,
                                          request->output, verses, prepare, request->within.get());
    };
    const search::SearchResult result = search::ReadBooksOnThreads(
        toRead, request->threads != 0 ? request->threads : ThreadsToRead(books->Bytes()), make,
        [&writer](int book, search::BookOutput& printed) { return writer.HandOn(book, printed); });
    if (request->verbose && index != nullptr) {
      error.Append(IndexUseText(libraries[i], tally.Use()));
    }
    if (result.outcome == search::SearchOutcome::kBookNotOpened) {
      error.Append(UnreadableBook(libraries[i], result.unopenedBook, result.openError));
      if (request->sources.empty()) error.Append(NoSettingsHint());
      return kError;
    }
    // kStopped: the output failed; Finish says so.
    writer.TranslationFinished();
  }
  writer.End();
  return writer.Found() ? kFound : kNothingFound;
}

int Run(const std::vector<std::string>& arguments, OutputStream& output, OutputStream& error) {
  std::string message;
  const std::optional<Request> request = ParseArguments(arguments, message);
  if (!request) {
    error.Append(message);
    return kError;
  }
  return RunRequest(*request, output, error);
}

}  // namespace

int FindReferences(const std::vector<std::string>& arguments, OutputStream& output,
                   OutputStream& error) {
  return Finish(Run(arguments, output, error), output, error);
}

}  // namespace find
