#include "text/reference.h"

#include <array>
#include <optional>

namespace text {
namespace {

// A name as people write it, folded to a key: lower-case letters only, a numbered book's number
// first ("1 John", "I Jn.", "First John" and "1st John" all begin "1j").
struct Name {
  std::string_view key;
  std::uint8_t book;
};

constexpr Name kNames[] = {
    {"genesis", 1},
    {"gen", 1},
    {"ge", 1},
    {"gn", 1},
    {"exodus", 2},
    {"exod", 2},
    {"exo", 2},
    {"ex", 2},
    {"leviticus", 3},
    {"lev", 3},
    {"le", 3},
    {"lv", 3},
    {"numbers", 4},
    {"num", 4},
    {"nu", 4},
    {"nm", 4},
    {"nb", 4},
    {"deuteronomy", 5},
    {"deut", 5},
    {"deu", 5},
    {"de", 5},
    {"dt", 5},
    {"joshua", 6},
    {"josh", 6},
    {"jos", 6},
    {"jsh", 6},
    {"josue", 6},
    {"judges", 7},
    {"judg", 7},
    {"jdg", 7},
    {"jg", 7},
    {"jdgs", 7},
    {"ruth", 8},
    {"rth", 8},
    {"ru", 8},
    {"rut", 8},
    {"1samuel", 9},
    {"1sam", 9},
    {"1sa", 9},
    {"1sm", 9},
    {"2samuel", 10},
    {"2sam", 10},
    {"2sa", 10},
    {"2sm", 10},
    {"1kings", 11},
    {"1kgs", 11},
    {"1ki", 11},
    {"1kin", 11},
    {"3kings", 11},
    {"2kings", 12},
    {"2kgs", 12},
    {"2ki", 12},
    {"2kin", 12},
    {"4kings", 12},
    {"1chronicles", 13},
    {"1chron", 13},
    {"1chr", 13},
    {"1ch", 13},
    {"1paralipomena", 13},
    {"1paralipomenon", 13},
    {"2chronicles", 14},
    {"2chron", 14},
    {"2chr", 14},
    {"2ch", 14},
    {"2paralipomena", 14},
    {"2paralipomenon", 14},
    {"ezra", 15},
    {"ezr", 15},
    {"nehemiah", 16},
    {"neh", 16},
    {"ne", 16},
    {"nehemias", 16},
    {"esther", 17},
    {"esth", 17},
    {"est", 17},
    {"es", 17},
    {"job", 18},
    {"jb", 18},
    {"psalms", 19},
    {"psalm", 19},
    {"ps", 19},
    {"psa", 19},
    {"pss", 19},
    {"psm", 19},
    {"pslm", 19},
    {"proverbs", 20},
    {"prov", 20},
    {"pro", 20},
    {"prv", 20},
    {"pr", 20},
    {"ecclesiastes", 21},
    {"eccles", 21},
    {"eccl", 21},
    {"ecc", 21},
    {"ec", 21},
    {"qoh", 21},
    {"qoheleth", 21},
    {"songofsongs", 22},
    {"songofsolomon", 22},
    {"song", 22},
    {"sos", 22},
    {"so", 22},
    {"sng", 22},
    {"canticles", 22},
    {"canticleofcanticles", 22},
    {"cant", 22},
    {"isaiah", 23},
    {"isa", 23},
    {"is", 23},
    {"isaias", 23},
    {"jeremiah", 24},
    {"jer", 24},
    {"je", 24},
    {"jr", 24},
    {"jeremias", 24},
    {"lamentations", 25},
    {"lam", 25},
    {"la", 25},
    {"ezekiel", 26},
    {"ezek", 26},
    {"eze", 26},
    {"ezk", 26},
    {"ezechiel", 26},
    {"daniel", 27},
    {"dan", 27},
    {"da", 27},
    {"dn", 27},
    {"hosea", 28},
    {"hos", 28},
    {"ho", 28},
    {"osee", 28},
    {"joel", 29},
    {"joe", 29},
    {"jl", 29},
    {"amos", 30},
    {"amo", 30},
    {"am", 30},
    {"obadiah", 31},
    {"obad", 31},
    {"oba", 31},
    {"ob", 31},
    {"abdias", 31},
    {"jonah", 32},
    {"jon", 32},
    {"jnh", 32},
    {"jonas", 32},
    {"micah", 33},
    {"mic", 33},
    {"mc", 33},
    {"michaeas", 33},
    {"micheas", 33},
    {"nahum", 34},
    {"nah", 34},
    {"na", 34},
    {"habakkuk", 35},
    {"hab", 35},
    {"hb", 35},
    {"habacuc", 35},
    {"zephaniah", 36},
    {"zeph", 36},
    {"zep", 36},
    {"zp", 36},
    {"sophonias", 36},
    {"haggai", 37},
    {"hag", 37},
    {"hg", 37},
    {"aggaeus", 37},
    {"aggeus", 37},
    {"zechariah", 38},
    {"zech", 38},
    {"zec", 38},
    {"zc", 38},
    {"zacharias", 38},
    {"malachi", 39},
    {"mal", 39},
    {"ml", 39},
    {"malachias", 39},
    {"matthew", 40},
    {"matt", 40},
    {"mat", 40},
    {"mt", 40},
    {"mark", 41},
    {"mrk", 41},
    {"mar", 41},
    {"mk", 41},
    {"mr", 41},
    {"luke", 42},
    {"luk", 42},
    {"lk", 42},
    {"lu", 42},
    {"john", 43},
    {"joh", 43},
    {"jhn", 43},
    {"jn", 43},
    {"acts", 44},
    {"act", 44},
    {"ac", 44},
    {"romans", 45},
    {"rom", 45},
    {"ro", 45},
    {"rm", 45},
    {"1corinthians", 46},
    {"1cor", 46},
    {"1co", 46},
    {"2corinthians", 47},
    {"2cor", 47},
    {"2co", 47},
    {"galatians", 48},
    {"gal", 48},
    {"ga", 48},
    {"ephesians", 49},
    {"ephes", 49},
    {"eph", 49},
    {"philippians", 50},
    {"phil", 50},
    {"php", 50},
    {"phi", 50},
    {"pp", 50},
    {"colossians", 51},
    {"col", 51},
    {"1thessalonians", 52},
    {"1thess", 52},
    {"1thes", 52},
    {"1th", 52},
    {"2thessalonians", 53},
    {"2thess", 53},
    {"2thes", 53},
    {"2th", 53},
    {"1timothy", 54},
    {"1tim", 54},
    {"1ti", 54},
    {"1tm", 54},
    {"2timothy", 55},
    {"2tim", 55},
    {"2ti", 55},
    {"2tm", 55},
    {"titus", 56},
    {"tit", 56},
    {"ti", 56},
    {"philemon", 57},
    {"philem", 57},
    {"phlm", 57},
    {"phm", 57},
    {"hebrews", 58},
    {"heb", 58},
    {"james", 59},
    {"jas", 59},
    {"jam", 59},
    {"jm", 59},
    {"1peter", 60},
    {"1pet", 60},
    {"1pe", 60},
    {"1pt", 60},
    {"2peter", 61},
    {"2pet", 61},
    {"2pe", 61},
    {"2pt", 61},
    {"1john", 62},
    {"1jn", 62},
    {"1jo", 62},
    {"1joh", 62},
    {"1jhn", 62},
    {"2john", 63},
    {"2jn", 63},
    {"2jo", 63},
    {"2joh", 63},
    {"2jhn", 63},
    {"3john", 64},
    {"3jn", 64},
    {"3jo", 64},
    {"3joh", 64},
    {"3jhn", 64},
    {"jude", 65},
    {"jud", 65},
    {"jd", 65},
    {"jde", 65},
    {"revelation", 66},
    {"revelations", 66},
    {"rev", 66},
    {"re", 66},
    {"rv", 66},
    {"apocalypse", 66},
    {"apoc", 66},
};

constexpr BookGroup kGroups[] = {
    {"Old Testament", "OT", 1, 39},
    {"New Testament", "NT", 40, 66},
    {"Law", "Law", 1, 5},
    {"History", "History", 6, 17},
    {"Poetry", "Poetry", 18, 22},
    {"Prophets", "Prophets", 23, 39},
    {"Major Prophets", "Major Prophets", 23, 27},
    {"Minor Prophets", "Minor Prophets", 28, 39},
    {"Gospels", "Gospels", 40, 43},
    {"Paul", "Paul", 45, 57},
    {"General", "General", 58, 65},
};

constexpr int kOneChapterBooks[] = {31, 57, 63, 64, 65};  // OBA PHM JO2 JO3 JUD

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// The words of a name, each lower-cased, without blanks and dots.
std::vector<std::string> Words(std::string_view name) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : name) {
    if (IsBlank(c) || c == '.') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += Lower(c);
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// "1", "i", "first", "1st" and the like as the digit of a numbered book; 0 for none.
char OrdinalDigit(std::string_view word) {
  static constexpr std::array<std::array<std::string_view, 4>, 3> kOrdinals = {{
      {"1", "i", "first", "1st"},
      {"2", "ii", "second", "2nd"},
      {"3", "iii", "third", "3rd"},
  }};
  for (std::size_t n = 0; n < kOrdinals.size(); ++n) {
    for (const std::string_view form : kOrdinals[n]) {
      if (word == form) return static_cast<char>('1' + n);
    }
  }
  return 0;
}

// The key of a name: its ordinal as a digit, then its letters.
std::string NameKey(std::string_view name) {
  std::vector<std::string> words = Words(name);
  std::string key;
  if (words.empty()) return key;
  std::string& first = words.front();
  if (const char digit = OrdinalDigit(first); digit != 0 && words.size() > 1) {
    key += digit;
    words.erase(words.begin());
  } else if (first.size() > 1 && first[0] >= '1' && first[0] <= '3' && IsLetter(first[1])) {
    key += first[0];  // "1John", "2Cor"
    first.erase(0, 1);
  }
  for (const std::string& word : words) {
    for (const char c : word) {
      if (!IsLetter(c)) return {};
      key += c;
    }
  }
  return key;
}

int BookOfCode(std::string_view code) {
  const BookTable& catalogue = BookCatalogue();
  for (int row = 1; row <= kBooks; ++row) {
    if (SameIgnoringCase(catalogue[row].Code.view(), code)) return row;
  }
  return 0;
}

// A run of digits as a number from 1 to 9999; nothing for none, 0 or more digits.
std::optional<std::uint16_t> TakeNumber(std::string_view& text) {
  std::size_t i = 0;
  std::uint32_t value = 0;
  while (i < text.size() && IsDigit(text[i]) && i < 5) {
    value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
    ++i;
  }
  if (i == 0 || i == 5 || value == 0) return std::nullopt;
  text.remove_prefix(i);
  return static_cast<std::uint16_t>(value);
}

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
}

// How long the book at the front of an item is: one of our codes ("SA1 3:4", "JOH3:16"), else a
// name up to where the numbers begin ("1 John 4:8", "Song of Solomon 2:1", "John.3.16").
std::size_t BookLength(std::string_view item) {
  if (item.size() >= 3 && BookOfCode(item.substr(0, 3)) != 0 &&
      (item.size() == 3 || !(IsLetter(item[3]) || (IsDigit(item[2]) && IsDigit(item[3]))))) {
    return 3;
  }
  std::size_t i = 0;
  while (i < item.size() && IsDigit(item[i])) ++i;  // a numbered book's number
  while (i < item.size()) {
    const char c = item[i];
    if (IsLetter(c)) {
      ++i;
      continue;
    }
    if (!IsBlank(c) && c != '.') break;
    std::size_t next = i;
    while (next < item.size() && (IsBlank(item[next]) || item[next] == '.')) ++next;
    if (next == item.size() || !IsLetter(item[next])) break;
    i = next;
  }
  return i;
}

// Whether an item begins with a book rather than a number: a letter, or an ordinal number
// followed by a name ("1 John", "2Cor").
bool BeginsWithBook(std::string_view item) {
  std::size_t i = 0;
  while (i < item.size() && IsDigit(item[i])) ++i;
  if (i == 0) return !item.empty() && IsLetter(item[0]);
  if (i > 1) return false;
  while (i < item.size() && IsBlank(item[i])) ++i;
  return i < item.size() && IsLetter(item[i]);
}

// What the item before left for an item without a book.
struct Context {
  int book = 0;
  std::uint16_t chapter = 0;  // the chapter of a verse after a comma: a number is its verse
};

// The numbers of one item behind its book: "3:16", "3:16-18", "1:31-2:3", "23", "23-24", "3"
// in a book of one chapter, or nothing for the whole book.
bool ReadNumbers(std::string_view text, int book, std::uint16_t verseChapter, VerseSpan& span) {
  span = VerseSpan{};
  span.book = book;
  SkipBlanks(text);
  if (text.empty()) return verseChapter == 0;
  const std::optional<std::uint16_t> a = TakeNumber(text);
  if (!a) return false;
  std::optional<std::uint16_t> b;
  if (!text.empty() && (text.front() == ':' || text.front() == '.')) {
    text.remove_prefix(1);
    b = TakeNumber(text);
    if (!b) return false;
  }
  bool hasVerse = true;
  if (b) {
    span.firstChapter = *a;
    span.firstVerse = *b;
  } else if (verseChapter != 0 || HasOneChapter(book)) {
    span.firstChapter = verseChapter != 0 ? verseChapter : 1;
    span.firstVerse = *a;
  } else {
    span.firstChapter = *a;
    hasVerse = false;
  }
  SkipBlanks(text);
  if (text.empty()) {
    span.lastChapter = span.firstChapter;
    span.lastVerse = hasVerse ? span.firstVerse : kLastOne;
    return true;
  }
  if (text.front() != '-') return false;
  text.remove_prefix(1);
  SkipBlanks(text);
  // OSIS and some writers name the book again at the range's end: "John.3.16-John.3.18".
  if (BeginsWithBook(text)) {
    const std::size_t length = BookLength(text);
    if (BookNamed(text.substr(0, length)) != book) return false;
    text.remove_prefix(length);
    while (!text.empty() && (IsBlank(text.front()) || text.front() == '.')) text.remove_prefix(1);
  }
  const std::optional<std::uint16_t> c = TakeNumber(text);
  if (!c) return false;
  std::optional<std::uint16_t> d;
  if (!text.empty() && (text.front() == ':' || text.front() == '.')) {
    text.remove_prefix(1);
    d = TakeNumber(text);
    if (!d) return false;
  }
  SkipBlanks(text);
  if (!text.empty()) return false;
  if (d) {
    span.lastChapter = *c;
    span.lastVerse = *d;
  } else if (hasVerse) {
    span.lastChapter = span.firstChapter;
    span.lastVerse = *c;
  } else {
    span.lastChapter = *c;
    span.lastVerse = kLastOne;
  }
  return !span.EndsBefore(span.firstChapter, span.firstVerse);
}

void AppendRange(std::string& out, std::uint16_t chapter, std::uint16_t verse, bool withChapter) {
  if (withChapter) out += std::to_string(chapter);
  if (verse != kLastOne) {
    if (withChapter) out += ':';
    out += std::to_string(verse);
  }
}

}  // namespace

