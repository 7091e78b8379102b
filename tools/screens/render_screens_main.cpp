// render-screens: the screens a user meets first, as SVG pictures of the real program's page.
// The program runs headless on the given book files with scripted keys; each picture is the
// page as it stands when the program waits for the key after its script. With TRANSLATIONS, a
// folder holding web/ and rv1909/ beside DATADIR's King James text, also the side-by-side
// window of the three, with the topics there (TOPICS.DAT) the topics window and a topic's
// verses, and with its comments/ the commentary window.
//   render-screens DATADIR OUTDIR [TRANSLATIONS]
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/arena.h"
#include "platform/headless.h"
#include "platform/integrity.h"
#include "platform/platform.h"
#include "platform/terminal.h"
#include "shell/config.h"
#include "shell/program.h"
#include "tools/screens/svg_page.h"

namespace {

struct Scene {
  const char* file;
  const char* keys;           // the picture is taken when these have been read
  bool translations = false;  // needs the three translations
  const char* dataPath = "kjv/";
  bool topics = false;        // needs the topics beside the translations
  bool commentaries = false;  // needs the imported commentaries
};

// A few books marked, then a search for words within three verses.
constexpr Scene kScenes[] = {
    {"book-selection.svg", "N<Down><Space><Space><Down><Space><Home><Down><Down><Down>"},
    {"criterion-dialog.svg", "A<Enter>3<Enter>love & (brother | sister)"},
    {"results.svg", "A<Enter>3<Enter>love & (brother | sister)<Enter><Down><Down>T"},
    {"side-by-side.svg", "A<Enter>1<Enter>world & loved & only<Enter>W", true},
    {"strongs-lexicon.svg", "A<Enter>3<Enter><Lt>G0026> & <Lt>G4102><Enter>TL", false,
     "kjv-strongs/"},
    // What the side data keeps: the words of Christ and the translators' words, the notes.
    {"red-letters.svg", "RMat 5:3-10<Enter>"},
    {"notes-window.svg", "RGen 1:6-8<Enter>O"},
    // Nave's topics: the name completed as it is typed, then the topic's verses browsed.
    {"topics-window.svg", "Sfaith", false, "kjv/", true},
    {"topic-results.svg", "Sfaith<Enter><Down><Down>T", false, "kjv/", true},
    // K in T: the first of the commentaries, MHCC, on the verse.
    {"commentary-window.svg", "A<Enter>1<Enter>world & loved & only<Enter>TK<Enter>", true, "kjv/",
     false, true},
};

screens::Cursor CursorOf(const platform::HeadlessBackend& screen) {
  switch (platform::CursorLookOf(screen.cursorShape(), screen.cursorColumn(), screen.cursorRow())) {
    case platform::CursorLook::kBlock:
      return screens::Cursor::kBlock;
    case platform::CursorLook::kBar:
      return screens::Cursor::kBar;
    case platform::CursorLook::kHidden:
      break;
  }
  return screens::Cursor::kHidden;
}

// Runs the program in `dir` with the scene's keys; the picture, or empty when the program
// ended before it waited for one more key.
std::string Render(const std::filesystem::path& dir, const Scene& scene) {
  platform::HeadlessBackend screen;
  screen.Type(scene.keys);
  std::string picture;
  screen.onWait = [&picture](platform::HeadlessBackend& s) {
    if (s.keysLeft() != 0 || !picture.empty()) return;
    std::vector<std::uint16_t> cells;
    for (int row = 1; row <= platform::kRows; ++row) {
      for (int column = 1; column <= platform::kColumns; ++column) {
        cells.push_back(
            static_cast<std::uint16_t>(s.CharAt(column, row) | s.AttrAt(column, row) << 8));
      }
    }
    picture = screens::PageToSvg(cells.data(), CursorOf(s), s.cursorColumn(), s.cursorRow());
    s.Type("<Esc><Esc><Esc><Esc><Esc>");
  };
  std::string program = (dir / "veradyne").string();
  char* argv[] = {program.data(), nullptr};
  platform::ResetArenas();
  platform::SetIntegrityCheckForTesting(false);
  platform::RunHeadless(screen, [&] {
    platform::SetArguments(1, argv);
    platform::SetExecutablePath(program);
    return shell::VeradyneMain();
  });
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: render-screens DATADIR OUTDIR [TRANSLATIONS]\n");
    return 2;
  }
  const std::filesystem::path data = std::filesystem::absolute(argv[1]);
  const std::filesystem::path out = std::filesystem::absolute(argv[2]);
  std::string pattern =
      (std::filesystem::temp_directory_path() / "veradyne-screens-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  const std::filesystem::path dir = pattern;

  // The data path is shown in the pictures: a short one, through a link in the program's
  // directory, which is made the current one.
  std::filesystem::create_directory_symlink(data, dir / "kjv");
  // The text with its Strong's numbers, imported beside the plain one, when it is there.
  const std::filesystem::path tagged = data.parent_path() / "kjv-strongs";
  const bool strongs = std::filesystem::exists(tagged / "STRONGS.LEX");
  if (strongs) std::filesystem::create_directory_symlink(tagged, dir / "kjv-strongs");
  const bool translations = argc == 4;
  if (translations) {
    const std::filesystem::path others = std::filesystem::absolute(argv[3]);
    for (const char* name : {"web", "rv1909"}) {
      std::filesystem::create_directory_symlink(others / name, dir / name);
    }
    // The topics beside them, which the King James text then reads too.
    if (std::filesystem::exists(others / "TOPICS.DAT")) {
      std::filesystem::create_symlink(others / "TOPICS.DAT", dir / "TOPICS.DAT");
    }
    if (std::filesystem::exists(others / "comments")) {
      std::filesystem::create_directory_symlink(others / "comments", dir / "comments");
    }
    std::ofstream(dir / "veradyne.translations")
        << "kjv\tKing James Version\tkjv/\nweb\tWorld English Bible with Deuterocanon\tweb/\n"
           "rv1909\tReina Valera 1909\trv1909/\n";
  }
  std::filesystem::current_path(dir);
  shell::ConfigRecord record{};
  record.DataPath.Assign("kjv/");
  record.ViewerCommand.Assign("LESS");
  int status = 0;
  std::filesystem::create_directories(out);
  for (const Scene& scene : kScenes) {
    if (scene.translations && !translations) continue;
    if (scene.topics && !std::filesystem::exists(dir / "TOPICS.DAT")) continue;
    if (scene.commentaries && !std::filesystem::exists(dir / "comments")) continue;
    const bool numbers = std::string_view(scene.dataPath) == "kjv-strongs/";
    if (numbers && !strongs) continue;
    record.DataPath.Assign(scene.dataPath);
    // Every scene starts from the same settings.
    std::ofstream(dir / "veradyne.CFG", std::ios::binary)
        .write(reinterpret_cast<const char*>(&record), sizeof record);
    const std::string picture = Render(dir, scene);
    if (picture.empty()) {
      std::fprintf(stderr, "render-screens: %s: the program ended before the picture\n",
                   scene.file);
      status = 1;
      continue;
    }
    std::ofstream(out / scene.file, std::ios::binary) << picture;
    std::printf("%s\n", (out / scene.file).c_str());
  }
  std::filesystem::remove_all(dir);
  return status;
}
