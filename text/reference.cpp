#include "text/reference.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/cp437.h"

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
    // The Spanish names and abbreviations, accents aside ("Génesis", "1 Crónicas", "Sal").
    {"exodo", 2},
    {"levitico", 3},
    {"numeros", 4},
    {"deuteronomio", 5},
    {"jueces", 7},
    {"jue", 7},
    {"rt", 8},
    {"1s", 9},
    {"2s", 10},
    {"1reyes", 11},
    {"1rey", 11},
    {"1r", 11},
    {"2reyes", 12},
    {"2rey", 12},
    {"2r", 12},
    {"1cronicas", 13},
    {"1cro", 13},
    {"1cr", 13},
    {"2cronicas", 14},
    {"2cro", 14},
    {"2cr", 14},
    {"esdras", 15},
    {"esd", 15},
    {"ester", 17},
    {"salmos", 19},
    {"lossalmos", 19},
    {"sal", 19},
    {"proverbios", 20},
    {"losproverbios", 20},
    {"eclesiastes", 21},
    {"ecl", 21},
    {"cantares", 22},
    {"cnt", 22},
    {"lamentaciones", 25},
    {"lm", 25},
    {"ezequiel", 26},
    {"oseas", 28},
    {"os", 28},
    {"abd", 31},
    {"miqueas", 33},
    {"miq", 33},
    {"mi", 33},
    {"sofonias", 36},
    {"sof", 36},
    {"hageo", 37},
    {"agg", 37},
    {"zacarias", 38},
    {"zac", 38},
    {"malaquias", 39},
    {"mateo", 40},
    {"marcos", 41},
    {"marc", 41},
    {"lucas", 42},
    {"luc", 42},
    {"lc", 42},
    {"juan", 43},
    {"hechos", 44},
    {"hech", 44},
    {"hch", 44},
    {"romanos", 45},
    {"1corintios", 46},
    {"2corintios", 47},
    {"galatas", 48},
    {"efesios", 49},
    {"efe", 49},
    {"ef", 49},
    {"filipenses", 50},
    {"fil", 50},
    {"colosenses", 51},
    {"1tesalonicenses", 52},
    {"1tes", 52},
    {"1ts", 52},
    {"2tesalonicenses", 53},
    {"2tes", 53},
    {"2ts", 53},
    {"1timoteo", 54},
    {"2timoteo", 55},
    {"tito", 56},
    {"filemon", 57},
    {"flm", 57},
    {"hebreos", 58},
    {"he", 58},
    {"santiago", 59},
    {"san", 59},
    {"stg", 59},
    {"1pedro", 60},
    {"1ped", 60},
    {"1p", 60},
    {"2pedro", 61},
    {"2ped", 61},
    {"2p", 61},
    {"1juan", 62},
    {"2juan", 63},
    {"3juan", 64},
    {"judas", 65},
    {"apocalipsis", 66},
    {"elapocalipsis", 66},
    {"ap", 66},
    {"revelationofjohn", 66},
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

// The base letter of U+00C0 to U+00FF ("é" is e, "Ñ" is N); "?" for the signs among them.
constexpr std::string_view kLatinLetters =
    "AAAAAAACEEEEIIIIDNOOOOO?OUUUUY??aaaaaaaceeeeiiiidnooooo?ouuuuy?y";

// The length of the UTF-8 sequence at the front of text and its character; 0 for none.
std::size_t Utf8Character(std::string_view text, char32_t& ch) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || text.size() < length) return 0;
  ch = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    ch = (ch << 6) | (byte(i) & 0x3F);
  }
  return length;
}

// What a character of pasted text stands for in a reference: a dash for every dash, a blank
// for every blank and bracket, nothing for quotes, the base letter of a Latin letter; '?' for
// anything else beyond ASCII.
std::string_view PlainCharacter(char32_t ch) {
  static constexpr std::string_view kDash = "-";
  static constexpr std::string_view kBlank = " ";
  if ((ch >= 0x2010 && ch <= 0x2015) || ch == 0x2212 || ch == 0xFE58 || ch == 0xFE63 ||
      ch == 0xFF0D) {
    return kDash;
  }
  if (ch == 0xA0 || (ch >= 0x2000 && ch <= 0x200B) || ch == 0x202F || ch == 0x205F ||
      ch == 0x3000 || ch == '(' || ch == ')' || ch == '[' || ch == ']') {
    return kBlank;
  }
  if ((ch >= 0x2018 && ch <= 0x201F) || ch == 0xAB || ch == 0xBB || ch == '"' || ch == '\'') {
    return {};
  }
  if (ch >= 0xC0 && ch <= 0xFF) return kLatinLetters.substr(ch - 0xC0, 1);
  return "?";
}