bool VerseSpan::Holds(std::uint32_t chapter, std::uint32_t verse) const {
  const bool fromStart = chapter > firstChapter || (chapter == firstChapter && verse >= firstVerse);
  return fromStart && !EndsBefore(chapter, verse);
}

bool VerseSpan::EndsBefore(std::uint32_t chapter, std::uint32_t verse) const {
  return chapter > lastChapter || (chapter == lastChapter && verse > lastVerse);
}

std::string SpanText(const VerseSpan& span) {
  std::string out(BookCatalogue()[span.book].Code.view());
  const bool wholeChapters = span.firstVerse == 1 && span.lastVerse == kLastOne;
  if (wholeChapters && span.firstChapter == 1 && span.lastChapter == kLastOne) return out;
  out += ' ';
  if (wholeChapters) {
    out += std::to_string(span.firstChapter);
    if (span.lastChapter != span.firstChapter) {
      out += '-';
      if (span.lastChapter != kLastOne) out += std::to_string(span.lastChapter);
    }
    return out;
  }
  out += std::to_string(span.firstChapter) + ':' + std::to_string(span.firstVerse);
  if (span.lastChapter == span.firstChapter && span.lastVerse == span.firstVerse) return out;
  out += '-';
  AppendRange(out, span.lastChapter, span.lastVerse, span.lastChapter != span.firstChapter);
  return out;
}

