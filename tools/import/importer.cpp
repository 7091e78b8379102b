#include "tools/import/importer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/ascii.h"
#include "platform/disk_steps.h"
#include "platform/files.h"
#include "text/book_table.h"
#include "text/commentaries.h"
#include "text/library.h"
#include "text/reference.h"
#include "text/side_data.h"
#include "tools/import/book_file.h"
#include "tools/import/osis_file.h"
#include "tools/import/source.h"
#include "tools/import/sword_module.h"
#include "tools/import/written_verse.h"

namespace importer {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLineEnd = "\r\n";

std::string BookName(int book) {
  return text::BookFileName("", book);
}

// Not a name the searcher reads, so a half-written book is never taken for a whole one; the
// process number and a count make it this import's own.
std::string TemporaryName(int book, int count) {
  std::string name = ".";
  name.append(text::BookFileName("", book))
      .append(".")
      .append(std::to_string(::getpid()))
      .append("-")
      .append(std::to_string(count))
      .append(".new");
  return name;
}

// Writes all of `bytes` to a new file of a name no one else has in the open `folder` (named
// `directory`): never through a link planted there, never over another writer's file. The
// name made, or empty with `error`.
std::string WriteNewFile(int folder, const fs::path& directory, int book, const std::string& bytes,
                         std::string& error) {
  constexpr int kTries = 100;
  for (int count = 0; count < kTries; ++count) {
    std::string name = TemporaryName(book, count);
    const fs::path path = directory / name;
    const int fd =
        ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      error = "cannot write " + path.string() + ": " + std::strerror(errno);
      return {};
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t wrote = platform::DiskWrite(fd, bytes.data() + done, bytes.size() - done);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote < 0) break;
      done += static_cast<std::size_t>(wrote);
    }
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (done == bytes.size() && closed) return name;
    error = "cannot write " + path.string() + ": " +
            std::strerror(done == bytes.size() ? errno : writeError);
    ::unlinkat(folder, name.c_str(), 0);
    return {};
  }
  error = "cannot write " + (directory / TemporaryName(book, kTries - 1)).string() + ": " +
          std::strerror(EEXIST);
  return {};
}

// A cross-reference note's list as references alone: "See Job 9:8" and "Deuteronomy 32:43 LXX"
// give "Job 9:8" and "Deuteronomy 32:43".
std::string CitedList(std::string_view note) {
  std::string list;
  while (!note.empty()) {
    const std::size_t end = std::min(note.find(';'), note.size());
    std::string_view item = note.substr(0, end);
    note.remove_prefix(std::min(end + 1, note.size()));
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    if (item.starts_with("See ")) item.remove_prefix(4);
    const std::size_t digit = item.find_last_of("0123456789");
    if (digit == std::string_view::npos) continue;
    list += (list.empty() ? "" : "; ") + std::string(item.substr(0, digit + 1));
  }
  return list;
}

// The verses a verse's cross-reference notes cite ("2 Kings 23:21; 2 Chronicles 35:1"), as its
// links; a note that names no verse gives none.
void AddCrossReferenceLinks(text::VerseSide& side) {
  for (const text::VerseNote& note : side.notes) {
    if (note.kind != text::NoteKind::kCrossReference) continue;
    std::vector<text::VerseSpan> spans;
    std::string ignored;
    if (!text::ParseReferences(CitedList(note.text), spans, ignored)) continue;
    for (const text::VerseSpan& span : spans) side.links.push_back(text::RangeOfSpan(span));
  }
}

class BookWriter {
 public:
  // The books are written in the open `folder`, the options' directory.
  BookWriter(const ImportOptions& options, int folder, ImportReport& report, std::ostream* progress)
      : options_(options),
        report_(report),
        progress_(progress),
        folder_(folder),
        directory_(options.directory) {}

  ~BookWriter() {
    if (!committed_) RemoveTemporaries();
  }

