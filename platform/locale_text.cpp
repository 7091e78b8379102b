/*
 * Converts text between the locale's character set and code page 437, and UTF-8 text to the
 * locale's set. Text coming in is held to a strict rule: LocaleToCp437 stops at the first
 * character it cannot take and says why. Text going out is not refused; what the target set lacks
 * falls back to ASCII through AppendAscii. The conversions take the charset as an argument and
 * share no state; LocaleCharset asks the system for it once.
 */
#include "platform/locale_text.h"

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <optional>

#include "platform/cp437.h"
#include "platform/near_forms.h"
#include "platform/utf8.h"

namespace platform {
namespace {

// Folds a to z by hand, so the result does not depend on the locale in force. Lengths must match:
// "utf-8" equals "UTF-8" but not "UTF8".
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

std::string CodePoint(char32_t ch) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(ch));
  return text;
}

std::string Byte(unsigned char b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", b);
  return text;
}

// Codes that pass through as they are: the printable ASCII and the line and tab controls.
bool PassesAsItIs(unsigned char b) {
  return (b >= 0x20 && b < 0x7F) || b == '\t' || b == '\n' || b == '\r';
}

// Tries the glyph itself, then a letter, then a symbol; '?' marks what has none of them.
void AppendAscii(std::string& out, char32_t glyph) {
  if (glyph >= 0x20 && glyph < 0x7F) {
    out += static_cast<char>(glyph);
  } else if (const char* letter = AsciiLetterOf(glyph)) {
    out += letter;
  } else if (const char* symbol = AsciiSymbolOf(glyph)) {
    out += symbol;
  } else {
    out += '?';
  }
}

}  // namespace

Charset CharsetNamed(std::string_view codeset) {
  if (SameName(codeset, "UTF-8") || SameName(codeset, "UTF8")) return Charset::kUtf8;
  // Any other name, "ISO-8859-15" for one, counts as ASCII, the narrowest set.
  if (SameName(codeset, "ISO-8859-1") || SameName(codeset, "ISO8859-1")) return Charset::kLatin1;
  return Charset::kAscii;
}

Charset LocaleCharset() {
  static const Charset charset = [] {
    // Without this call the program stays in the "C" locale, and nl_langinfo would report that
    // one's codeset whatever the environment says.
    std::setlocale(LC_CTYPE, "");
    return CharsetNamed(nl_langinfo(CODESET));
  }();
  return charset;
}

// On failure `out` keeps the part converted so far; on success `problem` is left as it was. `text`
// must not view `out`, which is cleared first.
bool LocaleToCp437(std::string_view text, Charset charset, std::string& out, std::string& problem) {
  out.clear();
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // An ASCII or Latin-1 byte is its own code point; only UTF-8 needs decoding below.
    char32_t ch = lead;
    std::size_t next = at + 1;
    if (lead >= 0x80 && charset == Charset::kAscii) {
      problem = "byte " + Byte(lead) +
                " is not ASCII, the character set of this locale (set LANG to a UTF-8 locale)";
      return false;
    }
    if (lead >= 0x80 && charset == Charset::kUtf8) {
      const Utf8Sequence sequence = ReadUtf8Sequence(text.substr(at));
      if (sequence.status != Utf8Status::kComplete) {
        // Names the last byte counted in the failed sequence, so `length` must be at least 1 here.
        problem = "byte " + Byte(static_cast<unsigned char>(text[at + sequence.length - 1])) +
                  " is not UTF-8, the character set of this locale";
        return false;
      }
      ch = sequence.codePoint;
      next = at + sequence.length;
    }
    // A tab stays a tab, as typed into a field; other control codes have no glyph to stand for.
    const int code = ch == '\t' ? '\t' : TypedToCp437(ch);
    if (code < 0) {
      std::string shown;
      if (charset == Charset::kUtf8 && ch >= 0x20) AppendUtf8(shown, ch);
      problem = "the character " + (shown.empty() ? "" : "\"" + shown + "\" ") + "(" +
                CodePoint(ch) + ") is not in code page 437";
      return false;
    }
    if (ch != '\t' && (code == '\n' || code == '\r')) {
      // The glyphs of LF and CR would end the line of the word: no verse could hold it.
      std::string shown;
      AppendUtf8(shown, ch);
      problem = "the character \"" + shown + "\" (" + CodePoint(ch) +
                ") stands for a line end in code page 437";
      return false;
    }
    out += static_cast<char>(code);
    at = next;
  }
  return true;
}

// Code 0x82 (é) becomes C3 A9 in UTF-8 and E9 in Latin-1.
std::string Cp437ToLocale(std::string_view text, Charset charset) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (PassesAsItIs(b)) {
      out += c;
      continue;
    }
    const char32_t glyph = Cp437ToUnicode(b);
    switch (charset) {
      case Charset::kUtf8:
        AppendUtf8(out, glyph);
        break;
      case Charset::kLatin1:
        // Latin-1 has control codes, not glyphs, from 0x80 to 0x9F.
        if (glyph >= 0xA0 && glyph <= 0xFF) {
          out += static_cast<char>(glyph);
        } else {
          AppendAscii(out, glyph);
        }
        break;
      case Charset::kAscii:
        AppendAscii(out, glyph);
        break;
    }
  }
  return out;
}

namespace {

// Calls take(code point) for each character of the text, and take(nothing) for a byte that is
// not UTF-8.
template <typename Take>
void EachCharacter(std::string_view utf8, Take take) {
  while (!utf8.empty()) {
    const Utf8Sequence sequence = ReadUtf8Sequence(utf8);
    if (sequence.status == Utf8Status::kComplete) {
      take(sequence.codePoint);
      utf8.remove_prefix(sequence.length);
    } else {
      take(std::optional<char32_t>());
      // Skipping a single byte lets reading resume at the next one: a final E2 80 gives two '?'.
      utf8.remove_prefix(1);
    }
  }
}

// Below these bounds a code point equals its byte, which lets Utf8ToLocale simply cast it.
bool Holds(Charset charset, char32_t c) {
  switch (charset) {
    case Charset::kUtf8:
      return true;
    case Charset::kLatin1:
      return c <= 0xFF;
    case Charset::kAscii:
      return c < 0x80;
  }
  return false;
}

}  // namespace

std::string Utf8ToLocale(std::string_view utf8, Charset charset) {
  // UTF-8 is copied unchecked, malformed bytes included.
  if (charset == Charset::kUtf8) return std::string(utf8);
  std::string out;
  EachCharacter(utf8, [&](std::optional<char32_t> c) {
    if (!c) {
      out += '?';
    } else if (Holds(charset, *c)) {
      out += static_cast<char>(*c);
    } else {
      AppendAscii(out, *c);
    }
  });
  return out;
}

bool CharsetHolds(std::string_view utf8, Charset charset) {
  bool holds = true;
  // `c` is tested before `*c`, so a malformed byte makes the answer false, even for UTF-8. Empty
  // text gives true.
  EachCharacter(utf8, [&](std::optional<char32_t> c) { holds = holds && c && Holds(charset, *c); });
  return holds;
}

}  // namespace platform
