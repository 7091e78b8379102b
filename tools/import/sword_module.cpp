/*
 * Finds installed Bibles through libsword and turns one into books of verses for the sink. Each
 * lookup or reading opens a library of its own and copies out what it keeps, since the modules go
 * when that library is destroyed. ReadSwordModule has the index checked, then walks the module
 * entry by entry. What introductions carry waits for the next verse, and each book goes out when
 * the next begins or the walk ends, provided enough of its indexed verses gave text.
 */
#include "tools/import/sword_module.h"

#include <markupfiltmgr.h>
#include <swlog.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "platform/ascii.h"
#include "tools/import/module_index.h"
#include "tools/import/verse_text.h"

namespace importer {
namespace {

constexpr std::string_view kBibleType = "Biblical Texts";

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = platform::LowerChar(c);
  return out;
}

std::unique_ptr<sword::SWMgr> OpenLibrary() {
  // Only errors: the library's warnings about a missing personal configuration are noise here.
  sword::SWLog::getSystemLog()->setLogLevel(sword::SWLog::LOG_ERROR);
  return std::make_unique<sword::SWMgr>(new sword::MarkupFilterMgr(sword::FMT_PLAIN));
}

bool IsBible(const sword::SWModule& module) {
  return module.getType() == kBibleType;
}

std::string Damaged(const std::string& module, const std::string& what) {
  return "the module " + module + " is damaged: " + what + "; nothing was written";
}

// The verses of one book: in the versification, those the module's index gives text, and
// those that came out with it.
struct BookCount {
  long verses = 0;
  long indexed = 0;
  long read = 0;
};

// Works on a copy of the key, because stepping through the chapters must not move the reader's
// place in the module.
long VersesOfBook(const sword::VerseKey& at) {
  sword::VerseKey probe(at);
  long verses = 0;
  for (int chapter = 1; chapter <= probe.getChapterMax(); ++chapter) {
    probe.setChapter(chapter);
    verses += probe.getVerseMax();
  }
  return verses;
}

}  // namespace

std::vector<ModuleInfo> BibleModules() {
  const auto library = OpenLibrary();
  std::vector<ModuleInfo> modules;
  for (const auto& [name, module] : library->getModules()) {
    if (!IsBible(*module)) continue;
    const char* abbreviation = module->getConfigEntry("Abbreviation");
    modules.push_back(ModuleInfo{name.c_str(), abbreviation != nullptr ? abbreviation : "",
                                 module->getDescription()});
  }
  std::sort(modules.begin(), modules.end(),
            [](const ModuleInfo& a, const ModuleInfo& b) { return Lower(a.name) < Lower(b.name); });
  return modules;
}

bool FindBibleModule(const std::string& wanted, ModuleInfo& found, std::string& error) {
  const std::vector<ModuleInfo> modules = BibleModules();
  // Names are tried on their own first, so a module called KJV wins even when others have KJV as
  // their abbreviation. Only an abbreviation has to be unique.
  for (const ModuleInfo& module : modules) {
    if (platform::SameIgnoringCase(module.name, wanted)) {
      found = module;
      return true;
    }
  }
  std::vector<const ModuleInfo*> matches;
  for (const ModuleInfo& module : modules) {
    if (platform::SameIgnoringCase(module.abbreviation, wanted)) matches.push_back(&module);
  }
  if (matches.size() == 1) {
    found = *matches.front();
    return true;
  }
  if (matches.empty()) {
    error = "no installed Bible module is named " + wanted;
  } else {
    error = wanted + " names several installed modules:";
    for (const ModuleInfo* match : matches) error += " " + match->name;
  }
  return false;
}

bool FindBibleModule(const std::string& wanted, std::string& name, std::string& error) {
  ModuleInfo found;
  if (!FindBibleModule(wanted, found, error)) return false;
  name = found.name;
  return true;
}

// Asks for OSIS as well as the declared feature, because ReadSwordModule adds the numbers only
// while it reads raw OSIS entries; other markup goes through the library's stripping, where
// strongs has no effect.
bool HasStrongsNumbers(const std::string& name) {
  const auto library = OpenLibrary();
  sword::SWModule* module = library->getModule(name.c_str());
  if (module == nullptr || !IsBible(*module)) return false;
  const char* sourceType = module->getConfigEntry("SourceType");
  return sourceType != nullptr && platform::SameIgnoringCase(sourceType, "osis") &&
         module->getConfig().has("Feature", "StrongsNumbers");
}