  bool Take(SourceBook&& source) {
    const int book = BookNumberOfOsisId(source.osisId);
    if (book == 0) {
      report_.passedOver.push_back(source.osisId);
      return true;
    }
    const auto& entry = text::BookCatalogue()[book];
    if (progress_ != nullptr) {
      std::string line = "Importing " + entry.Title.str();
      line.resize(40, ' ');
      *progress_ << '\r' << line << std::flush;
    }
    std::string& content = content_[Slot(book)];
    if (content.empty()) content.append(entry.Title.view()).append(kLineEnd);
    long verses = 0;
    report_.markup += source.counts;
    for (const SourceVerse& verse : source.verses) {
      const std::string reference = VerseReference(book, verse.chapter, verse.verse);
      WrittenVerse written =
          WriteVerse(reference, verse, options_.ascii, report_.conversion, sideConversion_);
      if (written.text.empty()) {
        ++report_.emptyVerses;
        continue;
      }
      // The searcher keeps 11 characters of a reference: a longer one would be found cut.
      if (reference.size() > kReferenceLimit) {
        error_ = "verse " + source.osisId + "." + std::to_string(verse.chapter) + "." +
                 std::to_string(verse.verse) + " has the reference \"" + reference +
                 "\", longer than the " + std::to_string(kReferenceLimit) +
                 " characters the searcher keeps; no book was written";
        return false;
      }
      for (const std::string& line : written.lines) content.append(line).append(kLineEnd);
      const text::VerseKey key{book, verse.chapter, verse.verse};
      if (!written.side.empty() && text::IsStorable(key)) {
        text::VerseSide& side = side_.Verse(key);
        side = std::move(written.side);
        AddCrossReferenceLinks(side);
        report_.redSpans += static_cast<long>(
            std::count_if(side.spans.begin(), side.spans.end(),
                          [](const text::TextSpan& s) { return s.kind == text::SpanKind::kRed; }));
        report_.notes += static_cast<long>(side.notes.size());
        report_.headings += static_cast<long>(side.headings.size());
        hasSide_ = true;
      }
      ++verses;
    }
    if (verses == 0 && !written_[Slot(book)]) {
      content.clear();
      return true;
    }
    report_.verses += verses;
    return WriteTemporary(book);
  }

  // Moves every written book into place.
  bool Commit() {
    for (int book = 1; book <= text::kBooks; ++book) {
      if (!written_[Slot(book)]) continue;
      if (platform::DiskRename(folder_, temporaries_[Slot(book)].c_str(), BookName(book).c_str()) !=
          0) {
        error_ =
            "cannot write " + (directory_ / BookName(book)).string() + ": " + std::strerror(errno);
        return false;
      }
      ++report_.books;
    }
    committed_ = true;
    return true;
  }

  // Writes what the verses carry beside their words next to the books, or removes the side data
  // an earlier import left there when they carry nothing.
  bool WriteSideData() {
    const std::string file = text::SideDataFile((directory_ / "").string());
    if (!hasSide_) {
      std::error_code ignored;
      fs::remove(file, ignored);
      return true;
    }
    std::string problem;
    const std::error_code failure = side_.Write(file, problem);
    if (!failure) return true;
    error_ = problem + ": " + failure.message();
    return false;
  }

  void EndProgress() {
    if (progress_ != nullptr) *progress_ << '\r' << std::string(40, ' ') << '\r' << std::flush;
  }

  bool WroteAny() const {
    return std::any_of(written_.begin(), written_.end(), [](bool w) { return w; });
  }
  const std::string& error() const { return error_; }

 private:
  bool WriteTemporary(int book) {
    std::string& path = temporaries_[Slot(book)];
    if (!path.empty()) ::unlinkat(folder_, path.c_str(), 0);
    path = WriteNewFile(folder_, directory_, book, content_[Slot(book)], error_);
    if (path.empty()) return false;
    written_[Slot(book)] = true;
    return true;
  }

