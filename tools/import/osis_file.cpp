/*
 * Turns a parsed OSIS document into books of verses and passes them to the caller's sink.
 * ReadOsisFile loads the whole file and checks its root element, then OsisReader walks the tree
 * once in document order. Text goes to the open verse if there is one, else to the open title,
 * else nowhere. What titles yield waits in the pending members until StartVerse gives it to the
 * next verse. EndVerse stores the verse in the current book, and a verse of another book sends the
 * finished one on.
 */
#include "tools/import/osis_file.h"

#include <charconv>
#include <optional>
#include <pugixml.hpp>
#include <string_view>
#include <system_error>
#include <vector>

#include "tools/import/regular_file.h"
#include "tools/import/verse_text.h"

namespace importer {
namespace {

// Drops a namespace prefix, so "osis:verse" and "verse" are read alike.
std::string_view LocalName(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

Tag TagOf(const pugi::xml_node& node) {
  Tag tag;
  tag.name = LocalName(node.name());
  tag.type = node.attribute("type").value();
  tag.canonical = std::string_view(node.attribute("canonical").value()) == "true";
  tag.empty = !node.first_child();
  tag.endMilestone = !node.attribute("eID").empty();
  tag.startMilestone = !node.attribute("sID").empty();
  tag.who = node.attribute("who").value();
  return tag;
}

// Whether the element stands in the document's header, which describes the work.
bool InHeader(const pugi::xml_node& node) {
  for (pugi::xml_node up = node.parent(); up; up = up.parent()) {
    if (LocalName(up.name()) == "header") return true;
  }
  return false;
}

struct VerseId {
  std::string book;
  int chapter = 0;
  int verse = 0;
};

// The whole text must be one number: "16" passes, while "16a", an empty text and a number too big
// for int fail. from_chars accepts a minus sign, so the range is tested too; 0 is let through.
bool ParseNumber(std::string_view text, int& value) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= 0;
}

// "Gen.1.1", also "KJV:Gen.1.1" or the first of several ids "Gen.1.1 Gen.1.2".
std::optional<VerseId> ParseVerseId(std::string_view id) {
  id = id.substr(0, id.find(' '));
  if (const std::size_t colon = id.find(':'); colon != std::string_view::npos) {
    id.remove_prefix(colon + 1);
  }
  const std::size_t first = id.find('.');
  const std::size_t second = first == std::string_view::npos ? first : id.find('.', first + 1);
  // Both dots are required, so a chapter alone such as "Gen.1" names no verse.
  if (second == std::string_view::npos) return std::nullopt;
  VerseId verse;
  verse.book = id.substr(0, first);
  if (!ParseNumber(id.substr(first + 1, second - first - 1), verse.chapter) ||
      !ParseNumber(id.substr(second + 1), verse.verse) || verse.book.empty()) {
    return std::nullopt;
  }
  return verse;
}

class OsisReader {
 public:
  explicit OsisReader(const BookSink& sink) : sink_(sink) {}

  // Walks the document in order with an event on entering and on leaving every element.
  bool Read(const pugi::xml_node& root) {
    // The ancestors still open are kept here and not on the call stack, so deep nesting cannot
    // exhaust it. A node without children is left at once; the inner loop then leaves each
    // ancestor whose last child is done.
    std::vector<pugi::xml_node> path;
    pugi::xml_node node = root.first_child();
    while (node && !stopped_) {
      Enter(node);
      if (node.first_child()) {
        path.push_back(node);
        node = node.first_child();
        continue;
      }
      Leave(node);
      while (!node.next_sibling() && !path.empty()) {
        node = path.back();
        path.pop_back();
        Leave(node);
      }
      node = node.next_sibling();
    }
    EndVerse();
    // No later verse pushes out the last book, so it goes out here, after EndVerse has put the
    // last verse in it. After a refusal the sink is not called again, and for a document without
    // verses it is never called.
    if (!book_.osisId.empty() && !stopped_) stopped_ = !sink_(std::move(book_));
    return !stopped_;
  }

 private:
  void Enter(const pugi::xml_node& node) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
      if (verse_) {
        verse_->Characters(node.value());
      } else if (title_) {
        titleText_.Characters(node.value());
      }
      return;
    }
    if (node.type() != pugi::node_element) return;
    const Tag tag = TagOf(node);
    if (tag.name == "verse") {
      if (!node.attribute("eID").empty()) {
        EndVerse();
        return;
      }
      // A verse that starts also ends the one before, whose end milestone may be absent.
      EndVerse();
      const char* id = node.attribute("osisID").value();
      if (auto parsed = ParseVerseId(*id != '\0' ? id : node.attribute("sID").value())) {
        StartVerse(*parsed);
        // Only a container ends with its own element. A milestone has no children and stays open
        // until an eID, the next verse or the end of the document.
        if (node.first_child()) verseNode_ = node;
      }
      return;
    }
    if (verse_) {
      verse_->Open(tag);
    } else if (title_) {
      titleText_.Open(tag);
    } else if (tag.name == "title" && !tag.empty && !InHeader(node)) {
      // A psalm title standing before its first verse opens that verse; a heading stands on the
      // side, before it.
      title_ = node;
      titleText_ = VerseText();
      heading_ = !tag.canonical;
      ++pendingCounts_.titles;
      if (tag.canonical) ++pendingCounts_.canonicalTitles;
    }
  }

