#include "platform/keys.h"

#include <array>

#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/utf8.h"

namespace platform {
namespace {

using namespace key;

DecodedKey Key(std::size_t consumed, std::uint8_t code) {
  return {consumed, 1, {code, 0}};
}
DecodedKey Extended(std::size_t consumed, std::uint8_t scan) {
  return {consumed, 2, {0, scan}};
}
DecodedKey Dropped(std::size_t consumed) {
  return {consumed, 0, {}};
}
DecodedKey NeedMore() {
  return {};
}

// Letter finals of CSI and SS3 sequences: cursor keys, Home and End, F1 to F4.
std::uint8_t LetterScan(char final) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return static_cast<std::uint8_t>(kF1 + final - 'P');
    default:
      return 0;
  }
}

// `ESC [ n ~` keys of the VT220, xterm, rxvt, screen and the Linux console.
std::uint8_t TildeScan(int number) {
  switch (number) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kIns;
    case 3:
      return kDel;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPgUp;
    case 6:
      return kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<std::uint8_t>(kF1 + number - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<std::uint8_t>(kF1 + 5 + number - 17);
    default:
      return 0;
  }
}

DecodedKey FromScan(std::size_t consumed, std::uint8_t scan) {
  return scan != 0 ? Extended(consumed, scan) : Dropped(consumed);
}

// After `ESC [` or `ESC O`: parameters, then a final byte. Modifiers (`ESC [ 1 ; 5 A`) are
// not told apart; the key comes as without them.
DecodedKey DecodeSequence(std::string_view input, bool settled, bool csi) {
  std::size_t i = 2;
  int number = 0;
  bool first = true;
  for (; i < input.size(); ++i) {
    const auto b = static_cast<unsigned char>(input[i]);
    if (b >= '0' && b <= '9') {
      if (first && number < 1000) number = number * 10 + (b - '0');
    } else if (b == ';' || (csi && b >= 0x20 && b <= 0x3F)) {
      first = false;
    } else if (b >= 0x40 && b <= 0x7E) {
      if (!csi) return FromScan(i + 1, LetterScan(static_cast<char>(b)));
      return FromScan(i + 1, b == '~' ? TildeScan(number) : LetterScan(static_cast<char>(b)));
    } else {
      // Not a sequence after all: the Esc key, then the bytes as typed.
      return Key(1, kEsc);
    }
  }
  return settled ? Key(1, kEsc) : NeedMore();
}

// The keys of a US keyboard by rows, plain and shifted: the characters of one row and the PC
// scan code of its first key, as Alt with it reports it; the keys after it count on from there.
struct AltRow {
  std::string_view keys;
  std::uint8_t firstScan;
};
constexpr AltRow kAltRows[] = {
    {"1234567890-=", 120},
    {"!@#$%^&*()_+", 120},
    {"qwertyuiop[]", 16},
    {"QWERTYUIOP{}", 16},
    {"asdfghjkl;'`", 30},
    {"ASDFGHJKL:\"~", 30},
    {"\\zxcvbnm,./", 43},
    {"|ZXCVBNM<>?", 43},
    {" ", 57},
    {"\r", 28},
    {"\n", 28},
    {"\b", 14},
    {"\x7f", 14},
    {"\t", 165},
};

// Alt's scan code for each byte; 0 where no key gives it: Alt+A is 30, Alt+1 is 120, Alt+Enter
// 28, Alt+Tab 165.
constexpr std::array<std::uint8_t, 256> kAltScans = [] {
  std::array<std::uint8_t, 256> scans{};
  for (const AltRow& row : kAltRows) {
    for (std::size_t i = 0; i < row.keys.size(); ++i) {
      scans[static_cast<unsigned char>(row.keys[i])] = static_cast<std::uint8_t>(row.firstScan + i);
    }
  }
  return scans;
}();

// A terminal sends Alt with a key as Esc and the key's byte; the PC has an extended key for it.
// Esc before any other byte is the Esc key, and the byte follows as typed.
DecodedKey DecodeAlt(std::string_view input) {
  const std::uint8_t scan = kAltScans[static_cast<unsigned char>(input[1])];
  return scan != 0 ? Extended(2, scan) : Key(1, kEsc);
}