bool ReadSwordModule(const std::string& name, const BookSink& sink, std::string& error,
                     bool strongs) {
  const auto library = OpenLibrary();
  sword::SWModule* module = library->getModule(name.c_str());
  if (module == nullptr || !IsBible(*module)) {
    error = "no installed Bible module is named " + name;
    return false;
  }
  // Raw OSIS entries are stripped here; any other markup is left to the library's own
  // stripping, with every option filter off so no notes or numbers come through.
  const char* sourceType = module->getConfigEntry("SourceType");
  const bool osis = sourceType != nullptr && platform::SameIgnoringCase(sourceType, "osis");
  if (!osis) {
    for (const auto& option : library->getGlobalOptions()) {
      library->setGlobalOption(option.c_str(), "Off");
    }
  }

  // The index is checked before the library reads a verse: it would follow a damaged one
  // anywhere.
  ModuleIndex index;
  const char* dataPath = module->getConfigEntry("AbsoluteDataPath");
  const char* driver = module->getConfigEntry("ModDrv");
  std::string wrong;
  // An absent setting is passed on as an empty text, since a std::string may not be built from
  // null.
  if (!LoadModuleIndex(dataPath != nullptr ? dataPath : "", driver != nullptr ? driver : "", index,
                       wrong)) {
    error = Damaged(name, wrong);
    return false;
  }

  SourceBook book;
  BookCount count;
  const auto unread = [&]() {
    return Damaged(name, "of the " + std::to_string(count.indexed) + " verses of " + book.osisId +
                             " in its index " + std::to_string(count.read) + " could be read");
  };
  // Passes on the finished book if at least nine tenths of its indexed verses gave text: with 100
  // indexed, 90 pass and 89 fail. Before the first verse there is no book and nothing to do. Books
  // go out one by one, so the sink may already hold earlier ones when a later one fails.
  const auto handOn = [&]() {
    if (book.osisId.empty()) return true;
    if (count.read * 10 < count.indexed * 9) {
      error = unread();
      return false;
    }
    if (!sink(std::move(book))) {
      error = "the import stopped";
      return false;
    }
    return true;
  };
  // The introductions of the module, its testaments, books and chapters are read too: their
  // headings and notes stand before the verse that follows them.
  if (auto* start = dynamic_cast<sword::VerseKey*>(module->getKey())) start->setIntros(true);
  VerseMarkup introduction;
  MarkupCounts introductionCounts;
  for (module->setPosition(sword::TOP); !module->popError(); module->increment()) {
    const auto* key = dynamic_cast<const sword::VerseKey*>(module->getKey());
    if (key == nullptr) break;
    if (key->getBook() == 0 || key->getChapter() == 0 || key->getVerse() == 0) {
      const int testament = static_cast<unsigned char>(key->getTestament());
      const long place = key->getTestamentIndex();
      if (!osis || !index.HasText(testament, place)) continue;
      VerseMarkup markup;
      PlainTextOfEntry(module->getRawEntry(), strongs, &markup, &introductionCounts);
      for (VerseMarkup::Note& note : markup.notes) {
        // The introduction's own words are dropped, so a place in them would mean nothing; the
        // note goes to the start of the verse.
        note.place = 0;
        introduction.notes.push_back(std::move(note));
      }
      for (std::string& heading : markup.headings) introduction.headings.push_back(heading);
      continue;
    }
    if (key->getOSISBookName() != book.osisId) {
      if (!handOn()) return false;
      book = SourceBook{key->getOSISBookName(), {}, {}};
      count = BookCount{};
      // The full verse count sets the early stop below: in a book of 100 verses the 11th unread
      // one ends the reading. With 10 unread the reading goes on, and handOn weighs them against
      // the indexed verses alone, so 10 unread of 50 indexed still fail.
      count.verses = VersesOfBook(*key);
    }
    const int testament = static_cast<unsigned char>(key->getTestament());
    const long place = key->getTestamentIndex();
    // No entries means that the module lacks the testament, which is no damage. An index that has
    // entries must reach every verse walked, its last place being Entries - 1.
    if (index.Entries(testament) != 0 && place >= index.Entries(testament)) {
      error = Damaged(name, "its verse index ends before " + book.osisId);
      return false;
    }
    std::string text;
    VerseMarkup markup;
    if (index.HasText(testament, place)) {
      ++count.indexed;
      text = osis ? PlainTextOfEntry(module->getRawEntry(), strongs, &markup, &book.counts)
                  : CleanPlainText(module->stripText());
      if (!text.empty()) ++count.read;
      // More unread than a tenth of the book: the book fails whatever follows, and a damaged
      // one can be slow to read to its end.
      if ((count.indexed - count.read) * 10 > count.verses) {
        error = unread();
        return false;
      }
    }
    if (!introduction.headings.empty() || !introduction.notes.empty()) {
      markup.headings.insert(markup.headings.begin(), introduction.headings.begin(),
                             introduction.headings.end());
      markup.notes.insert(markup.notes.begin(), introduction.notes.begin(),
                          introduction.notes.end());
      // Emptied, so that only the first verse after an introduction gets its headings and notes.
      introduction = VerseMarkup();
    }
    // Added after any change of book, so an introduction counts for the book it opens and not for
    // the one before.
    book.counts += introductionCounts;
    introductionCounts = MarkupCounts();
    // A verse without text in the index is stored too, with an empty text, so the book keeps every
    // verse the walk met.
    book.verses.push_back(
        SourceVerse{key->getChapter(), key->getVerse(), std::move(text), std::move(markup)});
  }
  return handOn();
}

}  // namespace importer
