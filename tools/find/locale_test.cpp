// veradyne-find as a user runs it, in a UTF-8 and in the C locale, on the King James text: the
// criterion is turned into code page 437 as the searcher turns typed text, so both find the
// same verses, and what is printed from the book files comes back in the locale's encoding.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "memory/blocks.h"
#include "platform/arena.h"
#include "search/found_list.h"
#include "search/found_list_sink.h"
#include "search/search_run.h"
#include "test_support/books.h"
#include "text/book_table.h"
#include "text/library.h"

namespace {

struct Outcome {
  int code = -1;
  std::string output;
  std::string error;
};

std::string Build() {
  const char* build = std::getenv("VERADYNE_BUILD");
  return build != nullptr ? build : "build";
}

std::string Quoted(const std::string& word) {
  std::string out = "'";
  for (const char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The installed program run by the shell with LC_ALL set to `locale`.
Outcome RunFind(const std::string& locale, const std::vector<std::string>& arguments) {
  // Files of this process's own: ctest runs the tests side by side.
  static int runs = 0;
  // Built by appending: GCC 12 at -O3 reports a false -Wrestrict for "literal" + string.
  std::string stem("vfl");
  stem.append(std::to_string(getpid())).append("_").append(std::to_string(++runs));
  const std::filesystem::path out = std::filesystem::temp_directory_path() / (stem + ".out");
  const std::filesystem::path err = std::filesystem::temp_directory_path() / (stem + ".err");
  std::string command("env -u LANG -u LC_CTYPE LC_ALL=");
  command.append(locale).append(" ").append(VERADYNE_FIND_PROGRAM);
  for (const std::string& a : arguments) command.append(" ").append(Quoted(a));
  command.append(" >").append(out.string()).append(" 2>").append(err.string());
  Outcome run;
  const int status = std::system(command.c_str());
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = ReadAll(out);
  run.error = ReadAll(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

// What the searcher finds for a criterion as its bytes stand (code page 437) in all 66 books.
std::string SearcherFinds(const std::string& criterion, std::uint8_t verses) {
  platform::ResetArenas();
  text::BookSelection all;
  for (auto& flag : all.flag) flag = 1;
  search::FoundList found = memory::kNil;
  search::FoundListSink records(found);
  search::SearchCriterion(text::Library(Build() + "/kjv/"), all, String255(criterion), verses,
                          search::SearchPlan(), records);
  std::string lines;
  for (search::FoundList node = found; node != memory::kNil; node = search::NodeAt(node)->Next) {
    lines += search::NodeAt(node)->Reference.str() + "\n";
  }
  search::FreeFoundList(found);
  return lines;
}

TEST(FindLocale, Utf8ArgumentsFindWhatTheSearcherFinds) {
  struct Case {
    std::string utf8;
    std::string cp437;
    std::uint8_t verses;
    bool some;  // the King James text has it
  };
  const Case cases[] = {
      {"C\xC3\xA6sar & tribute", "C\x91sar & tribute", 3, true},
      {"Jud\xC3\xA6"
       "a",
       "Jud\x91"
       "a",
       1, true},
      {"JUD\xC3\x86"
       "A",
       "JUD\x92"
       "A",
       1, true},  // Æ is the capital of æ
  };
  for (const Case& c : cases) {
    const std::string expected = SearcherFinds(c.cp437, c.verses);
    EXPECT_EQ(!expected.empty(), c.some) << c.utf8;
    const Outcome run =
        RunFind("C.UTF-8", {"-n", std::to_string(c.verses), "-d", Build() + "/kjv", c.utf8});
    EXPECT_EQ(run.output, expected) << c.utf8;
    EXPECT_EQ(run.code, c.some ? 0 : 1) << c.utf8 << ": " << run.error;
  }
  EXPECT_NE(SearcherFinds("C\x91sar & tribute", 3).find("MAT 22:19\n"), std::string::npos);
}

TEST(FindLocale, ACharacterOutsideCodePage437IsAnError) {
  const Outcome run = RunFind("C.UTF-8", {"-d", Build() + "/kjv", "love | \xE1\xBA\x9E"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.output, "");
  EXPECT_NE(run.error.find("\"\xE1\xBA\x9E\" (U+1E9E) is not in code page 437"), std::string::npos)
      << run.error;
}

TEST(FindLocale, TheCLocaleTakesAsciiOnly) {
  const Outcome ascii = RunFind("C", {"-d", Build() + "/kjv", "tribute"});
  EXPECT_EQ(ascii.code, 0);
  EXPECT_EQ(ascii.output, SearcherFinds("tribute", 1));
  const Outcome utf8 = RunFind("C", {"-d", Build() + "/kjv", "C\xC3\xA6sar"});
  EXPECT_EQ(utf8.code, 2);
  EXPECT_NE(utf8.error.find("byte 0xC3 is not ASCII"), std::string::npos) << utf8.error;
}

// The verse text of --text: UTF-8 in a UTF-8 locale, the importer's ASCII forms in the C one.
TEST(FindLocale, PrintedVerseTextRoundTripsToUtf8) {
  const std::string text =
      "MAT 22:21\tThey say unto him, C\xC3\xA6sar's. Then saith he unto them, Render therefore "
      "unto C\xC3\xA6sar the things which are C\xC3\xA6sar's; and unto God the things that are "
      "God's.\n";
  const Outcome utf8 =
      RunFind("C.UTF-8", {"--text", "-b", "MAT", "-d", Build() + "/kjv", "C\xC3\xA6sar"});
  EXPECT_EQ(utf8.output, text);
  std::string ascii = text;
  for (std::size_t at; (at = ascii.find("C\xC3\xA6sar")) != std::string::npos;) {
    ascii.replace(at, 3, "Cae");
  }
  const Outcome c = RunFind("C", {"--text", "-b", "MAT", "-d", Build() + "/kjv", "render & God's"});
  EXPECT_NE(c.output.find(ascii), std::string::npos) << c.output;
}

// --context shows the verses the match read, from the one recorded to the one that made it hold:
// love & brother within 2 verses is complete in PHM 1:1, and needs PHM 1:7 and 1:16 with 1:6
// and 1:15; the JSON context holds the same.
TEST(FindLocale, TheContextIsTheVersesTheMatchRead) {
  const std::vector<std::string> search = {"-n",  "2",  "--context",      "-b",
                                           "PHM", "-d", Build() + "/kjv", "love & brother"};
  const Outcome text = RunFind("C.UTF-8", search);
  std::string shown;
  for (std::size_t at = 0; at < text.output.size();) {
    const std::size_t end = text.output.find('\n', at);
    const std::string line = text.output.substr(at, end - at);
    shown += line.substr(0, line.find('\t')) + "/";
    at = end + 1;
  }
  EXPECT_EQ(shown, "PHM 1:1/PHM 1:6/  PHM 1:7/PHM 1:15/  PHM 1:16/");
  std::vector<std::string> json = search;
  json.insert(json.begin(), "--json");
  const std::string objects = RunFind("C.UTF-8", json).output;
  std::string contexts;
  for (std::size_t at = 0; (at = objects.find("\"context\": [", at)) != std::string::npos; ++at) {
    const std::size_t end = objects.find(']', at);
    const std::string context = objects.substr(at, end - at);
    contexts += "[";
    for (std::size_t r = 0; (r = context.find("\"reference\": \"", r)) != std::string::npos; ++r) {
      contexts += context.substr(r + 14, context.find('"', r + 14) - (r + 14));
    }
    contexts += "]";
  }
  EXPECT_EQ(contexts, "[][PHM 1:7][PHM 1:16]");
}

// A book whose references carry letters beyond ASCII prints them in the locale's encoding.
TEST(FindLocale, PrintedTextInTheLocalesEncoding) {
  test_support::TempDir books;
  test_support::WriteBook(books, "GEN",
                          std::string("Genesis\r\n\x1F") + "C\x91S 1:1  Render unto C\x91sar\r\n");
  const Outcome utf8 = RunFind("C.UTF-8", {"-b", "GEN", "-d", books.path().string(), "render"});
  EXPECT_EQ(utf8.output, "C\xC3\xA6S 1:1\n");
  const Outcome ascii = RunFind("C", {"-b", "GEN", "-d", books.path().string(), "render"});
  EXPECT_EQ(ascii.output, "CaeS 1:1\n");
}

}  // namespace