  void RemoveTemporaries() {
    for (const std::string& name : temporaries_) {
      if (!name.empty()) ::unlinkat(folder_, name.c_str(), 0);
    }
  }

  // Where book `book` (1 to 66) is kept in the tables below.
  static std::size_t Slot(int book) { return static_cast<std::size_t>(book - 1); }

  const ImportOptions& options_;
  ImportReport& report_;
  std::ostream* progress_;
  int folder_;
  fs::path directory_;
  std::array<std::string, text::kBooks> content_;
  std::array<bool, text::kBooks> written_ = {};
  std::array<std::string, text::kBooks> temporaries_;
  bool committed_ = false;
  std::string error_;
  text::SideDataWriter side_;
  bool hasSide_ = false;
  Conversion sideConversion_;  // of the notes and headings: not counted with the books' text
};

bool EndsWithXml(const std::string& name) {
  // The length is tested first because for a shorter name the subtraction would wrap and substr
  // would throw.
  return name.size() >= 4 && platform::SameIgnoringCase(name.substr(name.size() - 4), ".xml");
}

bool WriteBooks(const ImportOptions& options, int folder, bool osisFile, const std::string& module,
                ImportReport& report, std::string& error, std::ostream* progress) {
  BookWriter writer(options, folder, report, progress);
  const BookSink sink = [&writer](SourceBook&& book) { return writer.Take(std::move(book)); };
  const bool read = osisFile ? ReadOsisFile(options.source, sink, error)
                             : ReadSwordModule(module, sink, error, options.strongs);
  writer.EndProgress();
  if (!writer.error().empty()) error = writer.error();
  if (!read || !writer.error().empty()) return false;
  if (!writer.WroteAny()) {
    error = options.source + " holds no verse of the 66 books";
    return false;
  }
  if (!writer.Commit() || !writer.WriteSideData()) {
    error = writer.error();
    return false;
  }
  return true;
}

}  // namespace

bool IsOsisFileName(const std::string& source) {
  std::error_code ignored;
  // The ending is enough by itself, so a missing "x.xml" is reported as an unreadable file and not
  // as an unknown module.
  return EndsWithXml(source) || fs::is_regular_file(source, ignored);
}

bool ImportScripture(const ImportOptions& options, ImportReport& report, std::string& error,
                     std::ostream* progress) {
  const bool osisFile = IsOsisFileName(options.source);
  std::string module;
  if (!osisFile && !FindBibleModule(options.source, module, error)) return false;
  if (options.strongs && (osisFile || !HasStrongsNumbers(module))) {
    error = options.source + " carries no Strong's numbers";
    return false;
  }

  // The books are written where the folder's path leads: never through a link another user
  // planted in a shared folder.
  if (!platform::MayFollowLinksOf(options.directory)) {
    error = "cannot write to " + options.directory +
            ": it leads through a link another user made in a shared folder";
    return false;
  }
  std::error_code failure;
  const bool existed = fs::exists(options.directory, failure);
  fs::create_directories(options.directory, failure);
  if (failure || !fs::is_directory(options.directory, failure)) {
    error = "cannot write to " + options.directory + ": " +
            (failure ? failure.message() : std::string("not a directory"));
    return false;
  }
  // Opened once, so that the books land in the folder that was checked, whatever its path
  // leads to by then.
  bool planted = false;
  const int folder = platform::OpenFolderToWrite(options.directory, planted);
  if (folder < 0) {
    error = "cannot write to " + options.directory + ": " +
            (planted ? std::string("it leads through a link another user made in a shared folder")
                     : std::strerror(errno));
    return false;
  }
  const bool written = WriteBooks(options, folder, osisFile, module, report, error, progress);
  ::close(folder);
  // A directory made for this import goes again, so a failure leaves nothing behind.
  if (!written && !existed) fs::remove(options.directory, failure);
  return written;
}

}  // namespace importer
