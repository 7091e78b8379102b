// veradyne-import: makes the searcher's book files from an installed SWORD module or an OSIS
// file, checks a data directory, and writes the searcher's first settings file.
#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "platform/locale_text.h"
#include "platform/places.h"
#include "platform/standard_streams.h"
#include "platform/utf8.h"
#include "settings/config_record.h"
#include "text/commentaries.h"
#include "text/library.h"
#include "text/side_data.h"
#include "text/topics.h"
#include "text/translations.h"
#include "text/word_index_file.h"
#include "tools/import/commentary_import.h"
#include "tools/import/data_check.h"
#include "tools/import/importer.h"
#include "tools/import/lexicon_import.h"
#include "tools/import/sword_module.h"
#include "tools/import/topics_import.h"

namespace {

// Check prints this many faults of a file in full and then one line with the number of the rest,
// so one badly damaged file does not bury the faults of the others.
constexpr int kFaultsShownPerFile = 10;
// The searcher's settings file beside this program, which the list of translations goes with.
constexpr const char* kSearcherSettings = "veradyne.CFG";

// "1 verse", "2 verses".
std::string Count(long n, const std::string& thing) {
  // The plural is a bare "s" at the end, so `thing` must be a phrase that forms it that way:
  // Count(4, "more fault") gives "4 more faults", and 0 takes the plural too.
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

void PrintUsage(std::ostream& out) {
  out << "usage: veradyne-import [--ascii] MODULE|FILE.xml DIR   import into DIR\n"
         "       veradyne-import [--ascii] --all DIR            every Bible module into DIR/NAME,\n"
         "                                                      and the commentaries\n"
         "       veradyne-import --strongs MODULE DIR           import with Strong's numbers\n"
         "       veradyne-import --strongs --all DIR            also DIR/NAME-strongs\n"
         "       veradyne-import --lexicon DIR                  import the Strong's lexicons\n"
         "       veradyne-import --comments [NAME...]           import the commentaries\n"
         "       veradyne-import --topics DIR                   import the topics\n"
         "       veradyne-import --check DIR                    check a data directory\n"
         "       veradyne-import --index DIR                    index the book files of DIR\n"
         "       veradyne-import --write-config [--first-start] FILE DATAPATH\n"
         "                                      write a first settings file\n"
         "       veradyne-import [--list-modules]               list the Bible modules\n"
         "  --ascii        letters such as \u00e6 written in ASCII (ae)\n"
         "  --all DIR      every installed Bible module into DIR/NAME, and the topics\n"
         "  --list FILE    the translations list to add each import to (default the\n"
         "                 searcher's: veradyne.translations beside its settings)\n"
         "  --strongs      keep the Strong's numbers of the module as <G0025> and <H0430>\n"
         "  --lexicon DIR  the Strong's Greek and Hebrew lexicons into DIR\n"
         "  --comments [NAME...]  every installed commentary module (or those named)\n"
         "                 into comments/NAME.DAT beside the list of translations\n"
         "  --topics DIR   the topics of Nave's Topical Bible into DIR/TOPICS.DAT, which the\n"
         "                 translations in DIR and in its folders read (--all writes it into\n"
         "                 its DIR when the module is installed)\n"
         "  --check DIR    check the book files of DIR and their side data (SIDE.DAT)\n"
         "  --index DIR    write DIR/WORDS.IDX, which veradyne-find reads instead of every\n"
         "                 line (every import writes it too)\n"
         "  --write-config FILE DATAPATH  a settings file with that data path; with\n"
         "                 --first-start every book marked and LESS +%L as the viewer\n"
         "  --verbose      list every character written in a near form\n"
         "  --list-modules the installed Bible modules, a line each: name, abbreviation\n"
         "                 and description between tabs\n"
         "  -h, --help     this text\n"
         "  --version      the version\n"
         "Exit status: 0 done (with --check: no fault), 1 the import failed or --check found\n"
         "faults, 2 bad arguments.\n";
}

// A module's short name as the searcher lists it: its abbreviation (else its name) in lower
// case.
std::string ShortName(const importer::ModuleInfo& module) {
  // ImportAll also makes directory names of the result and ListEntry the name in the translations
  // list, so a change here moves both.
  std::string name = module.abbreviation.empty() ? module.name : module.abbreviation;
  // std::tolower is undefined for a negative value other than EOF, and a plain char above 127 may
  // be negative, hence the cast to unsigned char first.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// Without arguments: the installed modules in columns, and how to import one.
int ShowModules() {
  const std::vector<importer::ModuleInfo> modules = importer::BibleModules();
  if (modules.empty()) {
    std::cout << "No Bible module is installed.\n";
  } else {
    std::cout << "Installed Bible modules:\n";
    for (const auto& module : modules) {
      std::string name = module.name;
      name.resize(std::max<std::size_t>(name.size(), 16), ' ');
      std::string abbreviation = module.abbreviation;
      abbreviation.resize(std::max<std::size_t>(abbreviation.size(), 8), ' ');
      std::cout << "  " << name << ' ' << abbreviation << ' ' << module.description << '\n';
    }
  }
  std::cout << "veradyne-import MODULE DIR imports one, --all DIR every one; "
               "--help says more.\n";
  return 0;
}

// --list-modules: a module a line, its name, abbreviation and description between tabs.
int ListModules() {
  for (const auto& module : importer::BibleModules()) {
    std::cout << module.name << '\t' << module.abbreviation << '\t' << module.description << '\n';
  }
  return 0;
}

int Check(const std::string& directory) {
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) {
    const std::string why =
        std::filesystem::exists(directory, error)
            ? "not a directory"
            : std::make_error_code(std::errc::no_such_file_or_directory).message();
    std::cerr << "veradyne-import: " << directory << ": " << why << '\n';
    return 1;
  }
  const importer::CheckReport report = importer::CheckDataDirectory(directory);
  std::map<std::string, int> shown;
  for (const auto& fault : report.faults) {
    if (++shown[fault.file] > kFaultsShownPerFile) continue;
    std::cerr << fault.file;
    if (fault.line > 0) std::cerr << " line " << fault.line;
    std::cerr << ": " << platform::Cp437ToLocale(fault.what, platform::LocaleCharset()) << '\n';
  }
  for (const auto& [file, count] : shown) {
    if (count > kFaultsShownPerFile) {
      std::cerr << file << ": " << Count(count - kFaultsShownPerFile, "more fault") << '\n';
    }
  }
  std::cout << "Checked " << Count(report.books, "book") << " with "
            << Count(report.verses, "verse");
  if (report.sideData) std::cout << " and side data of " << Count(report.sideVerses, "verse");
  std::cout << ": ";
  if (report.faults.empty()) {
    std::cout << "no faults.\n";
    return 0;
  }
  std::cout << Count(static_cast<long>(report.faults.size()), "fault") << ".\n";
  return 1;
}

// The searcher's first settings record: DATAPATH as the data path, everything else empty, or
// with firstStart every book marked and less as the viewer.
int WriteConfig(const std::string& file, const std::string& dataPath, bool firstStart) {
  // The record's field holds what the searcher's data path holds.
  if (dataPath.size() > decltype(settings::ConfigRecord::DataPath)::kCapacity) {
    std::cerr << "veradyne-import: the data path is longer than 255 characters\n";
    return 2;
  }
  std::error_code why;
  const int error = settings::WriteConfigRecord(
      file,
      firstStart ? settings::FirstStartRecord(dataPath) : settings::RecordWithDataPath(dataPath),
      &why);
  if (error != platform::kOk) {
    std::cerr << "veradyne-import: cannot write " << file << ": " << why.message() << '\n';
    return 1;
  }
  return 0;
}

// The searcher's list of translations, or the one given with --list.
std::string ListFileName(const std::string& given) {
  if (!given.empty()) return given;
  return text::TranslationsFileName(
      text::TranslationsBesideName(platform::ProgramDirectory() + kSearcherSettings));
}

// What a translation's short name gains for its text with Strong's numbers: "kjv-strongs".
constexpr const char* kStrongsSuffix = "-strongs";

// A data folder as the list names it: absolute, with a closing separator.
std::string ListedPath(const std::string& directory) {
  std::error_code failure;
  std::string path = std::filesystem::absolute(directory, failure).lexically_normal().string();
  if (failure) path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// A folder longer than the searcher's data path holds is imported and listed (the finder and W
// read a folder of any length), with a note that the searcher's P and D cannot choose it and a
// shorter place that serves both. Refusing it would also refuse a package built in a deep folder.
void NoteALongFolder(const std::string& directory) {
  const std::string path = ListedPath(directory);
  if (path.size() <= text::kLongestTableDataPath) return;
  const std::string leaf = std::filesystem::path(path).parent_path().filename().string();
  const char* home = std::getenv("HOME");
  const std::string shorter =
      home != nullptr && *home == '/' ? std::string(home) + "/bibles/" + leaf : "";
  std::cerr << "veradyne-import: note: " << path << " is " << path.size()
            << " characters long, and the searcher's data path holds at most "
            << text::kLongestTableDataPath
            << " with its closing /: veradyne-find and W read it, P and D cannot choose it";
  if (!shorter.empty() && shorter.size() < text::kLongestTableDataPath) {
    std::cerr << "; a shorter place serves both, such as " << shorter;
  }
  std::cerr << "\n";
}

// What an import adds to the list of translations: nothing for a source without a short name,
// nor for a title holding a control character (`refused` tells).
std::optional<text::Translation> ListEntry(const importer::ImportOptions& options, bool& refused) {
  refused = false;
  std::string name;
  std::string title;
  if (importer::IsOsisFileName(options.source)) {
    const std::string stem = std::filesystem::path(options.source).filename().string();
    title = stem.substr(0, stem.find('.'));
    for (const char c : title) {
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  } else {
    importer::ModuleInfo module;
    std::string ignored;
    if (!importer::FindBibleModule(options.source, module, ignored)) return std::nullopt;
    name = ShortName(module);
    title = module.description.empty() ? module.name : module.description;
  }
  // A text with Strong's numbers is a translation of its own beside the plain one.
  if (options.strongs) {
    name += kStrongsSuffix;
    title += " (Strong's numbers)";
  }
  if (!text::IsShortName(name)) return std::nullopt;
  if (text::HoldsControlCharacter(title)) {
    refused = true;
    std::cerr << "veradyne-import: " << options.source << ": the title \"" << title
              << "\" holds a control character; the translation is not listed\n";
    return std::nullopt;
  }
  return text::Translation{name, title, ListedPath(options.directory)};
}

// Adds the import's entry to the list, or puts it in place of the one of its name, under the
// list's lock so that two imports at once both stay listed. A list not read whole (a line
// passed over, a file that cannot be read) is left as it was, and the entry is not listed.
bool ListImport(const importer::ImportOptions& options, const std::string& listName) {
  bool refused = false;
  const std::optional<text::Translation> entry = ListEntry(options, refused);
  if (!entry) return !refused;
  const std::string file = ListFileName(listName);
  const std::string lockName = file + ".lock";
  platform::MakeDirectories(lockName.substr(0, lockName.rfind('/') + 1));
  const int lock = platform::TakeLock(lockName);
  if (lock < 0) {
    std::cerr << "veradyne-import: cannot lock " << lockName << ": " << std::strerror(errno)
              << "\n";
    return false;
  }
  const text::TranslationsRead read = text::ReadTranslationsFile(file);
  for (const std::string& fault : read.faults) std::cerr << "veradyne-import: " << fault << '\n';
  if (read.found && !read.whole) {
    platform::ReleaseLock(lock);
    std::cerr << "veradyne-import: " << file << " is left as it was, as not all of it could be "
              << "read; " << entry->name
              << " is not listed in it (its line would be: " << entry->name << '\t' << entry->title
              << '\t' << entry->dataPath << ")\n";
    return false;
  }
  text::TranslationList list = read.found || !listName.empty()
                                   ? read.list
                                   : text::ReadTranslations(text::TranslationsBesideName(
                                         platform::ProgramDirectory() + kSearcherSettings));
  text::PutTranslation(list, *entry);
  const std::error_code error = text::WriteTranslationsFile(file, list);
  platform::ReleaseLock(lock);
  if (error) {
    std::cerr << "veradyne-import: cannot write " << file << ": " << error.message() << '\n';
    return false;
  }
  std::cout << "Listed as " << entry->name << " in " << file << ".\n";
  return true;
}

// Where the progress line goes: standard output as it is, for its carriage returns.
std::ostream* gProgress = &std::cout;

// --verbose: every character written in a near form, not one example.
bool gListEveryNearForm = false;

// A character of the source as the terminal shows it: itself in UTF-8, else its code point.
std::string Shown(char32_t c) {
  // A terminal that is not UTF-8 may have no way to show the character, so it gets the code point
  // in ASCII: the curly apostrophe appears as U+2019.
  if (platform::LocaleCharset() != platform::Charset::kUtf8) {
    // Room enough for any value of the type: "U+", at most eight hexadecimal digits and the
    // closing zero make 11 bytes.
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return code;
  }
  std::string text;
  platform::AppendUtf8(text, c);
  return text;
}

// An empty written form means the character was dropped from the text and not replaced, and that
// is said in words, since "as" with nothing after it would be unreadable.
std::string NearFormOf(char32_t c, const importer::Conversion::NearForm& form) {
  return Shown(c) + (form.written.empty() ? " left out" : " as " + form.written);
}

// "N characters written in a near form (for example ’ as ')", the most frequent as the
// example; with --verbose each of them on a line of its own.
void PrintNearForms(const importer::Conversion& conversion) {
  // Gives the end of the map when it is empty, so the result is tested before it is used. Among
  // characters equally frequent, the first in the map's order is taken.
  const auto most = std::max_element(
      conversion.nearForms.begin(), conversion.nearForms.end(),
      [](const auto& a, const auto& b) { return a.second.times < b.second.times; });
  std::cout << Count(conversion.transliterated, "character") << " written in a near form";
  if (most != conversion.nearForms.end()) {
    std::cout << " (for example " << NearFormOf(most->first, most->second) << ")";
  }
  std::cout << ".\n";
  // The count and the example above are printed in any case; --verbose adds the list and takes
  // nothing away.
  if (!gListEveryNearForm) return;
  for (const auto& [c, form] : conversion.nearForms) {
    std::cout << "  " << NearFormOf(c, form) << ": " << Count(form.times, "time") << '\n';
  }
}

// The index of DIR's book files beside them.
int Index(std::string directory) {
  if (directory.empty() || directory.back() != '/') directory += '/';
  const text::IndexWritten written = text::WriteWordIndex(directory);
  if (written.status != platform::kOk) {
    // A book that cannot be read, or the index that cannot be written.
    const bool book = written.file != directory + text::kWordIndexName;
    std::cerr << "veradyne-import: " << written.file << (book ? ": " : ": cannot be written: ")
              << written.error.message() << '\n';
    return 1;
  }
  if (written.books == 0) {
    std::cerr << "veradyne-import: " << directory << ": no book file to index\n";
    return 1;
  }
  std::cout << "Indexed " << Count(written.books, "book") << " in " << written.file << " ("
            << (written.bytes + 1023) / 1024 << " KiB).\n";
  return 0;
}

int Import(const importer::ImportOptions& options, const std::string& listName) {
  NoteALongFolder(options.directory);
  importer::ImportReport report;
  std::string error;
  std::ostream* progress = isatty(STDOUT_FILENO) ? gProgress : nullptr;
  if (!importer::ImportScripture(options, report, error, progress)) {
    std::cerr << "veradyne-import: " << error << '\n';
    return 1;
  }
  std::cout << "Imported " << Count(report.books, "book") << " with "
            << Count(report.verses, "verse") << " into " << options.directory << ".\n";
  if (report.emptyVerses > 0) {
    std::cout << "Left out " << Count(report.emptyVerses, "verse") << " without text.\n";
  }
  const importer::MarkupCounts& markup = report.markup;
  if (markup.red + markup.added + markup.divine + markup.notes + markup.titles > 0) {
    std::cout << "Kept in " << text::kSideDataName << ": " << markup.red << " words of Christ (in "
              << Count(report.redSpans, "verse") << "), " << markup.added << " translators' words, "
              << markup.divine << " divine names, " << Count(markup.notes, "note") << ", "
              << Count(markup.titles, "title") << " (" << Count(report.headings, "heading") << ", "
              << markup.canonicalTitles << " in the text).\n";
  }
  if (report.conversion.transliterated > 0) PrintNearForms(report.conversion);
  if (report.conversion.asciiLetters > 0) {
    std::cout << "Wrote " << Count(report.conversion.asciiLetters, "letter") << " in ASCII.\n";
  }
  if (!report.passedOver.empty()) {
    std::cout << "Passed over books outside the 66:";
    for (const auto& book : report.passedOver) std::cout << ' ' << book;
    std::cout << '\n';
  }
  return Index(options.directory) == 0 && ListImport(options, listName) ? 0 : 1;
}

// Neither indexes nor lists anything, because a lexicon is not a translation; ImportAll uses it to
// put the entries beside each text with Strong's numbers.
int ImportLexicon(const std::string& directory) {
  importer::LexiconReport report;
  std::string error;
  if (!importer::ImportLexicon(directory, report, error)) {
    std::cerr << "veradyne-import: " << error << '\n';
    return 1;
  }
  std::cout << "Imported the lexicon: " << report.greek << " Greek and " << report.hebrew
            << " Hebrew entries into " << directory << ".\n";
  return 0;
}

// Every installed commentary module, or those named, into the commentaries folder beside the
// list of translations; a damaged one leaves its earlier file as it was.
int ImportCommentaries(const std::vector<std::string>& names, const std::string& listName) {
  std::vector<importer::CommentaryInfo> modules;
  for (const std::string& name : names) {
    importer::CommentaryInfo module;
    std::string error;
    if (!importer::FindCommentaryModule(name, module, error)) {
      std::cerr << "veradyne-import: " << error << '\n';
      return 1;
    }
    modules.push_back(module);
  }
  if (names.empty()) modules = importer::CommentaryModules();
  if (modules.empty()) {
    std::cerr << "veradyne-import: no commentary module is installed\n";
    return 1;
  }
  const std::string folder = text::CommentariesBeside(ListFileName(listName));
  if (!platform::MakeDirectories(folder)) {
    std::cerr << "veradyne-import: cannot write to " << folder << ": " << std::strerror(errno)
              << '\n';
    return 1;
  }
  int status = 0;
  for (const importer::CommentaryInfo& module : modules) {
    const std::string file = text::CommentaryFile(folder, module.name);
    importer::CommentaryReport report;
    std::string error;
    if (!importer::ImportCommentary(module, file, report, error)) {
      std::cerr << "veradyne-import: " << error << '\n';
      status = 1;
      continue;
    }
    std::cout << "Imported " << module.name << " (" << module.description
              << "): " << report.moduleEntries
              << (report.moduleEntries == 1 ? " entry" : " entries") << " over "
              << Count(report.keys, "verse key") << ", " << report.kept << " with text, and "
              << Count(report.links, "cross reference") << " (of " << report.references
              << " references) into " << file << ".\n";
  }
  return status;
}

int ImportTopics(const std::string& directory) {
  importer::TopicsReport report;
  std::string error;
  if (!importer::ImportTopics(directory, report, error)) {
    std::cerr << "veradyne-import: " << error << '\n';
    return 1;
  }
  const importer::TopicCounts& counts = report.counts;
  std::cout << "Imported " << report.entries << (report.entries == 1 ? " entry" : " entries")
            << " as " << Count(report.topics, "topic") << " (" << Count(counts.parts, "part")
            << ") with " << Count(counts.verseReferences + counts.topicReferences, "reference")
            << ": " << counts.verseReferences << " to verses, " << counts.topicReferences
            << " to other topics";
  if (counts.outside > 0) {
    std::cout << "; passed over " << Count(counts.outside, "reference")
              << " to books outside the 66";
  }
  std::cout << ". " << Count(report.distinct, "distinct reference") << " kept by verse in "
            << text::TopicsFileIn(directory) << " (" << (report.bytes + 1023) / 1024 << " KiB).\n";
  return 0;
}

// Every installed Bible module into directory/NAME/, one after another; with strongs, a module
// whose words carry Strong's numbers also into directory/NAME-strongs/ with them, the lexicon
// beside it.
int ImportAll(importer::ImportOptions options, const std::string& listName) {
  const bool withNumbers = options.strongs;
  options.strongs = false;
  const std::vector<importer::ModuleInfo> modules = importer::BibleModules();
  if (modules.empty()) {
    std::cerr << "veradyne-import: no Bible module is installed\n";
    return 1;
  }
  std::string top = options.directory;
  if (top.back() != '/') top += '/';
  std::vector<std::string> imported;
  std::vector<std::string> failed;
  for (std::size_t i = 0; i < modules.size(); ++i) {
    const importer::ModuleInfo& module = modules[i];
    const std::string name = ShortName(module);
    // The name becomes a folder's: one such as "../x" would lead out of the top folder.
    if (!text::IsShortName(name)) {
      std::cerr << "veradyne-import: " << module.name << ": its short name \"" << name
                << "\" is not 1 to 16 of a-z, 0-9, '-' and '_'; passed over\n";
      failed.push_back(module.name);
      continue;
    }
    options.source = module.name;
    options.directory = top + name + "/";
    std::cout << "[" << i + 1 << "/" << modules.size() << "] " << module.name << " ("
              << module.description << ") into " << options.directory << '\n'
              << std::flush;
    (Import(options, listName) == 0 ? imported : failed).push_back(name);
    if (!withNumbers || !importer::HasStrongsNumbers(module.name)) continue;
    importer::ImportOptions tagged = options;
    tagged.strongs = true;
    tagged.directory = top + name + kStrongsSuffix + "/";
    std::cout << "[" << i + 1 << "/" << modules.size() << "] " << module.name
              << " with its Strong's numbers into " << tagged.directory << '\n'
              << std::flush;
    const bool done = Import(tagged, listName) == 0 && ImportLexicon(tagged.directory) == 0;
    (done ? imported : failed).push_back(name + kStrongsSuffix);
  }
  // The topics serve every translation of the folder.
  bool topicsFailed = false;
  if (importer::TopicsModuleInstalled()) {
    std::cout << "Nave's Topical Bible into " << text::TopicsFileIn(top) << '\n' << std::flush;
    topicsFailed = ImportTopics(top) != 0;
  }
  const auto names = [](const std::vector<std::string>& list) {
    std::string joined;
    for (const std::string& name : list) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
  };
  // The commentaries go with the list the translations are in.
  const bool commented =
      importer::CommentaryModules().empty() || ImportCommentaries({}, listName) == 0;
  if (failed.empty()) {
    std::cout << "Imported " << Count(static_cast<long>(imported.size()), "translation") << " into "
              << top << ": " << names(imported) << ".\n";
    return topicsFailed || !commented ? 1 : 0;
  }
  std::cout << "Imported " << imported.size() << " of "
            << Count(static_cast<long>(modules.size()), "translation") << " into " << top
            << (imported.empty() ? "" : ": " + names(imported)) << "; failed: " << names(failed)
            << ".\n";
  return 1;
}

enum class Action {
  kComments,
  kImport,
  kImportAll,
  kCheck,
  kIndex,
  kWriteConfig,
  kLexicon,
  kTopics,
  kListModules,
  kHelp,
  kVersion
};

constexpr ::option kOptions[] = {
    {"ascii", no_argument, nullptr, 'a'},        {"check", no_argument, nullptr, 'c'},
    {"all", no_argument, nullptr, 'A'},          {"list", required_argument, nullptr, 'l'},
    {"strongs", no_argument, nullptr, 's'},      {"lexicon", no_argument, nullptr, 'L'},
    {"write-config", no_argument, nullptr, 'w'}, {"first-start", no_argument, nullptr, 'f'},
    {"verbose", no_argument, nullptr, 'v'},      {"index", no_argument, nullptr, 'i'},
    {"list-modules", no_argument, nullptr, 'M'}, {"help", no_argument, nullptr, 'h'},
    {"comments", no_argument, nullptr, 'C'},     {"topics", no_argument, nullptr, 'T'},
    {"version", no_argument, nullptr, 'V'},      {nullptr, 0, nullptr, 0},
};

// A fault of the arguments, and where the usage is, as GNU tools say it.
int UsageError(const std::string& message) {
  std::cerr << "veradyne-import: " << message
            << "\nTry 'veradyne-import --help' for more information.\n";
  return 2;
}

}  // namespace

static int Run(int argc, char** argv) {
  if (argc == 1) return ShowModules();
  Action action = Action::kImport;
  importer::ImportOptions options;
  bool firstStart = false;
  std::string listName;
  ::opterr = 0;  // the messages are ours
  for (int option; (option = ::getopt_long(argc, argv, "h", kOptions, nullptr)) != -1;) {
    switch (option) {
      case 'a':
        options.ascii = true;
        break;
      case 'v':
        gListEveryNearForm = true;
        break;
      case 's':
        options.strongs = true;
        break;
      case 'L':
        action = Action::kLexicon;
        break;
      case 'T':
        action = Action::kTopics;
        break;
      case 'c':
        action = Action::kCheck;
        break;
      case 'i':
        action = Action::kIndex;
        break;
      case 'A':
        action = Action::kImportAll;
        break;
      case 'l':
        listName = ::optarg;
        break;
      case 'w':
        action = Action::kWriteConfig;
        break;
      case 'f':
        firstStart = true;
        break;
      case 'h':
        action = Action::kHelp;
        break;
      case 'V':
        action = Action::kVersion;
        break;
      case 'M':
        action = Action::kListModules;
        break;
      case 'C':
        action = Action::kComments;
        break;
      default:
        return UsageError("unknown option '" + std::string(argv[::optind - 1]) + "'");
    }
  }
  const std::vector<std::string> operands(argv + ::optind, argv + argc);
  switch (action) {
    case Action::kHelp:
      PrintUsage(std::cout);
      return 0;
    case Action::kVersion:
      std::cout << "veradyne-import (veradyne) " << VERADYNE_VERSION << '\n';
      return 0;
    case Action::kListModules:
      if (!operands.empty()) return UsageError("--list-modules takes no operand");
      return ListModules();
    case Action::kCheck:
      if (operands.size() != 1) return UsageError("--check takes one directory");
      return Check(operands[0]);
    case Action::kIndex:
      if (operands.size() != 1) return UsageError("--index takes one directory");
      return Index(operands[0]);
    case Action::kWriteConfig:
      if (operands.size() != 2) return UsageError("--write-config takes a file and a data path");
      return WriteConfig(operands[0], operands[1], firstStart);
    case Action::kLexicon:
      if (operands.size() != 1) return UsageError("--lexicon takes one directory");
      return ImportLexicon(operands[0]);
    case Action::kTopics:
      if (operands.size() != 1) return UsageError("--topics takes one directory");
      return ImportTopics(operands[0]);
    case Action::kImportAll:
      if (operands.size() != 1) return UsageError("--all takes one directory");
      options.directory = operands[0];
      return ImportAll(options, listName);
    case Action::kComments:
      return ImportCommentaries(operands, listName);
    case Action::kImport:
      break;
  }
  if (operands.size() != 2) {
    return UsageError(operands.empty() ? "no module or file to import"
                                       : "an import takes a module or file and a directory");
  }
  options.source = operands[0];
  options.directory = operands[1];
  return Import(options, listName);
}

int main(int argc, char** argv) {
  // A book over the file-size limit fails its write with a message, as a full disk does.
  std::signal(SIGXFSZ, SIG_IGN);
  // What is printed names files, modules and their titles and quotes the sources: no control
  // character of theirs reaches the terminal. The progress line's own carriage returns do.
  std::ostream progress(std::cout.rdbuf());
  gProgress = &progress;
  platform::ControlEscapingBuffer escapedOutput(std::cout.rdbuf());
  platform::ControlEscapingBuffer escapedErrors(std::cerr.rdbuf());
  std::streambuf* const output = std::cout.rdbuf(&escapedOutput);
  std::streambuf* const errors = std::cerr.rdbuf(&escapedErrors);
  int status = 1;
  // A source too big for memory fails the import with a message instead of an abort.
  try {
    status = Run(argc, argv);
    std::cout.flush();
    status = platform::FinishStandardOutput("veradyne-import", status);
  } catch (const std::bad_alloc&) {
    std::cerr << "veradyne-import: out of memory\n";
  }
  std::cerr.rdbuf(errors);
  std::cout.rdbuf(output);
  return status;
}