bool ParseReferences(std::string_view text, std::vector<VerseSpan>& spans, std::string& problem) {
  Context context;
  char separator = 0;  // what joined this item to the one before
  bool any = false;
  while (true) {
    const std::size_t end = text.find_first_of(";,");
    const std::string_view item = Trimmed(text.substr(0, end));
    if (!item.empty()) {
      VerseSpan span;
      std::uint16_t verseChapter = 0;
      std::string_view numbers = item;
      int book = context.book;
      if (BeginsWithBook(item)) {
        const std::size_t length = BookLength(item);
        book = BookNamed(item.substr(0, length));
        if (book == 0) {
          problem = "no book called '" + std::string(Trimmed(item.substr(0, length))) + "'";
          return false;
        }
        numbers = item.substr(length);
        while (!numbers.empty() && numbers.front() == '.') numbers.remove_prefix(1);
      } else if (book == 0) {
        problem = "'" + std::string(item) + "' names no book";
        return false;
      } else if (separator == ',') {
        verseChapter = context.chapter;
      }
      if (!ReadNumbers(numbers, book, verseChapter, span)) {
        problem = "'" + std::string(item) + "' is not a reference";
        return false;
      }
      spans.push_back(span);
      any = true;
      const bool endsInVerse = span.lastVerse != kLastOne && span.lastChapter != kLastOne;
      context.book = book;
      context.chapter = endsInVerse && !HasOneChapter(book) ? span.lastChapter : 0;
    }
    if (end == std::string_view::npos) break;
    separator = text[end];
    text.remove_prefix(end + 1);
  }
  if (!any) {
    problem = "no reference";
    return false;
  }
  return true;
}