  void Leave(const pugi::xml_node& node) {
    if (node.type() != pugi::node_element) return;
    if (node == verseNode_) {
      EndVerse();
      return;
    }
    if (node == title_) {
      std::string text = titleText_.Finish();
      pendingCounts_ += titleText_.Counts();
      if (!text.empty() && heading_) {
        pendingHeadings_.push_back(std::move(text));
      } else if (!text.empty()) {
        // The trailing blank keeps the title apart from the first word of the verse it will open.
        pendingTitle_ += text + " ";
      }
      title_ = pugi::xml_node();
      return;
    }
    const std::string_view name = LocalName(node.name());
    // An element without content closes as it opens, as a milestone does in a module's entry.
    if (name == "verse" || !node.first_child()) return;
    if (verse_) {
      verse_->Close(name);
    } else if (title_) {
      titleText_.Close(name);
    }
  }

  void StartVerse(const VerseId& id) {
    // The book changes with the verse's own id; no book element is looked at. The pending counts
    // are added after the change, so titles before Exod.1.1 count for Exod and not for Gen.
    if (id.book != book_.osisId) {
      if (!book_.osisId.empty() && !sink_(std::move(book_))) {
        stopped_ = true;
        return;
      }
      book_ = SourceBook{id.book, {}, {}};
    }
    current_ = id;
    book_.counts += pendingCounts_;
    pendingCounts_ = MarkupCounts();
    verseHeadings_ = std::move(pendingHeadings_);
    // A moved-from vector has no promised content, so it is emptied by hand.
    pendingHeadings_.clear();
    verse_.emplace();
    verse_->Characters(pendingTitle_);
    pendingTitle_.clear();
  }

  void EndVerse() {
    verseNode_ = pugi::xml_node();
    if (!verse_) return;
    VerseMarkup markup;
    std::string text = verse_->Finish(&markup);
    // Headings met before the verse come ahead of those inside it.
    markup.headings.insert(markup.headings.begin(), verseHeadings_.begin(), verseHeadings_.end());
    verseHeadings_.clear();
    book_.counts += verse_->Counts();
    book_.verses.push_back(
        SourceVerse{current_.chapter, current_.verse, std::move(text), std::move(markup)});
    verse_.reset();
  }

  // Held by reference: the sink must outlive the reader.
  const BookSink& sink_;
  SourceBook book_;
  VerseId current_;
  std::optional<VerseText> verse_;
  pugi::xml_node verseNode_;  // the verse element while a container verse is open
  pugi::xml_node title_;      // a title outside a verse, while it is read
  VerseText titleText_;
  bool heading_ = false;  // the title read is not scripture
  std::string pendingTitle_;
  std::vector<std::string> pendingHeadings_;  // before the verse that comes next
  std::vector<std::string> verseHeadings_;    // before the verse being read
  MarkupCounts pendingCounts_;                // of the titles before the verse that comes next
  bool stopped_ = false;
};

}  // namespace

bool ReadOsisFile(const std::string& path, const BookSink& sink, std::string& error) {
  std::string bytes;
  std::string why;
  const ReadResult read = ReadRegularFile(path, bytes, why);
  if (read != ReadResult::kRead) {
    // The system's words for a missing file, as every other tool says it.
    if (read == ReadResult::kMissing) {
      why = std::make_error_code(std::errc::no_such_file_or_directory).message();
    }
    error = "cannot read " + path + ": " + why;
    return false;
  }
  pugi::xml_document document;
  // Text made of blanks alone is kept, which pugixml drops by default. Without it, two word
  // elements parted by one blank would run together, "In the" becoming "Inthe".
  const pugi::xml_parse_result result =
      document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata);
  if (!result) {
    error = path + " is not an OSIS file: " + result.description() + " at byte " +
            std::to_string(result.offset);
    return false;
  }
  const pugi::xml_node root = document.document_element();
  if (LocalName(root.name()) != "osis") {
    error = path + " is not an OSIS file: its root element is <" + root.name() + ">";
    return false;
  }
  OsisReader reader(sink);
  if (!reader.Read(root)) {
    error = "the import stopped";
    return false;
  }
  return true;
}

}  // namespace importer
