// What the search engine's tests share: a headless run of engine code with scripted keys,
// pictures of the page taken while it waits for keys, and book files in a private directory.
// The engine draws nothing; search_screens/screens_test_support.h starts the window kit too.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/arena.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "search/book_table.h"
#include "search/verse_window.h"

namespace search::testing {

// The page: characters and attributes of rows 1 to 25, columns 1 to 80.
struct Snapshot {
  std::string rows[26];
  std::uint8_t attr[26][81] = {};
  std::string Text(int column, int row, int count) const {
    return rows[row].substr(column - 1, count);
  }
};

inline Snapshot TakeSnapshot(const platform::HeadlessBackend& screen) {
  Snapshot shot;
  for (int r = 1; r <= 25; ++r) {
    shot.rows[r] = screen.Row(r);
    for (int c = 1; c <= 80; ++c) shot.attr[r][c] = screen.AttrAt(c, r);
  }
  return shot;
}

// Runs `body` on fresh memory with `keys` typed; every wait for a key adds a snapshot. Returns
// the exit code (0 when body returns).
inline int RunEngine(platform::HeadlessBackend& screen, const std::string& keys,
                     const std::function<void()>& body, std::vector<Snapshot>* waits = nullptr) {
  screen.Type(keys);
  if (waits != nullptr) {
    screen.onWait = [waits](platform::HeadlessBackend& s) { waits->push_back(TakeSnapshot(s)); };
  }
  return platform::RunHeadless(screen, [&body] {
    platform::ResetArenas();
    body();
    return 0;
  });
}

// A private directory for book files, removed at the end.
class BookDir {
 public:
  BookDir() {
    // Short, since a book's full name must fit in 79 characters.
    static const unsigned run = std::random_device()();
    static int made = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("vsb" + std::to_string(run) + "_" + std::to_string(++made));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~BookDir() { std::filesystem::remove_all(dir_); }
  BookDir(const BookDir&) = delete;
  BookDir& operator=(const BookDir&) = delete;

  // Writes <dir>/<code>.TXT with the bytes given.
  void Write(const std::string& code, const std::string& bytes) const {
    std::ofstream(dir_ / (code + ".TXT"), std::ios::binary) << bytes;
  }
  // The compacted table of the books given, in the order given: path, code and ".TXT".
  BookTable Table(const std::vector<std::pair<std::string, std::string>>& books) const {
    BookTable table{};
    int row = 1;
    for (const auto& [code, title] : books) {
      table[row].FileName.Assign((dir_ / (code + ".TXT")).string());
      table[row].Title.Assign(title);
      ++row;
    }
    return table;
  }
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace search::testing
