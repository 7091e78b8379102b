// What the results tests share: found lists built in memory blocks, a work table, a headless
// run of the browser that keeps a picture of the screen at every key wait and every pause,
// and a private working directory.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "memory/blocks.h"
#include "platform/headless.h"
#include "results/browse_results.h"
#include "search/book_table.h"
#include "search/found_list.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace results::testing {

// One picture of the page.
struct Picture {
  std::uint64_t at = 0;
  int cursorColumn = 0;
  int cursorRow = 0;
  std::vector<std::string> rows;    // rows[0] is screen row 1
  std::vector<std::uint8_t> attrs;  // column c, row r at (r - 1) * 80 + c - 1

  std::string Text(int column, int row, int length) const {
    return rows[row - 1].substr(column - 1, length);
  }
  std::uint8_t Attr(int column, int row) const { return attrs[(row - 1) * 80 + column - 1]; }
  // True when every cell of the run has the attribute.
  bool AllAttr(int column, int row, int length, std::uint8_t attr) const {
    for (int c = column; c < column + length; ++c) {
      if (Attr(c, row) != attr) return false;
    }
    return true;
  }
};

class RecordingBackend : public platform::HeadlessBackend {
 public:
  RecordingBackend() {
    onWait = [this](platform::HeadlessBackend& b) { waits.push_back(Take(b)); };
  }
  void Pause(unsigned milliseconds) override {
    pauses.push_back(Take(*this));
    platform::HeadlessBackend::Pause(milliseconds);
  }
  static Picture Take(platform::HeadlessBackend& b) {
    Picture p;
    p.at = b.NowMilliseconds();
    p.cursorColumn = b.cursorColumn();
    p.cursorRow = b.cursorRow();
    for (int r = 1; r <= platform::kRows; ++r) {
      p.rows.push_back(b.Row(r));
      for (int c = 1; c <= platform::kColumns; ++c) p.attrs.push_back(b.AttrAt(c, r));
    }
    return p;
  }
  void Suspend() override {
    suspends.push_back(Take(*this));
    platform::HeadlessBackend::Suspend();
  }
  std::vector<Picture> waits;     // before each key byte is taken
  std::vector<Picture> pauses;    // as each pause begins
  std::vector<Picture> suspends;  // as the terminal is handed to another program
};

// A found list of the references, in order.
inline search::FoundList BuildList(const std::vector<std::string>& references) {
  search::FoundList head = memory::kNil;
  search::FoundList last = memory::kNil;
  for (const std::string& reference : references) {
    memory::MemoryBlock block = memory::kNil;
    memory::AllocBlock(block, sizeof(search::FoundNode));
    search::FoundNode* node = search::NodeAt(block);
    node->Reference.Assign(reference);
    node->Next = memory::kNil;
    if (last == memory::kNil) {
      head = block;
    } else {
      search::NodeAt(last)->Next = block;
    }
    last = block;
  }
  return head;
}

// References "GEN 1:1" to "GEN 1:n".
inline std::vector<std::string> Genesis(int n) {
  std::vector<std::string> references;
  for (int i = 1; i <= n; ++i) references.push_back("GEN 1:" + std::to_string(i));
  return references;
}

// The catalogue with every code behind dataPath and ".TXT", as the main loop builds it.
inline search::BookTable MakeWorkTable(const std::string& dataPath) {
  search::BookTable table = search::BookCatalogue();
  for (int row = 1; row <= search::kBooks; ++row) {
    String255 name(dataPath);
    name.Append(table[row].FileName.view());
    name.Append(".TXT");
    table[row].FileName.Assign(name.view());
  }
  return table;
}

// Runs the browser on a fresh machine with the references and the keys; the viewer command
// is read and written. Returns the run's exit code (-1 when the keys ran out).
inline int RunBrowser(RecordingBackend& backend, const std::vector<std::string>& references,
                      const std::string& keys, String255& viewer,
                      const search::BookTable& table = MakeWorkTable("C:\\QORVEX\\KJV\\")) {
  backend.Type(keys);
  return platform::RunHeadless(backend, [&] {
    tui::ResetKit();
    tui::ScreenStartup();
    tui::WindowStartup();
    search::FoundList head = BuildList(references);
    BrowseResults(head, table, viewer);
    search::FreeFoundList(head);
    return 0;
  });
}

// A fresh directory that is the working directory while the object lives.
class WorkDir {
 public:
  WorkDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vrdXXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  ~WorkDir() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;

  const std::filesystem::path& path() const { return dir_; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  bool Has(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
  // Names in the directory, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path dir_;
  std::filesystem::path old_;
};

}  // namespace results::testing
