/*
 * Builds small book texts, book folders and selections, so that a test can state its input in a
 * line or two.
 */
#include "test_support/book_files.h"

#include "text/verse_line.h"

namespace test_support {

void WriteBook(const TempDir& dir, const std::string& code, const std::string& bytes) {
  dir.Write(code + ".TXT", bytes);
}

text::Library LibraryIn(const TempDir& dir) {
  // Joining an empty name leaves a separator at the end of the path.
  return text::Library((dir.path() / "").string());
}

text::BookSelection SelectionOf(const std::vector<std::string>& codes) {
  text::BookSelection selection;
  // BookWithCode counts from 1 and the flags from 0, hence the step down; a code given twice just
  // sets its flag again.
  for (const std::string& code : codes) selection.flag[text::BookWithCode(code) - 1] = 1;
  return selection;
}

std::vector<std::string> Genesis(int n) {
  std::vector<std::string> references;
  references.reserve(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) references.push_back("GEN 1:" + std::to_string(i));
  return references;
}

std::string Verses(const std::string& code, const std::vector<std::string>& texts) {
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    out += std::string(1, text::VerseMark) + code + " 1:" + std::to_string(i + 1) + "  " +
           texts[i] + "\r\n";
  }
  return out;
}

}  // namespace test_support