// A reference as pasted, in UTF-8 or typed in code page 437 (a byte that begins no UTF-8
// character is taken as one), in the ASCII forms the parser reads.
std::string PlainReference(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    char32_t ch = byte;
    std::size_t length = 1;
    if (byte >= 0x80) {
      length = Utf8Character(text, ch);
      if (length == 0) {
        ch = platform::Cp437ToUnicode(byte);
        length = 1;
      }
    }
    text.remove_prefix(length);
    if (ch < 0x80 && ch != '(' && ch != ')' && ch != '[' && ch != ']' && ch != '"' && ch != '\'') {
      plain += static_cast<char>(ch);
    } else {
      plain += PlainCharacter(ch);
    }
  }
  return plain;
}

// The words that stand for a chapter or a verse in "John ch. 3 v. 16", "vv. 16-18".
bool IsChapterWord(std::string_view word) {
  return word == "ch" || word == "chap" || word == "chapter" || word == "chapters";
}
bool IsVerseWord(std::string_view word) {
  return word == "v" || word == "vs" || word == "vv" || word == "ver" || word == "verse" ||
         word == "verses";
}
// The words that join the ends of a range: "3:16 through 18".
bool IsRangeWord(std::string_view word) {
  return word == "to" || word == "through" || word == "thru" || word == "till" || word == "until";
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

// The book whose name or abbreviation is exactly key; 0 for none.
int BookOfExactKey(std::string_view key) {
  for (const Name& entry : kNames) {
    if (entry.key == key) return entry.book;
  }
  return 0;
}

// The books with a name or abbreviation that begins with key, in catalogue order.
std::vector<int> BooksBeginning(std::string_view key) {
  std::vector<int> books;
  for (const Name& entry : kNames) {
    if (entry.key.starts_with(key) &&
        std::find(books.begin(), books.end(), entry.book) == books.end()) {
      books.push_back(entry.book);
    }
  }
  std::sort(books.begin(), books.end());
  return books;
}

// The books named after a saint, whose names may follow "St.", "Saint" or "San".
bool IsSaintsBook(int book) {
  return (book >= 40 && book <= 43) || (book >= 59 && book <= 65);
}

// The book of a name's key: a name or abbreviation; with a Roman numeral written against it
// ("IISam"); after "St.", "Saint" or "San" for a book named after a saint ("St. John"); a
// beginning of the names of one book only ("1 Chronicle", "Thessalonian", "Timoth"). 0 for
// none; could, when given, gets the books of a beginning that several have.
int BookOfKey(const std::string& key, std::vector<int>* could) {
  if (key.empty()) return 0;
  if (const int book = BookOfExactKey(key); book != 0) return book;
  const std::size_t digits = IsDigit(key.front()) ? 1 : 0;
  const std::string number = key.substr(0, digits);
  const std::string letters = key.substr(digits);
  // The Roman numeral's forms, the longest first, and what remains of the key after it.
  std::vector<std::string> numbered;
  if (digits == 0) {
    for (const std::string_view roman : {"iii", "ii", "i"}) {
      if (letters.size() > roman.size() && letters.starts_with(roman)) {
        numbered.push_back(std::to_string(roman.size()) + letters.substr(roman.size()));
      }
    }
  }
  for (const std::string& form : numbered) {
    if (const int book = BookOfExactKey(form); book != 0) return book;
  }
  for (const std::string_view saint : {"saint", "san", "st"}) {
    if (letters.size() > saint.size() && letters.starts_with(saint)) {
      const int book = BookOfExactKey(number + letters.substr(saint.size()));
      if (IsSaintsBook(book)) return book;
    }
  }
  if (letters.size() < 2) return 0;
  std::vector<int> books = BooksBeginning(key);
  for (std::size_t i = 0; books.empty() && i < numbered.size(); ++i) {
    books = BooksBeginning(numbered[i]);
  }
  if (books.size() == 1) return books.front();
  if (could != nullptr) *could = books;
  return 0;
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
    std::size_t wordEnd = next;
    std::string word;
    while (wordEnd < item.size() && IsLetter(item[wordEnd])) word += Lower(item[wordEnd++]);
    if (IsChapterWord(word) || IsVerseWord(word)) break;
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
  while (i < item.size() && (IsBlank(item[i]) || item[i] == '.')) ++i;  // "1. Cor"
  return i < item.size() && IsLetter(item[i]);
}

// What the item before left for an item without a book.
struct Context {
  int book = 0;
  std::uint16_t chapter = 0;  // the chapter of a verse after a comma: a number is its verse
};

// The numbers behind a book as people write them, rewritten as "3:16-18" or "4:6-end": blanks
// dropped ("3: 5-7"), "ch." and "chapter" dropped, "v.", "vv." or "verse" after a chapter read
// as ":", "to", "through" and the like as "-", a verse part's letter ("13a", "16b") and a
// translation's name at the end ("NIV") dropped, a period at the end dropped. When the range
// runs on into a book ("4:6-Matt 1:1"), other gets that end, from its book on. False for a
// word that is none of these.
bool CanonicalNumbers(std::string_view text, std::string& out, std::string_view& other) {
  enum class Last : std::uint8_t { kNothing, kNumber, kColon, kDash };
  Last last = Last::kNothing;
  bool blankBefore = false;
  bool colonOnThisSide = false;
  const auto dash = [&](std::size_t after) {
    std::string_view rest = text.substr(after);
    SkipBlanks(rest);
    const bool toTheEnd = rest.size() >= 3 && SameIgnoringCase(rest.substr(0, 3), "end") &&
                          (rest.size() == 3 || !IsLetter(rest[3]));
    if (BeginsWithBook(rest) && !toTheEnd) {
      other = rest;
      return true;
    }
    out += '-';
    last = Last::kDash;
    colonOnThisSide = false;
    return false;
  };
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (IsBlank(c)) {
      blankBefore = true;
      ++i;
      continue;
    }
    if (IsDigit(c)) {
      if (last == Last::kNumber) return false;  // "3 16"
      while (i < text.size() && IsDigit(text[i])) out += text[i++];
      // A verse part: "13a", "3:16b".
      if (i < text.size() && Lower(text[i]) >= 'a' && Lower(text[i]) <= 'e' &&
          (i + 1 == text.size() || !IsLetter(text[i + 1]))) {
        ++i;
      }
      last = Last::kNumber;
    } else if (c == ':' || c == '.') {
      ++i;
      std::string_view rest = text.substr(i);
      SkipBlanks(rest);
      if (c == '.' && rest.empty()) break;  // the end of a sentence
      out += ':';
      last = Last::kColon;
      colonOnThisSide = true;
    } else if (c == '-') {
      if (dash(i + 1)) return true;
      ++i;
    } else if (IsLetter(c)) {
      std::string word;
      std::size_t end = i;
      for (; end < text.size() && IsLetter(text[end]); ++end) word += Lower(text[end]);
      const bool known = IsRangeWord(word) || IsVerseWord(word) || IsChapterWord(word) ||
                         (word == "end" && (last == Last::kDash || last == Last::kColon));
      std::size_t nameEnd = end;
      while (nameEnd < text.size() && IsDigit(text[nameEnd])) ++nameEnd;
      if (!known && blankBefore && last == Last::kNumber &&
          Trimmed(text.substr(nameEnd)).find_first_not_of('.') == std::string_view::npos) {
        break;  // "NIV", "RV1909"
      }
      if (end < text.size() && text[end] == '.') ++end;
      if (IsRangeWord(word)) {
        if (dash(end)) return true;
      } else if (IsVerseWord(word)) {
        if (last == Last::kNumber && !colonOnThisSide) {
          out += ':';
          last = Last::kColon;
          colonOnThisSide = true;
        }
      } else if (word == "end" && (last == Last::kDash || last == Last::kColon)) {
        out += "end";
        last = Last::kNumber;
      } else if (!IsChapterWord(word)) {
        return false;
      }
      i = end;
    } else {
      return false;
    }
    blankBefore = false;
  }
  return true;
}

