// The translations window of the book selection (key D), and the banner line that names the
// translation searched, on the headless backend.
#include "shell/translation_choice.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/config_record.h"
#include "shell/program.h"
#include "test_support/flash_events.h"
#include "test_support/page.h"
#include "test_support/program_runs.h"

namespace shell {
namespace {

using platform::HeadlessBackend;
using test_support::Page;
using test_support::RunProgram;
using test_support::TempDir;

constexpr int kFirstEntryRow = 7;  // screen row of the window's first entry
// The attribute of the highlighted line; the other entries have 0x1E.
constexpr std::uint8_t kHighlighted = 0x4E;

// Three small translations in <dir>/<name>/, listed in <dir>/veradyne.translations, with the
// settings naming the folder `current`.
class Translations : public ::testing::Test {
 protected:
  // The files hold one verse each, enough for Enter to find the first book. Folders in the list
  // are relative to the directory of the list, so "kjv/" there and Home() + "kjv/" in the settings
  // name the same place.
  void SetUp() override {
    for (const char* name : {"kjv", "web", "rv1909"}) {
      dir_.Write(std::string(name) + "/GEN.TXT",
                 std::string("Genesis\r\n\x1FGEN 1:1  In the beginning (") + name + ").\r\n");
    }
    dir_.Write("veradyne.translations",
               "kjv\tKing James Version\tkjv/\n"
               "web\tWorld English Bible\tweb/\n"
               "rv1909\tReina Valera 1909\trv1909/\n");
    UseDataPath("kjv/");
  }

  // The closing slash lets a folder name be appended directly.
  std::string Home() const { return dir_.path().string() + "/"; }
  void UseDataPath(const std::string& folder) const {
    const settings::ConfigRecord record = settings::RecordWithDataPath(Home() + folder);
    dir_.Write("veradyne.CFG", std::string(reinterpret_cast<const char*>(&record), sizeof record));
  }
  std::string SavedDataPath() const {
    const std::string bytes = dir_.Read("veradyne.CFG");
    // The data path stands first in the record, as a length byte followed by its characters. The
    // cast keeps a length above 127 from turning negative.
    return bytes.substr(1, static_cast<unsigned char>(bytes[0]));
  }

  // The page at the wait for the key `keysLeft` keys before the end of the script.
  Page Run(const std::string& keys, std::size_t keysLeft, HeadlessBackend& screen) {
    // A script of three keys with keysLeft 2 gives the page after the first key has been handled;
    // keysLeft equal to the whole script gives the page before any key. If several waits have that
    // count, the last one is kept. The handler refers to locals of this call, so each run needs a
    // backend of its own.
    screen.Type(keys);
    Page shot;
    screen.onWait = [&](HeadlessBackend& s) {
      if (s.keysLeft() == keysLeft) shot = Page::Of(s);
    };
    EXPECT_EQ(RunProgram(dir_, screen), 0) << keys;
    EXPECT_FALSE(screen.ranOutOfKeys()) << keys;
    return shot;
  }

