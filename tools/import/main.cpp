// veradyne-import: makes the searcher's book files from an installed SWORD module or an OSIS
// file, checks a data directory, and writes the searcher's first settings file.
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/locale_text.h"
#include "settings/config_record.h"
#include "tools/import/data_check.h"
#include "tools/import/importer.h"
#include "tools/import/sword_module.h"

namespace {

constexpr int kFaultsShownPerFile = 10;

// "1 verse", "2 verses".
std::string Count(long n, const std::string& thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

void PrintUsage(std::ostream& out) {
  out << "Usage: veradyne-import [--ascii] MODULE|FILE.xml DIR   import into DIR\n"
         "       veradyne-import --check DIR                    check a data directory\n"
         "       veradyne-import --write-config FILE DATAPATH   write a first settings file\n"
         "       veradyne-import                                list the Bible modules\n";
}

int ListModules() {
  PrintUsage(std::cout);
  const std::vector<importer::ModuleInfo> modules = importer::BibleModules();
  if (modules.empty()) {
    std::cout << "\nNo Bible module is installed.\n";
    return 0;
  }
  std::cout << "\nInstalled Bible modules:\n";
  for (const auto& module : modules) {
    std::string name = module.name;
    name.resize(std::max<std::size_t>(name.size(), 16), ' ');
    std::string abbreviation = module.abbreviation;
    abbreviation.resize(std::max<std::size_t>(abbreviation.size(), 8), ' ');
    std::cout << "  " << name << ' ' << abbreviation << ' ' << module.description << '\n';
  }
  return 0;
}

int Check(const std::string& directory) {
  const importer::CheckReport report = importer::CheckDataDirectory(directory);
  std::map<std::string, int> shown;
  for (const auto& fault : report.faults) {
    if (++shown[fault.file] > kFaultsShownPerFile) continue;
    std::cout << fault.file;
    if (fault.line > 0) std::cout << " line " << fault.line;
    std::cout << ": " << platform::Cp437ToLocale(fault.what, platform::LocaleCharset()) << '\n';
  }
  for (const auto& [file, count] : shown) {
    if (count > kFaultsShownPerFile) {
      std::cout << file << ": " << Count(count - kFaultsShownPerFile, "more fault") << '\n';
    }
  }
  std::cout << "Checked " << Count(report.books, "book") << " with "
            << Count(report.verses, "verse") << ": ";
  if (report.faults.empty()) {
    std::cout << "no faults.\n";
    return 0;
  }
  std::cout << Count(static_cast<long>(report.faults.size()), "fault") << ".\n";
  return 1;
}

// The searcher's first settings record: DATAPATH as the data path, everything else empty.
int WriteConfig(const std::string& file, const std::string& dataPath) {
  if (dataPath.size() > String255::kCapacity) {
    std::cerr << "veradyne-import: the data path is longer than 255 characters\n";
    return 2;
  }
  const int error = settings::WriteConfigRecord(file, settings::RecordWithDataPath(dataPath));
  if (error != platform::kOk) {
    std::cerr << "veradyne-import: cannot write " << file << " (DOS error " << error << ")\n";
    return 1;
  }
  return 0;
}

int Import(const importer::ImportOptions& options) {
  importer::ImportReport report;
  std::string error;
  std::ostream* progress = isatty(STDOUT_FILENO) ? &std::cout : nullptr;
  if (!importer::ImportScripture(options, report, error, progress)) {
    std::cerr << "veradyne-import: " << error << '\n';
    return 1;
  }
  std::cout << "Imported " << Count(report.books, "book") << " with "
            << Count(report.verses, "verse") << " into " << options.directory << ".\n";
  if (report.emptyVerses > 0) {
    std::cout << "Left out " << Count(report.emptyVerses, "verse") << " without text.\n";
  }
  if (report.conversion.transliterated > 0) {
    std::cout << "Wrote " << Count(report.conversion.transliterated, "character")
              << " that code page 437 lacks in a near form.\n";
  }
  if (report.conversion.asciiLetters > 0) {
    std::cout << "Wrote " << Count(report.conversion.asciiLetters, "letter") << " in ASCII.\n";
  }
  if (!report.passedOver.empty()) {
    std::cout << "Passed over books outside the 66:";
    for (const auto& book : report.passedOver) std::cout << ' ' << book;
    std::cout << '\n';
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return ListModules();
  if (args[0] == "--help" || args[0] == "-h") {
    PrintUsage(std::cout);
    return 0;
  }
  if (args[0] == "--check") {
    if (args.size() != 2) {
      PrintUsage(std::cerr);
      return 2;
    }
    return Check(args[1]);
  }
  if (args[0] == "--write-config") {
    if (args.size() != 3) {
      PrintUsage(std::cerr);
      return 2;
    }
    return WriteConfig(args[1], args[2]);
  }
  importer::ImportOptions options;
  std::size_t next = 0;
  if (args[0] == "--ascii") {
    options.ascii = true;
    next = 1;
  }
  if (args.size() != next + 2) {
    PrintUsage(std::cerr);
    return 2;
  }
  options.source = args[next];
  options.directory = args[next + 1];
  return Import(options);
}
