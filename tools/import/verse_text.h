// The plain words of one verse, gathered from its OSIS markup: what a reader of the printed page
// sees, without notes, headings, Strong's numbers, morphology or cross references.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace importer {

// One element of the markup as the text gatherer needs to know it.
struct Tag {
  std::string_view name;      // without a namespace prefix
  std::string_view type;      // the type attribute, empty when absent
  bool canonical = false;     // canonical="true"
  bool empty = false;         // self-closing: a milestone or an empty element
  bool endMilestone = false;  // carries an eID: the end of a milestoned element
  std::string_view lemma;     // the lemma attribute of a word: "strong:G0025", empty when absent
};

// Gathers the text of one verse from markup events in document order.
class VerseText {
 public:
  // With numbers, each word tagged with Strong's numbers is followed by them: "loved <G0025>".
  explicit VerseText(bool strongs = false) : strongs_(strongs) {}
  void Open(const Tag& tag);
  void Close(std::string_view name);
  void Characters(std::string_view utf8);
  // True once the end of the book was passed; what follows it (a glossary, say) is not verse text.
  bool BookEnded() const { return bookEnded_; }
  // The words and punctuation, single-spaced, with paragraph marks and markup residue removed.
  std::string Finish() const;

 private:
  void Separate() { text_ += kSeparator; }

  static constexpr char kSeparator = '\x01';  // where markup stood between two pieces of text
  std::string text_;
  std::string skipName_;  // the dropped element being passed over
  int skipDepth_ = 0;
  int divineName_ = 0;  // depth of divine-name elements around the text
  bool bookEnded_ = false;
  bool strongs_;
  std::vector<std::string> wordNumbers_;  // per open word: the numbers written after it
};

// The numbers of a lemma attribute as the book text writes them: "strong:G25 strong:H430a"
// gives "<G0025> <H0430>" (four digits at least, so that no number is part of a longer one).
std::string StrongsTags(std::string_view lemma);

// Plain text of one verse entry of a SWORD module in OSIS markup. The markup of an entry need not
// be balanced: an element can open in one verse and close in another.
std::string PlainTextOfEntry(std::string_view raw, bool strongs = false);

// The text with the five predefined entities and the character references replaced.
std::string DecodeEntities(std::string_view text);

// Plain text of a verse from a module rendered without markup: whitespace, paragraph marks and
// markup residue are cleaned in the same way.
std::string CleanPlainText(std::string_view utf8);

}  // namespace importer