  TempDir dir_;
};

TEST_F(Translations, DListsThemWithTheCurrentOneMarkedAndHighlighted) {
  // The second entry is made current, so that a window which simply marked and highlighted its
  // first line would fail.
  UseDataPath("web/");
  HeadlessBackend screen;
  // Two keys are left once D has opened the window: one Esc for the window and one for the book
  // selection.
  const Page shot = Run("D<Esc><Esc>", 2, screen);
  const std::string path = Home();
  // The same fitting as in the window, worked out separately: 27 cells, or three dots and the last
  // 24 characters. The temporary directory's name decides which case applies.
  const auto fitted = [](const std::string& p) {
    return p.size() <= 27 ? p + std::string(27 - p.size(), ' ') : "..." + p.substr(p.size() - 24);
  };
  EXPECT_EQ(shot.Drawn(4, 5, 76, 19),
            "                                                                         \n"
            "                               Translations                              \n"
            "    kjv      King James Version             " +
                fitted(path + "kjv/") +
                "  \n"
                "  * web      World English Bible            " +
                fitted(path + "web/") +
                "  \n"
                "    rv1909   Reina Valera 1909              " +
                fitted(path + "rv1909/") +
                "  \n"
                "                                                                         \n"
                "                                                                         \n"
                "                                                                         \n"
                "                                                                         \n"
                "                                                                         \n"
                "                                                                         \n"
                "                                                                         \n"
                "                                                                         \n"
                "    Enter  Choose     Esc  Leave unchanged                               \n"
                "                                                                         \n");
  // The highlight covers the whole padded line, 69 cells from screen column 6, and not just its
  // text.
  EXPECT_TRUE(shot.AllAttr(6, kFirstEntryRow + 1, 69, kHighlighted));
  EXPECT_EQ(shot.Attr(6, kFirstEntryRow), 0x1E);
}

TEST_F(Translations, EnterChoosesTheDataPathAndTheBannerNamesTheTranslation) {
  HeadlessBackend screen;
  // The book selection before any key, as the page to compare with.
  const Page before = Run("<Esc>", 1, screen);
  EXPECT_EQ(before.Row(1).substr(0, 49), kTitleLine);

  HeadlessBackend chosen;
  // With one key left, the window has closed again and the book selection waits for its Esc.
  const Page after = Run("D<Down><Enter><Esc>", 1, chosen);
  const std::string title = "Veradyne Bible Text Searcher (World English Bible)";
  // The whole row of 80 is compared, so leftovers behind the title would show.
  EXPECT_EQ(after.Row(1), title + std::string(80 - title.size(), ' '));
  // The length is made up of "Path: " (6), the directory, and "web/" (4).
  EXPECT_EQ(after.Row(22).substr(8, 6 + Home().size() + 4), "Path: " + Home() + "web/");
  // The rest of the screen is the book selection as it was.
  for (int row = 2; row <= 25; ++row) {
    // Row 22 shows the data path, the one row below the banner that has to change.
    if (row != 22) {
      EXPECT_EQ(after.Row(row), before.Row(row)) << row;
    }
  }
  EXPECT_EQ(SavedDataPath(), Home() + "web/");

  // Back to the King James text: the banner is its own again, to the letter.
  HeadlessBackend back;
  // This run starts from the settings the last one saved, so the window opens on the second entry
  // and Up reaches the King James text. The banner shrinks by one character here, and the
  // comparison of the full row proves that the old bracket is gone.
  const Page kjv = Run("D<Up><Enter><Esc>", 1, back);
  EXPECT_EQ(kjv.Row(1), before.Row(1));
  EXPECT_EQ(SavedDataPath(), Home() + "kjv/");
}

// P names the translation of the folder typed on the banner line as D does: a listed one's
// title, the King James text's for a folder that is not listed.
TEST_F(Translations, PNamesTheTranslationOfThePathTyped) {
  HeadlessBackend screen;
  const Page before = Run("<Esc>", 1, screen);
  HeadlessBackend typed;
  const Page web = Run("P" + Home() + "web/<^Q>y<Enter><Esc>", 1, typed);
  const std::string title = "Veradyne Bible Text Searcher (World English Bible)";
  EXPECT_EQ(web.Row(1), title + std::string(80 - title.size(), ' '));
  for (int row = 2; row <= 25; ++row) {
    if (row != 22) {
      EXPECT_EQ(web.Row(row), before.Row(row)) << row;
    }
  }
  HeadlessBackend unlisted;
  const Page other = Run("P" + Home() + "other/<^Q>y<Enter><Esc>", 1, unlisted);
  EXPECT_EQ(other.Row(1), before.Row(1));
}

TEST_F(Translations, EscLeavesEverythingAsItWas) {
  HeadlessBackend screen;
  const Page before = Run("<Esc>", 1, screen);
  HeadlessBackend escaped;
  // Moving the highlight to the third entry must have no effect of its own; only Enter takes it
  // over.
  const Page after = Run("D<Down><Down><Esc><Esc>", 1, escaped);
  EXPECT_EQ(after, before);
  EXPECT_EQ(SavedDataPath(), Home() + "kjv/");
}

// A folder without its first book ("Invalid File Path"), and one longer than the searcher's
// data path, its books there ("Path Too Long"): both refused with a flash.
TEST_F(Translations, AFolderWithoutItsFirstBookIsRefusedWithTheFlash) {
  const std::string longFolder = std::string(100, 'x') + "/";
  dir_.Write(longFolder + "GEN.TXT", "Genesis\r\n\x1FGEN 1:1  In the beginning.\r\n");
  dir_.Write("veradyne.translations",
             "kjv\tKing James Version\tkjv/\nniv\tNew Version\tmissing/\n"
             "long\tLong Version\t" +
                 longFolder + "\n");
  for (const std::string& down : {std::string("<Down>"), std::string("<Down><Down>")}) {
    HeadlessBackend screen;
    bool flashed = false;
    screen.Type("D" + down + "<Enter><Esc><Esc>");
    screen.onWait = [&](HeadlessBackend& s) {
      if (s.keysLeft() == 2) {
        flashed = !s.events().empty();
        if (flashed) test_support::ExpectFlashEvents(s.events(), 500);
        EXPECT_TRUE(s.Shows(35, 6, "Translations")) << s.Row(6);
      }
    };
    ASSERT_EQ(RunProgram(dir_, screen), 0);
    EXPECT_TRUE(flashed) << down;
    EXPECT_EQ(SavedDataPath(), Home() + "kjv/") << down;
  }
}

// A list that cannot be read is passed over: the program starts with the King James title and
// D says that nothing is listed.
TEST_F(Translations, ADamagedListIsIgnored) {
  for (const char* list : {"kjv King James Version kjv/\n", "\x01\x02\x03", ""}) {
    dir_.Write("veradyne.translations", list);
    // A path other than the King James one, so that its title in the banner can only come from the
    // list being passed over.
    UseDataPath("web/");
    HeadlessBackend screen;
    // On an empty list Enter closes the window, so the last key finds the book selection with its
    // data path unchanged.
    const Page shot = Run("D<Enter><Esc>", 1, screen);
    EXPECT_EQ(shot.Row(1).substr(0, 49), kTitleLine) << list;
    EXPECT_EQ(SavedDataPath(), Home() + "web/") << list;
    HeadlessBackend window;
    // A second run stops while the window is still open, to read its text. The message starts two
    // columns right of the entries, at screen column 8, and is 51 characters long.
    const Page listed = Run("D<Esc><Esc>", 2, window);
    EXPECT_EQ(listed.Text(8, kFirstEntryRow, 51),
              "No translation is listed. veradyne-import --all DIR")
        << list;
  }
}

TEST(TitleLine, NamesAListedTranslationOtherThanTheKingJames) {
  TempDir dir;
  dir.Write("veradyne.translations",
            "kjv\tKing James Version\t/srv/kjv/\nrv1909\tReina-Valera 1909 en "
            "espa\xC3\xB1ol\t/srv/rv/\n");
  HeadlessBackend screen;
  std::string kjv, rv, unlisted;
  platform::RunHeadless(screen, [&] {
    platform::SetExecutablePath((dir.path() / "veradyne").string());
    const text::TranslationList listed = ReadListedTranslations();
    kjv = TitleLineFor(String255("/srv/kjv/"), listed);
    rv = TitleLineFor(String255("/srv/rv/"), listed);
    unlisted = TitleLineFor(String255("/srv/other/"), listed);
    return 0;
  });
  EXPECT_EQ(kjv, kTitleLine);
  EXPECT_EQ(unlisted, kTitleLine);
  EXPECT_EQ(rv, "Veradyne Bible Text Searcher (Reina-Valera 1909 en espa\xA4ol)");
}

}  // namespace
}  // namespace shell
