// The OSIS importer on any file content: the file is read, and every verse of a book of the
// 66 is converted to code page 437 and wrapped into book-file lines as the import writes them.
// The lines must hold only text bytes, begin a verse with its mark and reference, and keep to
// the line width.
#include <string>

#include "fuzz/fuzz_support.h"
#include "tools/import/book_file.h"
#include "tools/import/code_page.h"
#include "tools/import/osis_file.h"

namespace {

void CheckVerse(int book, const importer::SourceVerse& verse, bool ascii) {
  importer::Conversion conversion;
  const std::string text = importer::ToCodePage437(verse.text, ascii, conversion);
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    fuzz::Require(b >= 32 && b != 127, "a converted byte that is not text",
                  [&] { return fuzz::Quoted(verse.text); });
  }
  const std::string reference = importer::VerseReference(book, verse.chapter, verse.verse);
  bool first = true;
  for (const std::string& line : importer::VerseLines(reference, text)) {
    fuzz::Require(line.size() <= importer::kLineWidth, "a line wider than the book files' lines",
                  [&] { return fuzz::Quoted(line); });
    fuzz::Require(first == (!line.empty() && line[0] == text::VerseMark),
                  "the verse mark out of place", [&] { return fuzz::Quoted(line); });
    if (first) {
      fuzz::Require(line.compare(1, reference.size() + 2, reference + "  ") == 0,
                    "the verse line does not begin with its reference",
                    [&] { return fuzz::Quoted(line); });
    }
    for (std::size_t i = first ? 1 : 0; i < line.size(); ++i) {
      fuzz::Require(static_cast<unsigned char>(line[i]) >= 32, "a control byte in a line",
                    [&] { return fuzz::Quoted(line); });
    }
    first = false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = (fuzz::PrivateDirectory() / "input.osis.xml").string();
  fuzz::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  const bool ascii = size > 0 && (data[size - 1] & 1);
  std::string error;
  importer::ReadOsisFile(
      path,
      [ascii](importer::SourceBook&& source) {
        const int book = importer::BookNumberOfOsisId(source.osisId);
        fuzz::Require(book >= 0 && book <= 66, "a book number outside the catalogue",
                      [&] { return source.osisId; });
        if (book == 0) return true;
        for (const importer::SourceVerse& verse : source.verses) CheckVerse(book, verse, ascii);
        return true;
      },
      error);
  return 0;
}
