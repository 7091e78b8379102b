/*
 * The parser is tested alone first, then whole runs in which a lambda plays the program. Each
 * lambda acts through platform calls or by writing cells into TextPage(), and the test inspects
 * the backend once RunHeadless has returned. That works because the test owns the backend, which
 * keeps its page, events and printed lines after being uninstalled.
 */
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace platform {
namespace {

using Keys = std::vector<std::uint8_t>;

TEST(ParseKeyScriptTest, TextAndNamedKeys) {
  struct Case {
    std::string_view script;
    Keys keys;
  };
  const Case cases[] = {
      {"", {}},
      {"ab 1>", {'a', 'b', ' ', '1', '>'}},
      {"<Enter><Esc><BkSp><Tab><Space>", {13, 27, 8, 9, 32}},
      {"<Home><Up><PgUp><Left><Right>", {0, 71, 0, 72, 0, 73, 0, 75, 0, 77}},
      {"<End><Down><PgDn><Ins><Del>", {0, 79, 0, 80, 0, 81, 0, 82, 0, 83}},
      {"<F1><F10>", {0, 59, 0, 68}},
      {"<^A><^Q><^y><^Z>", {1, 17, 25, 26}},
      {"<#0><#130><#255>", {0, 130, 255}},
      {"<Lt>x<lt>", {'<', 'x', '<'}},
      {"<enter><pgdn>", {13, 0, 81}},
  };
  for (const Case& c : cases) {
    // Starting with old text proves that a successful parse clears the string.
    std::string error = "stale";
    EXPECT_EQ(ParseKeyScript(c.script, &error), c.keys) << "script: " << c.script;
    EXPECT_EQ(error, "") << "script: " << c.script;
  }
}

TEST(ParseKeyScriptTest, ErrorsGiveNoKeys) {
  // The scripts fail in different ways: no closing bracket, names not in the table, a value above
  // 255, no digits, a non-digit, a non-letter after ^, and an empty name. The first also shows
  // that the 'a' already parsed is dropped.
  for (const std::string_view script :
       {"a<Enter", "<F11>", "<#256>", "<#>", "<#1a>", "<^1>", "<>", "<Return>"}) {
    std::string error;
    EXPECT_EQ(ParseKeyScript(script, &error), Keys{}) << "script: " << script;
    EXPECT_NE(error, "") << "script: " << script;
  }
  HeadlessBackend backend;
  EXPECT_THROW(backend.Type("<Bogus>"), std::invalid_argument);
  EXPECT_EQ(backend.keysLeft(), 0u);
}

TEST(HeadlessTest, ReturnedCodeEndsThroughExitWithTheConsoleLines) {
  HeadlessBackend backend;
  const int code = RunHeadless(backend, [] {
    WriteConsoleLine("first");
    WriteConsoleLine("second");
    return 3;
  });
  EXPECT_EQ(code, 3);
  EXPECT_FALSE(backend.ranOutOfKeys());
  EXPECT_EQ(backend.printedLines(), (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(backend.Shows(1, 2, "second"));  // the final page is presented
  EXPECT_EQ(backend.cursorRow(), 3);
}

TEST(HeadlessTest, ExitEndsTheRunWithItsCode) {
  HeadlessBackend backend;
  // Stays false only if Exit unwinds the lambda instead of returning to it.
  bool after = false;
  const int code = RunHeadless(backend, [&] {
    WriteConsoleLine("Out of memory.");
    Exit(1);
    after = true;
    return 0;
  });
  EXPECT_EQ(code, 1);
  EXPECT_FALSE(after);
  EXPECT_EQ(backend.printedLines(), std::vector<std::string>{"Out of memory."});
  EXPECT_NE(CurrentBackend(), &backend);  // uninstalled after the run
}

TEST(HeadlessTest, RunningOutOfKeysEndsTheRun) {
  HeadlessBackend backend;
  backend.Type("ab");
  std::string read;
  const int code = RunHeadless(backend, [&] {
    // The third read finds the queue empty and throws, which is the only way out of this loop. The
    // return after it gives the lambda the int result that std::function<int()> needs.
    for (;;) read += static_cast<char>(ReadKey());
    return 0;
  });
  EXPECT_EQ(code, -1);
  EXPECT_TRUE(backend.ranOutOfKeys());
  EXPECT_EQ(read, "ab");
  EXPECT_TRUE(backend.printedLines().empty());
}

TEST(HeadlessTest, OnWaitSeesThePageBeforeEachKeyAndMayType) {
  HeadlessBackend backend;
  std::vector<std::string> seen;
  backend.onWait = [&](HeadlessBackend& screen) {
    seen.push_back(screen.Row(1).substr(0, 3));
    // Typing once is enough for both reads, as <Up> queues 0 and 72. Without it the first read
    // would end the run.
    if (seen.size() == 1) screen.Type("<Up>");
  };
  Keys keys;
  RunHeadless(backend, [&] {
    // The high byte 0x1E is the attribute, and cell 0 is column 1 of row 1. The hook must see this
    // cell although the program never presents the page itself.
    TextPage()[0] = 'A' | 0x1E00;
    keys.push_back(ReadKey());
    TextPage()[1] = 'B' | 0x1E00;
    keys.push_back(ReadKey());
    return 0;
  });
  EXPECT_EQ(keys, (Keys{0, 72}));
  EXPECT_EQ(seen, (std::vector<std::string>{"A  ", "AB "}));
  EXPECT_EQ(backend.AttrAt(1, 1), 0x1E);
  EXPECT_EQ(backend.CharAt(2, 1), 'B');
  EXPECT_EQ(backend.AttrAt(3, 1), 0x07);
}

TEST(HeadlessTest, TonesAndPausesRunOnTheVirtualClock) {
  HeadlessBackend backend;
  RunHeadless(backend, [] {
    Tone(1000);
    Pause(100);
    NoTone();
    Pause(500);
    return 0;
  });
  using Kind = HeadlessBackend::Event::Kind;
  const auto& events = backend.events();
  // Fatal on mismatch, because the loop below indexes `expected` by the number of events.
  ASSERT_EQ(events.size(), 4u);
  // Tones take no time, so the first pause also starts at 0; NoTone and the second pause both fall
  // at 100, when the first one is over.
  const struct {
    Kind kind;
    std::uint64_t at;
    unsigned value;
  } expected[] = {{Kind::kTone, 0, 1000},
                  {Kind::kPause, 0, 100},
                  {Kind::kNoTone, 100, 0},
                  {Kind::kPause, 100, 500}};
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].kind, expected[i].kind);
    EXPECT_EQ(events[i].at, expected[i].at);
    EXPECT_EQ(events[i].value, expected[i].value);
  }
  EXPECT_EQ(backend.NowMilliseconds(), 600u);
}

TEST(HeadlessTest, ShowsReadsTheRowAsDisplayed) {
  HeadlessBackend backend;
  RunHeadless(backend, [] {
    // Index kColumns + 76 counts from zero, so 'x' stands in column 77 of row 2 and the zero
    // character in column 78.
    TextPage()[kColumns + 76] = 'x' | 0x0700;
    TextPage()[kColumns + 77] = 0;  // character 0 shows as a blank
    return 0;
  });
  EXPECT_TRUE(backend.Shows(76, 2, " x  "));
  // Column 77 leaves exactly four cells up to column 80, so one more character must fail.
  EXPECT_TRUE(backend.Shows(77, 2, "x   "));
  EXPECT_FALSE(backend.Shows(77, 2, "x    "));  // runs past the row
  EXPECT_FALSE(backend.Shows(1, 26, ""));
  EXPECT_EQ(backend.Row(2).size(), 80u);
  // CharAt gives the stored 0 where Row gives a blank; for column 81 the same 0 means outside the
  // page.
  EXPECT_EQ(backend.CharAt(78, 2), 0);
  EXPECT_EQ(backend.CharAt(81, 2), 0);
}

}  // namespace
}  // namespace platform