DecodedKey DecodeEscape(std::string_view input, bool settled) {
  if (input.size() < 2) return settled ? Key(1, kEsc) : NeedMore();
  // Esc [ and Esc O begin sequences; alone and settled they are Alt+[ and Alt+O.
  if (input.size() == 2 && (input[1] == '[' || input[1] == 'O')) {
    return settled ? DecodeAlt(input) : NeedMore();
  }
  if (input[1] == '[') {
    // The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
    if (input.size() >= 3 && input[2] == '[') {
      if (input.size() < 4) return settled ? Key(1, kEsc) : NeedMore();
      const char final = input[3];
      if (final >= 'A' && final <= 'E') {
        return Extended(4, static_cast<std::uint8_t>(kF1 + final - 'A'));
      }
      return Dropped(4);
    }
    return DecodeSequence(input, settled, true);
  }
  if (input[1] == 'O') return DecodeSequence(input, settled, false);
  return DecodeAlt(input);
}

// A dash or quote that code page 437 lacks, as pasted from typeset text ("Jn 3:16–18"), typed
// as its ASCII form; -1 for any other character.
int AsciiFormOf(char32_t ch) {
  if ((ch >= 0x2010 && ch <= 0x2015) || ch == 0x2212) return '-';
  if (ch == 0x2018 || ch == 0x2019) return '\'';
  if (ch == 0x201C || ch == 0x201D) return '"';
  return -1;
}

DecodedKey DecodeUtf8(std::string_view input, bool settled) {
  const Utf8Sequence sequence = ReadUtf8Sequence(input);
  switch (sequence.status) {
    case Utf8Status::kComplete: {
      int code = TypedToCp437(sequence.codePoint);
      if (code < 0) code = AsciiFormOf(sequence.codePoint);
      return code >= 0 ? Key(sequence.length, static_cast<std::uint8_t>(code))
                       : Dropped(sequence.length);
    }
    case Utf8Status::kTruncated:
      return settled ? Dropped(1) : NeedMore();
    default:
      return Dropped(sequence.length);
  }
}

}  // namespace

DecodedKey DecodeKey(std::string_view input, bool settled, TypedCharset charset) {
  const auto b = static_cast<unsigned char>(input[0]);
  if (b == kEsc) return DecodeEscape(input, settled);
  if (b >= 0x80 && charset == TypedCharset::kLatin1) {
    // A Latin-1 byte is its own code point; C1 controls and letters code page 437 lacks go.
    const int code = b >= 0xA0 ? TypedToCp437(b) : -1;
    return code >= 0 ? Key(1, static_cast<std::uint8_t>(code)) : Dropped(1);
  }
  if (b >= 0x80) return DecodeUtf8(input, settled);
  switch (b) {
    case 0:
      return Dropped(1);  // a lone 0 would read as the start of an extended key
    case '\n':
    case '\r':
      return Key(1, 13);
    case 127:
      return Key(1, 8);
    default:
      return Key(1, b);
  }
}

void KeyReader::Feed(std::string_view bytes, std::uint64_t now) {
  pending_.append(bytes);
  lastArrival_ = now;
}

std::optional<std::uint8_t> KeyReader::Next(std::uint64_t now) {
  const bool settled = now - lastArrival_ >= kEscDelayMilliseconds;
  while (ready_.empty() && !pending_.empty()) {
    const DecodedKey key = DecodeKey(pending_, settled, charset_);
    if (key.consumed == 0) break;
    pending_.erase(0, key.consumed);
    for (int i = 0; i < key.length; ++i) ready_.push_back(key.bytes[i]);
  }
  if (ready_.empty()) return std::nullopt;
  const std::uint8_t code = ready_.front();
  ready_.pop_front();
  return code;
}

int KeyReader::WaitMilliseconds(std::uint64_t now) const {
  if (pending_.empty()) return -1;
  const std::uint64_t waited = now - lastArrival_;
  return waited >= kEscDelayMilliseconds ? 0 : static_cast<int>(kEscDelayMilliseconds - waited);
}

}  // namespace platform