int BookNamed(std::string_view name) {
  name = Trimmed(name);
  if (const int book = BookOfCode(name); book != 0) return book;
  const std::string key = NameKey(name);
  if (key.empty()) return 0;
  for (const Name& entry : kNames) {
    if (entry.key == key) return entry.book;
  }
  return 0;
}

int BookBeginningWith(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return 0;
  if (const int book = BookNamed(text); book != 0) return book;
  const BookTable& catalogue = BookCatalogue();
  for (int row = 1; row <= kBooks; ++row) {
    const std::string_view title = catalogue[row].Title.view();
    if (title.size() >= text.size() && SameIgnoringCase(title.substr(0, text.size()), text)) {
      return row;
    }
  }
  return 0;
}

bool HasOneChapter(int book) {
  for (const int one : kOneChapterBooks) {
    if (one == book) return true;
  }
  return false;
}

std::span<const BookGroup> BookGroups() {
  return kGroups;
}

bool SelectNamedBooks(std::string_view list, BookSelection& selection, std::string& problem) {
  const std::string_view all = list;
  const auto groupKey = [](std::string_view name) {
    std::string key;
    for (const char c : name) {
      if (!IsBlank(c)) key += Lower(c);
    }
    return key;
  };
  bool any = false;
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view item = Trimmed(list.substr(0, comma));
    if (!item.empty()) {
      int first = 0;
      int last = 0;
      const std::string key = groupKey(item);
      for (const BookGroup& group : kGroups) {
        if (key == groupKey(group.key) || key == groupKey(group.name)) {
          first = group.first;
          last = group.last;
        }
      }
      if (first == 0) {
        const std::size_t dash = item.find('-');
        first = BookNamed(item.substr(0, dash));
        last = dash == std::string_view::npos ? first : BookNamed(item.substr(dash + 1));
      }
      if (first == 0 || last == 0 || last < first) {
        problem = "no book or group called '" + std::string(item) + "'";
        return false;
      }
      for (int book = first; book <= last; ++book) selection.flag[book - 1] = 1;
      any = true;
    }
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  if (!any) {
    problem = "no book codes in '" + std::string(all) + "'";
    return false;
  }
  return true;
}

bool ChapterAndVerse(std::string_view reference, std::uint32_t& chapter, std::uint32_t& verse) {
  std::size_t i = 3;
  while (i < reference.size() && reference[i] == ' ') ++i;
  const auto number = [&](std::uint32_t& value) {
    const std::size_t start = i;
    value = 0;
    while (i < reference.size() && IsDigit(reference[i]) && i - start < 6) {
      value = value * 10 + static_cast<std::uint32_t>(reference[i++] - '0');
    }
    return i > start;
  };
  if (!number(chapter) || i >= reference.size() || reference[i++] != ':') return false;
  return number(verse) && i == reference.size();
}

}  // namespace text
