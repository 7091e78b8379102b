// Viewing a book: the browser runs the viewer through the real veradyne-command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "results/browse_results.h"
#include "test_support/books.h"
#include "test_support/flash_events.h"
#include "test_support/fresh_kit.h"
#include "test_support/recording_backend.h"

namespace results {
namespace {

using test_support::Page;
using test_support::RecordingBackend;
using test_support::TempDir;
using Kind = platform::HeadlessBackend::Event::Kind;

std::string BuildDir() {
  const char* build = std::getenv("VERADYNE_BUILD");
  return build ? build : ".";
}

// An environment variable set (or unset) for the life of the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A directory with data/GEN.TXT and data/REV.TXT (in lower case on disk) and bin/recview, a
// stand-in viewer that writes its arguments, one a line, to the file "args" and ends with
// status 7; PATH leads to it.
class ViewerFixture : public ::testing::Test {
 protected:
  ViewerFixture()
      : path_("PATH", (dir_.path() / "bin").string() + ":/usr/bin:/bin"),
        library_(DosForm(dir_.path()) + "\\DATA\\") {
    std::filesystem::create_directories(dir_.path() / "data");
    std::filesystem::create_directories(dir_.path() / "bin");
    dir_.Write("data/gen.txt", "genesis\r\n");
    dir_.Write("data/rev.txt", "revelation\r\n");
    dir_.Write("bin/recview", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" +
                                  (dir_.path() / "args").string() + "\"\nexit 7\n");
    std::filesystem::permissions(dir_.path() / "bin/recview", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
  }

  static std::string DosForm(const std::filesystem::path& host) {
    std::string dos = "C:" + host.string();
    for (char& c : dos) {
      if (c == '/') c = '\\';
    }
    return dos;
  }

  // Runs the browser as the program beside veradyne-command in the build directory.
  int Run(const std::vector<std::string>& references, const std::string& keys,
          const std::string& viewer) {
    viewer_.Assign(viewer);
    screen_.Type(keys);
    return platform::RunHeadless(screen_, [&] {
      test_support::FreshKit();
      platform::SetExecutablePath(BuildDir() + "/veradyne");
      test_support::StartKit();
      search::FoundList head = test_support::BuildList(references);
      BrowseResults({head, &library_}, viewer_);
      search::FreeFoundList(head);
      return 0;
    });
  }

  std::size_t Count(Kind kind) const {
    std::size_t n = 0;
    for (const auto& event : screen_.events()) n += event.kind == kind ? 1 : 0;
    return n;
  }

  TempDir dir_{TempDir::Use::kWorkingDirectory};
  ScopedVariable path_;
  text::Library library_;
  RecordingBackend screen_;
  String255 viewer_;
};

TEST_F(ViewerFixture, BundledInterpreterRunsTheViewerOnTheBooksHostFile) {
  ScopedVariable comspec("COMSPEC", std::nullopt);
  ASSERT_EQ(Run({"GEN 1:1", "REV 22:21"}, "<Down>v<Esc>", "RECVIEW -X"), 0);
  EXPECT_EQ(dir_.Read("args"), "-X\n" + (dir_.path() / "data/rev.txt").string() + "\n");
  EXPECT_EQ(Count(Kind::kRun), 1u);
  // The viewer's failing status is not shown.
  EXPECT_EQ(Count(Kind::kTone), 0u);
  // Both windows are off the screen while the viewer runs, and back afterwards.
  ASSERT_EQ(screen_.suspends.size(), 1u);
  EXPECT_EQ(screen_.suspends[0].Row(4), std::string(80, ' '));
  EXPECT_EQ(screen_.suspends[0].Row(8), std::string(80, ' '));
  const Page& after = screen_.waits.back();
  EXPECT_EQ(after.Text(6, 4, 19), std::string(6, ' ') + "2 Found" + std::string(6, ' '));
  EXPECT_EQ(after.Text(41, 8, 34), std::string(15, ' ') + "Help" + std::string(15, ' '));
  EXPECT_EQ(after.Attr(8, 8), 0x4E);
}

TEST_F(ViewerFixture, ComspecOfTheUserIsUsedAsItIs) {
  ScopedVariable comspec("COMSPEC", BuildDir() + "/veradyne-command");
  ASSERT_EQ(Run({"GEN 1:1"}, "<Enter><Esc>", "RECVIEW"), 0);
  EXPECT_EQ(dir_.Read("args"), (dir_.path() / "data/gen.txt").string() + "\n");
}

TEST_F(ViewerFixture, ComspecNamingNothingFlashesError2) {
  ScopedVariable comspec("COMSPEC", (dir_.path() / "COMMAND.COM").string());
  ASSERT_EQ(Run({"GEN 1:1", "GEN 1:2"}, "V<Esc>", "RECVIEW"), 0);
  EXPECT_FALSE(dir_.Has("args"));
  EXPECT_EQ(Count(Kind::kRun), 0u);
  const auto& events = screen_.events();
  ASSERT_EQ(events.size(), 4u);
  test_support::ExpectFlashEvents(events, 900);
  EXPECT_EQ(events[2].at, events[0].at + 100);
  ASSERT_EQ(screen_.pauses.size(), 2u);
  EXPECT_EQ(screen_.pauses[1].Text(6, 4, 19), "      Error: 2     ");
  EXPECT_TRUE(screen_.pauses[1].AllAttr(6, 4, 19, 0xF4));
  const Page& after = screen_.waits.back();
  EXPECT_EQ(after.Text(6, 4, 19), std::string(6, ' ') + "2 Found" + std::string(6, ' '));
  EXPECT_TRUE(after.AllAttr(6, 4, 19, 0x7F));
  EXPECT_EQ(after.Text(41, 8, 34), std::string(15, ' ') + "Help" + std::string(15, ' '));
}

// Genesis with a heading and a verse of two lines, so that the verses do not stand on the lines
// their numbers suggest.
const std::string kGenesis = std::string("The First Book of Moses\r\n") + '\x1f' +
                             "GEN 1:1  In the beginning\r\nGod created.\r\n" + '\x1f' +
                             "GEN 1:2  And the earth.\r\n" + '\x1f' + "GEN 1:3  Let there be.\r\n";

TEST_F(ViewerFixture, PlaceholdersGiveTheVersesLineTheHostPathAndLowerCaseLetters) {
  ScopedVariable comspec("COMSPEC", std::nullopt);
  dir_.Write("data/gen.txt", kGenesis);
  const std::string genesis = (dir_.path() / "data/gen.txt").string();
  struct Case {
    const char* viewer;
    const char* reference;
    std::string args;
  } cases[] = {
      {"RECVIEW +%L", "GEN 1:3", "+5\n" + genesis + "\n"},
      {"RECVIEW +%L", "GEN 1:1", "+2\n" + genesis + "\n"},
      // With %F the path stands where it is put and is not appended.
      {"RECVIEW %F -%_N%_X +%L", "GEN 1:2", genesis + "\n-nx\n+4\n"},
      {"RECVIEW 100%% %Q", "GEN 1:2", "100%\n%Q\n" + genesis + "\n"},
      // A verse the file no longer has opens the book at its first line.
      {"RECVIEW +%L", "GEN 9:9", "+1\n" + genesis + "\n"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir_.path() / "args");
    ASSERT_EQ(Run({c.reference}, "v<Esc>", c.viewer), 0) << c.viewer;
    EXPECT_EQ(dir_.Read("args"), c.args) << c.viewer << " at " << c.reference;
  }
  // The line given is the line of the verse mark and the reference.
  std::vector<std::string> lines;
  std::istringstream in(kGenesis);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  EXPECT_EQ(lines[5 - 1].substr(0, 10), "\x1fGEN 1:3  ");
  EXPECT_EQ(lines[4 - 1].substr(0, 10), "\x1fGEN 1:2  ");
}

TEST_F(ViewerFixture, AMissingBookFileStillRunsTheViewerAtLineOne) {
  ScopedVariable comspec("COMSPEC", std::nullopt);
  std::filesystem::remove(dir_.path() / "data/gen.txt");
  ASSERT_EQ(Run({"GEN 1:1"}, "v<Esc>", "RECVIEW +%L"), 0);
  EXPECT_EQ(dir_.Read("args"), "+1\n" + DosForm(dir_.path()) + "\\DATA\\GEN.TXT\n");
}

}  // namespace
}  // namespace results
