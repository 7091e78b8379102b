#include "platform/keys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace platform {
namespace {

using Keys = std::vector<int>;

// Every key in `bytes`, fed at once and read after the Esc delay has passed.
Keys Decode(std::string_view bytes) {
  KeyReader reader;
  reader.Feed(bytes, 0);
  Keys keys;
  while (auto key = reader.Next(kEscDelayMilliseconds)) keys.push_back(*key);
  return keys;
}

std::string Printable(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F) {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out;
}

TEST(Keys, TerminalBytesBecomePcKeyCodes) {
  const struct {
    std::string bytes;
    Keys keys;
  } kCases[] = {
      // Typed characters, pasted text and control keys.
      {"abc", {'a', 'b', 'c'}},
      {"Gen 1:1\r", {'G', 'e', 'n', ' ', '1', ':', '1', 13}},
      {"\r", {13}},
      {"\n", {13}},
      {"\x7F", {8}},
      {"\b", {8}},
      {"\t", {9}},
      {"\x01", {1}},
      {"\x11", {17}},
      {"\x19", {25}},
      {"\x1A", {26}},
      {std::string(1, '\0'), {}},
      // UTF-8: code page 437 characters become their codes, dashes and quotes it lacks their
      // ASCII forms, others are dropped.
      {"\xC3\xA9", {130}},
      {"\xE2\x80\x93", {'-'}},
      {"\xE2\x80\x94", {'-'}},
      {"\xE2\x80\x9C\xE2\x80\x9D", {'"', '"'}},
      {"\xE2\x80\x99", {'\''}},
      {"\xE2\x82\xAC", {}},
      {"\xE2\x96\xBC", {31}},
      {"\xE2\x94\x80", {196}},
      {"\xC2\xA0", {255}},
      {"\xE2\x82\xAC", {}},
      {"\xF0\x9F\x98\x80", {}},
      {"\xE0\x80\xAF", {}},
      {"\xC3", {}},
      {"\xC3(", {'('}},
      {"\x80x", {'x'}},
      // Esc alone, and Esc before bytes that make no sequence; Esc before a key is Alt+key.
      {"\x1B", {27}},
      {"\x1B\x1B", {27, 27}},
      {"\x1Bx", {0, 45}},
      {"\x1B[", {0, 26}},
      {"\x1BO", {0, 24}},
      {"\x1B[1", {27, '[', '1'}},
      // Cursor keys in CSI and SS3 forms.
      {"\x1B[A", {0, 72}},
      {"\x1B[B", {0, 80}},
      {"\x1B[C", {0, 77}},
      {"\x1B[D", {0, 75}},
      {"\x1BOA", {0, 72}},
      {"\x1BOB", {0, 80}},
      {"\x1BOC", {0, 77}},
      {"\x1BOD", {0, 75}},
      {"\x1B[1;5A", {0, 72}},
      // Home, End, Ins, Del, PgUp, PgDn of xterm, tmux and screen, rxvt and the Linux console.
      {"\x1B[H", {0, 71}},
      {"\x1B[F", {0, 79}},
      {"\x1BOH", {0, 71}},
      {"\x1BOF", {0, 79}},
      {"\x1B[1~", {0, 71}},
      {"\x1B[4~", {0, 79}},
      {"\x1B[7~", {0, 71}},
      {"\x1B[8~", {0, 79}},
      {"\x1B[2~", {0, 82}},
      {"\x1B[3~", {0, 83}},
      {"\x1B[3;2~", {0, 83}},
      {"\x1B[5~", {0, 73}},
      {"\x1B[6~", {0, 81}},
      // F1 to F10.
      {"\x1BOP", {0, 59}},
      {"\x1BOQ", {0, 60}},
      {"\x1BOR", {0, 61}},
      {"\x1BOS", {0, 62}},
      {"\x1B[1;2P", {0, 59}},
      {"\x1B[11~", {0, 59}},
      {"\x1B[14~", {0, 62}},
      {"\x1B[15~", {0, 63}},
      {"\x1B[[A", {0, 59}},
      {"\x1B[[E", {0, 63}},
      {"\x1B[17~", {0, 64}},
      {"\x1B[18~", {0, 65}},
      {"\x1B[19~", {0, 66}},
      {"\x1B[20~", {0, 67}},
      {"\x1B[21~", {0, 68}},
      // Sequences of keys that have no PC code are dropped whole.
      {"\x1B[200~", {}},
      {"\x1B[Z", {}},
      {"\x1B[23~x", {'x'}},
      {"\x1B[[Zx", {'x'}},
      // Keys in a row, as a fast typist or a paste gives them.
      {"a\x1B[Ab", {'a', 0, 72, 'b'}},
      {"\x1B[6~\x1B[6~\r", {0, 81, 0, 81, 13}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Decode(c.bytes), c.keys) << "bytes: " << Printable(c.bytes);
  }
}

// Esc and a key within the Esc delay is how a terminal sends Alt with that key: the PC gives
// an extended key with the scan code of the key, shifted or not.
TEST(Keys, EscThenAKeyIsAltWithThePcScanCode) {
  const struct {
    char key;
    int scan;
  } kAlt[] = {
      {'a', 30},  {'A', 30},  {'q', 16},  {'p', 25},    {'l', 38},  {'z', 44},
      {'m', 50},  {'1', 120}, {'!', 120}, {'9', 128},   {'0', 129}, {'-', 130},
      {'=', 131}, {'+', 131}, {';', 39},  {'\'', 40},   {'`', 41},  {'\\', 43},
      {',', 51},  {'.', 52},  {'/', 53},  {'[', 26},    {']', 27},  {'O', 24},
      {' ', 57},  {'\r', 28}, {'\n', 28}, {'\x7F', 14}, {'\b', 14}, {'\t', 165},
  };
  for (const auto& c : kAlt) {
    const std::string bytes = std::string("\x1B") + c.key;
    EXPECT_EQ(Decode(bytes), (Keys{0, c.scan})) << "bytes: " << Printable(bytes);
  }
  const struct {
    std::string bytes;
    Keys keys;
  } kCases[] = {
      // Not Alt: Esc before a control key other than Enter, Backspace and Tab, or before a
      // character beyond ASCII, is Esc and then that key.
      {"\x1B\x03", {27, 3}},
      {"\x1B\xC3\xA9", {27, 130}},
      // Alt keys in a row, and among other keys.
      {"\x1Bq\x1Bw", {0, 16, 0, 17}},
      {"x\x1Bq\x1B[A", {'x', 0, 16, 0, 72}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Decode(c.bytes), c.keys) << "bytes: " << Printable(c.bytes);
  }
}

TEST(Keys, AltKeyNeedsItsKeyWithinTheEscDelay) {
  KeyReader reader;
  reader.Feed("\x1B", 0);
  EXPECT_EQ(reader.Next(10), std::nullopt);
  reader.Feed("a", 20);
  EXPECT_EQ(reader.Next(20), 0);
  EXPECT_EQ(reader.Next(20), 30);
  reader.Feed("\x1B", 100);
  EXPECT_EQ(reader.Next(100 + kEscDelayMilliseconds), 27);
  reader.Feed("a", 100 + kEscDelayMilliseconds + 1);
  EXPECT_EQ(reader.Next(100 + kEscDelayMilliseconds + 1), 'a');
}

TEST(Keys, LoneEscWaitsForTheRestOfASequence) {
  KeyReader reader;
  EXPECT_EQ(reader.WaitMilliseconds(0), -1);
  reader.Feed("\x1B", 100);
  EXPECT_EQ(reader.Next(100), std::nullopt);
  EXPECT_EQ(reader.WaitMilliseconds(110), static_cast<int>(kEscDelayMilliseconds) - 10);
  EXPECT_EQ(reader.Next(100 + kEscDelayMilliseconds - 1), std::nullopt);
  EXPECT_EQ(reader.Next(100 + kEscDelayMilliseconds), 27);
  EXPECT_EQ(reader.WaitMilliseconds(200), -1);
}

// A terminal of a Latin-1 locale sends a letter as one byte, its own code point.
TEST(Keys, LatinOneBytesAreTheirLetters) {
  const struct {
    std::string bytes;
    Keys keys;
  } kCases[] = {
      {"\xE9", {130}},  // é
      {"coraz\xF3n", {'c', 'o', 'r', 'a', 'z', 162, 'n'}},
      {"\x85\xA4", {}},          // a C1 control, and ¤, which code page 437 lacks
      {"\xC4\xE9", {142, 130}},  // Ä and é, not the start of a UTF-8 sequence
      {"\x1B[A", {0, 72}},
  };
  for (const auto& c : kCases) {
    KeyReader reader;
    reader.SetCharset(TypedCharset::kLatin1);
    reader.Feed(c.bytes, 0);
    Keys keys;
    while (auto key = reader.Next(kEscDelayMilliseconds)) keys.push_back(*key);
    EXPECT_EQ(keys, c.keys) << Printable(c.bytes);
  }
}

TEST(Keys, SequenceSplitAcrossReadsIsOneKey) {
  KeyReader reader;
  reader.Feed("\x1B", 0);
  EXPECT_EQ(reader.Next(10), std::nullopt);
  reader.Feed("[", 10);
  EXPECT_EQ(reader.Next(30), std::nullopt);
  reader.Feed("5~", 30);
  EXPECT_EQ(reader.Next(30), 0);
  EXPECT_EQ(reader.Next(30), 73);
  reader.Feed("\xC3", 40);
  EXPECT_EQ(reader.Next(45), std::nullopt);
  reader.Feed("\xA9", 50);
  EXPECT_EQ(reader.Next(50), 130);
}

TEST(Keys, EscSettledBeforeMoreBytesStaysEsc) {
  KeyReader reader;
  reader.Feed("\x1B", 0);
  EXPECT_EQ(reader.Next(kEscDelayMilliseconds), 27);
  reader.Feed("[A", kEscDelayMilliseconds + 1);
  EXPECT_EQ(reader.Next(kEscDelayMilliseconds + 1), '[');
  EXPECT_EQ(reader.Next(kEscDelayMilliseconds + 1), 'A');
}

}  // namespace
}  // namespace platform
