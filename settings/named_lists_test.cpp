/*
 * Writes lists to a temporary directory and reads them back, then reads a file with damaged lines
 * among good ones. The first test fixes the exact bytes of the format, the second the messages and
 * the lists that survive.
 */
#include "settings/named_lists.h"

#include <gtest/gtest.h>

#include "test_support/temp_dir.h"

namespace settings {
namespace {

TEST(NamedLists, ListsComeBackAsWrittenOneAName) {
  test_support::TempDir dir;
  const std::string name = (dir.path() / "veradyne.lists").string();
  std::vector<NamedList> lists;
  PutNamedList(lists, {"Love", {"JOH 3:16", "ROM 5:8"}, 1, true, false, false, "love"});
  PutNamedList(lists, {"Shepherd", {"PSA 23:1"}, 3, true, true, true, "=LORD & shepherd"});
  PutNamedList(lists, {"Read", {"GEN 1:1"}, 1, false, false, false, ""});
  // The second "Love" replaces the first where it stood, so it is still the first line of the file
  // and "ROM 5:8" is gone.
  PutNamedList(lists, {"Love", {"1JO 4:8"}, 2, true, false, false, "love & god"});
  ASSERT_EQ(WriteNamedLists(name, lists), 0);
  EXPECT_EQ(dir.Read("veradyne.lists"),
            "Love\t1JO 4:8\t2\tplain\tlove & god\n"
            "Shepherd\tPSA 23:1\t3\textended-case\t=LORD & shepherd\n"
            "Read\tGEN 1:1\t1\tnone\t\n");
  const NamedLists read = ReadNamedLists(name);
  EXPECT_EQ(read.lists, lists);
  EXPECT_TRUE(read.problems.empty());
}

TEST(NamedLists, ADamagedLineIsPassedOverAlone) {
  test_support::TempDir dir;
  dir.Write("veradyne.lists",
            "Love\tJOH 3:16\t1\tplain\tlove\n"
            "Short\tJOH 3:16\n"
            "Nine\tJOH 3:16\t0\tplain\tlove\n"
            "Odd\tJOH 3:16\t1\tfuzzy\tlove\n"
            "Empty\tJOH 3:16\t1\tplain\t\n"
            "Read\tGEN 1:1;GEN 1:2\t1\tnone\t\r\n");
  const NamedLists read = ReadNamedLists((dir.path() / "veradyne.lists").string());
  ASSERT_EQ(read.lists.size(), 2u);
  EXPECT_EQ(read.lists[1].references, (std::vector<std::string>{"GEN 1:1", "GEN 1:2"}));
  const std::vector<std::string> problems = {
      "veradyne.lists: line 2: not the 5 fields of a named list; passed over",
      "veradyne.lists: line 3: the verse count '0' is not 1 to 9; passed over",
      std::string("veradyne.lists: line 4: 'fuzzy' is none of plain, extended, ") +
          "extended-case, none; passed over",
      "veradyne.lists: line 5: no criterion; passed over",
  };
  EXPECT_EQ(read.problems, problems);
}

}  // namespace
}  // namespace settings
