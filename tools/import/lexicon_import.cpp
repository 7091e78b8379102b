#include "tools/import/lexicon_import.h"

#include <swlog.h>
#include <swmgr.h>
#include <swmodule.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/files.h"
#include "tools/import/module_index.h"
#include "tools/import/verse_text.h"

namespace importer {
namespace {

// The text of markup without its tags and entities, a line break and whitespace made single
// blanks.
std::string PlainText(std::string_view markup) {
  std::string text;
  bool inTag = false;
  for (std::size_t at = 0; at < markup.size(); ++at) {
    const char c = markup[at];
    if (c == '<') {
      inTag = true;
      if (markup.substr(at + 1).starts_with("lb")) text += ' ';
    } else if (c == '>') {
      inTag = false;
    } else if (!inTag) {
      text += c;
    }
  }
  std::string out;
  for (const char c : CleanPlainText(DecodeEntities(text))) out += (c == '\t') ? ' ' : c;
  return out;
}

// before + name + after, put together piece by piece (GCC 12 at -O3 warns of an overlap that
// cannot happen in the one-expression form).
std::string Tagged(std::string_view before, std::string_view name, std::string_view after) {
  std::string text(before);
  text += name;
  text += after;
  return text;
}

// The first element named `name` whose start tag holds `attribute` (any, when empty) or,
// with `without`, does not hold it: its content, and where it ends.
std::string_view Element(std::string_view raw, std::string_view name, std::string_view attribute,
                         bool without, std::size_t from, std::size_t* end = nullptr) {
  const std::string open = Tagged("<", name, "");
  const std::string close = Tagged("</", name, ">");
  for (std::size_t at = raw.find(open, from); at != std::string_view::npos;
       at = raw.find(open, at + 1)) {
    const std::size_t tagEnd = raw.find('>', at);
    if (tagEnd == std::string_view::npos) return {};
    const char after = raw[at + open.size()];
    // The search string has no closing bracket, so "def" would also match the start of a longer
    // name; a blank, a tab or the bracket must follow. The index is in range because tagEnd lies
    // at or behind it.
    if (after != '>' && after != ' ' && after != '\t') continue;
    const std::string_view tag = raw.substr(at, tagEnd - at);
    const bool has = !attribute.empty() && tag.find(attribute) != std::string_view::npos;
    // With "type=" and `without` set, an orth that has a type is passed over and a bare one is
    // taken; with the trans attribute and `without` unset, only an orth holding it will do.
    if (!attribute.empty() && has == without) continue;
    const std::size_t closing = raw.find(close, tagEnd);
    if (closing == std::string_view::npos) return {};
    // Left untouched when nothing is found, so a caller that starts it at 0 can tell a missing
    // element from a found one.
    if (end != nullptr) *end = closing + close.size();
    return raw.substr(tagEnd + 1, closing - tagEnd - 1);
  }
  return {};
}

// The markup without the elements named `name` whose start tag holds `attribute`.
std::string Without(std::string_view raw, std::string_view name, std::string_view attribute) {
  std::string out;
  const std::string open = Tagged("<", name, "");
  const std::string close = Tagged("</", name, ">");
  std::size_t at = 0;
  for (;;) {
    const std::size_t start = raw.find(open, at);
    if (start == std::string_view::npos) break;
    const std::size_t tagEnd = raw.find('>', start);
    const std::size_t closing = raw.find(close, start);
    // An element that is never closed stops the search, and the rest of the markup is copied as it
    // stands.
    if (tagEnd == std::string_view::npos || closing == std::string_view::npos) break;
    out += raw.substr(at, start - at);
    if (raw.substr(start, tagEnd - start).find(attribute) == std::string_view::npos) {
      out += raw.substr(start, closing + close.size() - start);
    }
    at = closing + close.size();
  }
  out += raw.substr(at);
  return out;
}

std::unique_ptr<sword::SWMgr> OpenLibrary() {
  // Set before the manager is made, because its constructor already reads the module
  // configurations and may log while doing so.
  sword::SWLog::getSystemLog()->setLogLevel(sword::SWLog::LOG_ERROR);
  return std::make_unique<sword::SWMgr>();
}

}  // namespace

bool ParseLexiconEntry(std::string_view raw, char language, std::string_view key,
                       text::LexiconEntry& entry) {
  std::string_view number = key;
  if (const std::size_t n = raw.find("n=\""); n != std::string_view::npos) {
    const std::size_t close = raw.find('"', n + 3);
    if (close != std::string_view::npos) number = raw.substr(n + 3, close - n - 3);
  }
  const std::optional<std::string> normal =
      text::NormalStrongsNumber(Tagged(std::string_view(&language, 1), number, ""));
  if (!normal) return false;
  entry = text::LexiconEntry{};
  entry.number = *normal;
  // The head (the word, its spellings and its pronunciation) stands before the first
  // definition; from there to the end, alternate forms and further definitions follow one
  // another, all of it kept in order. The Greek words' Beta Code spellings are left out.
  const std::size_t definitionStart = raw.find("<def");
  const std::string_view head = raw.substr(0, definitionStart);
  entry.word = PlainText(Element(head, "orth", "type=", true, 0));
  entry.transliteration = PlainText(Element(head, "orth", "type=\"trans\"", false, 0));
  std::size_t pronunciationEnd = 0;
  entry.pronunciation = PlainText(Element(head, "pron", "", false, 0, &pronunciationEnd));
  // What stands between the pronunciation and the definition says where the word comes from.
  if (pronunciationEnd > 0) {
    entry.derivation =
        PlainText(Without(head.substr(pronunciationEnd), "orth", "type=\"writing\""));
  }
  if (definitionStart != std::string_view::npos) {
    entry.definition = PlainText(Without(raw.substr(definitionStart), "orth", "type=\"writing\""));
  }
  return !entry.word.empty() || !entry.definition.empty();
}

namespace {

// The entries of one lexicon module into `entries`, the module's files checked before the
// library reads them; false with what is wrong when it is damaged.
bool ReadLexiconModule(sword::SWModule& module, char language,
                       std::map<std::string, text::LexiconEntry>& entries, long& imported,
                       std::string& error) {
  const std::string name = module.getName();
  const auto damaged = [&](const std::string& what) {
    error = "the lexicon module " + name + " is damaged: " + what + "; nothing was written";
    return false;
  };
  // The library's folder of the module, and the files' common name that ends its DataPath.
  const char* folder = module.getConfigEntry("AbsoluteDataPath");
  const char* dataPath = module.getConfigEntry("DataPath");
  const std::string_view files = dataPath != nullptr ? dataPath : "";
  const std::string prefix = std::string(folder != nullptr ? folder : "") + "/" +
                             std::string(files.substr(files.rfind('/') + 1));
  const char* driver = module.getConfigEntry("ModDrv");
  long indexed = 0;
  std::string wrong;
  if (!LoadDictionaryIndex(prefix, driver != nullptr ? driver : "", indexed, wrong)) {
    return damaged(wrong);
  }
  long read = 0;
  long unread = 0;
  for (module.setPosition(sword::TOP); !module.popError(); module.increment()) {
    // The entry is copied first: asking for the key may read the entry again and free it.
    const std::string raw = module.getRawEntry();
    const std::string key = module.getKeyText();
    text::LexiconEntry entry;
    if (raw.empty() || !ParseLexiconEntry(raw, language, key, entry)) {
      // More unread than a tenth of the index fails the module whatever follows, and a damaged
      // one can be slow to read to its end.
      if (++unread * 10 > indexed) break;
      continue;
    }
    ++read;
    if (entries.emplace(entry.number, entry).second) ++imported;
  }
  if (read * 10 < indexed * 9) {
    return damaged("of the " + std::to_string(indexed) + " entries in its index " +
                   std::to_string(read) + " could be read");
  }
  return true;
}

}  // namespace

bool ImportLexicon(const std::string& directory, LexiconReport& report, std::string& error) {
  const auto library = OpenLibrary();
  std::map<std::string, text::LexiconEntry> entries;
  bool any = false;
  for (const auto& [name, module] : library->getModules()) {
    const bool greek = module->getConfig().has("Feature", "GreekDef");
    const bool hebrew = module->getConfig().has("Feature", "HebrewDef");
    if (!greek && !hebrew) continue;
    any = true;
    if (!ReadLexiconModule(*module, greek ? 'G' : 'H', entries,
                           greek ? report.greek : report.hebrew, error)) {
      return false;
    }
  }
  if (!any) {
    error =
        "no Strong's lexicon module is installed (Debian: sword-dict-strongs-greek, "
        "sword-dict-strongs-hebrew)";
    return false;
  }
  std::string text;
  for (const auto& [number, entry] : entries) {
    text += text::LexiconLine(entry);
    text += '\n';
  }
  const std::string file = directory + "/" + std::string(text::kLexiconFileName);
  platform::File out;
  std::error_code why;
  const int opened = platform::OpenFile(out, file, platform::OpenMode::kCreate);
  if (opened != platform::kOk) {
    why = platform::SystemError(out, opened);
  } else {
    platform::WriteBytes(out, text.data(), text.size());
    platform::CloseFile(out, &why);
  }
  if (why) {
    error = "cannot write " + file + ": " + why.message();
    return false;
  }
  return true;
}

}  // namespace importer