// The numbers of one item behind its book, as CanonicalNumbers writes them: "3:16", "3:16-18",
// "1:31-2:3", "23", "23-24", "4:6-end", "3" in a book of one chapter unless chapterFirst, or
// nothing for the whole book.
bool ReadNumbers(std::string_view text, int book, std::uint16_t verseChapter, bool chapterFirst,
                 VerseSpan& span) {
  span = VerseSpan{};
  span.book = book;
  if (text.empty()) return verseChapter == 0;
  const std::optional<std::uint16_t> a = TakeNumber(text);
  if (!a) return false;
  std::optional<std::uint16_t> b;
  if (!text.empty() && text.front() == ':') {
    text.remove_prefix(1);
    b = TakeNumber(text);
    if (!b) return false;
  }
  bool hasVerse = true;
  if (b) {
    span.firstChapter = *a;
    span.firstVerse = *b;
  } else if (verseChapter != 0 || (HasOneChapter(book) && !chapterFirst)) {
    span.firstChapter = verseChapter != 0 ? verseChapter : 1;
    span.firstVerse = *a;
  } else {
    span.firstChapter = *a;
    hasVerse = false;
  }
  if (text.empty()) {
    span.lastChapter = span.firstChapter;
    span.lastVerse = hasVerse ? span.firstVerse : kLastOne;
    return true;
  }
  if (text.front() != '-') return false;
  text.remove_prefix(1);
  if (text == "end") return true;  // to the end of the book
  const std::optional<std::uint16_t> c = TakeNumber(text);
  if (!c) return false;
  std::optional<std::uint16_t> d;
  if (!text.empty() && text.front() == ':') {
    text.remove_prefix(1);
    d = text == "end" ? std::optional<std::uint16_t>(kLastOne) : TakeNumber(text);
    if (!d) return false;
    if (*d == kLastOne) text = {};  // to the end of the chapter
  }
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

// The short English name of a book: its title without the other names in brackets.
std::string ShortTitle(int book) {
  const std::string_view title = BookCatalogue()[book].Title.view();
  return std::string(title.substr(0, std::min(title.find(" ("), title.size())));
}

// Why a name at the front of an item names no book: unknown, or the beginning of the names of
// several ("'Jo' could be Joshua, Job, Joel, Jonah or John").
std::string NoBookCalled(std::string_view name) {
  const std::vector<int> could = BooksANameCouldBe(name);
  if (could.size() < 2) return "no book called '" + std::string(name) + "'";
  std::string books;
  for (std::size_t i = 0; i < could.size(); ++i) {
    if (i > 0) books += i + 1 == could.size() ? " or " : ", ";
    books += ShortTitle(could[i]);
  }
  return "'" + std::string(name) + "' could be " + books;
}

// The book at the front of an item, the numbers behind it, and whether they follow a dot
// directly, as OSIS writes a chapter ("Jude.1").
struct BookAtFront {
  int book = 0;
  std::string_view numbers;
  bool chapterFirst = false;
};
BookAtFront TakeBook(std::string_view item) {
  BookAtFront front;
  const std::size_t length = BookLength(item);
  front.book = BookNamed(item.substr(0, length));
  front.numbers = item.substr(length);
  front.chapterFirst =
      front.numbers.size() > 1 && front.numbers[0] == '.' && IsDigit(front.numbers[1]);
  while (!front.numbers.empty() && front.numbers.front() == '.') front.numbers.remove_prefix(1);
  return front;
}

// "23rd Psalm" as "Psalm 23"; the item itself otherwise.
std::string PsalmByItsNumber(std::string_view item) {
  std::size_t i = 0;
  while (i < item.size() && IsDigit(item[i])) ++i;
  if (i == 0 || i + 2 > item.size()) return std::string(item);
  const std::string suffix{Lower(item[i]), Lower(item[i + 1])};
  if (suffix != "st" && suffix != "nd" && suffix != "rd" && suffix != "th") {
    return std::string(item);
  }
  std::string_view name = Trimmed(item.substr(i + 2));
  if (name.empty() || BookNamed(name) != 19) return std::string(item);
  return std::string(name) + " " + std::string(item.substr(0, i));
}

// "1-3 John", "1–2 Kings": the numbered books of one name, whole; false when the item is not
// such a run.
bool NumberedBooks(std::string_view item, std::vector<VerseSpan>& spans) {
  if (item.size() < 5 || item[0] < '1' || item[0] > '3') return false;
  std::string_view rest = item.substr(1);
  SkipBlanks(rest);
  if (rest.empty() || rest.front() != '-') return false;
  rest.remove_prefix(1);
  SkipBlanks(rest);
  if (rest.empty() || rest.front() < '1' || rest.front() > '3') return false;
  const char lastDigit = rest.front();
  const std::string_view name = Trimmed(rest.substr(1));
  if (name.empty() || !IsLetter(name.front()) ||
      name.find_first_of("0123456789:") != std::string_view::npos) {
    return false;
  }
  const int first = BookNamed(std::string(1, item[0]) + " " + std::string(name));
  const int last = BookNamed(std::string(1, lastDigit) + " " + std::string(name));
  if (first == 0 || last < first || last - first > 2) return false;
  for (int book = first; book <= last; ++book) spans.push_back(VerseSpan{.book = book});
  return true;
}

// One item of a list, its spans appended; false with a message in problem.
bool ParseItem(std::string_view given, char separator, Context& context,
               std::vector<VerseSpan>& spans, std::string& problem) {
  const std::string rewritten = PsalmByItsNumber(given);
  const std::string_view item = rewritten;
  if (NumberedBooks(item, spans)) {
    context = Context{spans.back().book, 0};
    return true;
  }
  const std::string notReference = "'" + std::string(given) + "' is not a reference";
  BookAtFront front{context.book, item, false};
  std::uint16_t verseChapter = 0;
  if (BeginsWithBook(item)) {
    front = TakeBook(item);
    if (front.book == 0) {
      problem = NoBookCalled(Trimmed(item.substr(0, BookLength(item))));
      return false;
    }
  } else if (front.book == 0) {
    problem = "'" + std::string(given) + "' names no book";
    return false;
  } else if (separator == ',') {
    verseChapter = context.chapter;
  }
  std::string numbers;
  std::string_view otherEnd;
  VerseSpan span;
  if (!CanonicalNumbers(front.numbers, numbers, otherEnd) ||
      !ReadNumbers(numbers, front.book, verseChapter, front.chapterFirst, span)) {
    problem = notReference;
    return false;
  }
  if (!otherEnd.empty()) {
    // The range's end names a book: the same one again ("John.3.16-John.3.18"), or a later one
    // whose verses up to that end follow the books between.
    const BookAtFront end = TakeBook(otherEnd);
    std::string endNumbers;
    std::string_view beyond;
    VerseSpan last;
    if (end.book == 0) {
      problem = NoBookCalled(Trimmed(otherEnd.substr(0, BookLength(otherEnd))));
      return false;
    }
    if (end.book < front.book || !CanonicalNumbers(end.numbers, endNumbers, beyond) ||
        !beyond.empty() || numbers.find('-') != std::string::npos ||
        !ReadNumbers(endNumbers, end.book, 0, end.chapterFirst, last)) {
      problem = notReference;
      return false;
    }
    if (end.book == front.book) {
      span.lastChapter = last.lastChapter;
      span.lastVerse = last.lastVerse;
      if (span.EndsBefore(span.firstChapter, span.firstVerse)) {
        problem = notReference;
        return false;
      }
    } else {
      span.lastChapter = kLastOne;
      span.lastVerse = kLastOne;
      spans.push_back(span);
      for (int book = front.book + 1; book < end.book; ++book) {
        spans.push_back(VerseSpan{.book = book});
      }
      span = last;
      span.firstChapter = 1;
      span.firstVerse = 1;
    }
  }
  spans.push_back(span);
  const bool endsInVerse = span.lastVerse != kLastOne && span.lastChapter != kLastOne;
  context.book = span.book;
  context.chapter = endsInVerse && !HasOneChapter(span.book) ? span.lastChapter : 0;
  return true;
}

void AppendRange(std::string& out, std::uint16_t chapter, std::uint16_t verse, bool withChapter) {
  if (verse == kLastOne) {
    out += std::to_string(chapter) + ":end";  // from a verse to the end of a chapter
    return;
  }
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
      out += span.lastChapter != kLastOne ? std::to_string(span.lastChapter) : "end";
    }
    return out;
  }
  out += std::to_string(span.firstChapter) + ':' + std::to_string(span.firstVerse);
  if (span.lastChapter == span.firstChapter && span.lastVerse == span.firstVerse) return out;
  out += '-';
  if (span.lastChapter == kLastOne) return out + "end";
  AppendRange(out, span.lastChapter, span.lastVerse, span.lastChapter != span.firstChapter);
  return out;
}

bool ParseReferences(std::string_view given, std::vector<VerseSpan>& spans, std::string& problem) {
  const std::string plain = PlainReference(given);
  std::string_view text = plain;
  Context context;
  char separator = 0;  // what joined this item to the one before
  bool any = false;
  while (true) {
    const std::size_t end = text.find_first_of(";,");
    const std::string_view item = Trimmed(text.substr(0, end));
    if (!item.empty()) {
      if (!ParseItem(item, separator, context, spans, problem)) return false;
      any = true;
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

int BookNamed(std::string_view given) {
  const std::string plain = PlainReference(given);
  const std::string_view name = Trimmed(plain);
  if (const int book = BookOfCode(name); book != 0) return book;
  return BookOfKey(NameKey(name), nullptr);
}

std::vector<int> BooksANameCouldBe(std::string_view given) {
  std::vector<int> could;
  const std::string plain = PlainReference(given);
  const std::string_view name = Trimmed(plain);
  if (const int book = BookOfCode(name); book != 0) return {book};
  if (const int book = BookOfKey(NameKey(name), &could); book != 0) return {book};
  return could;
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
