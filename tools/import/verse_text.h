// The plain words of one verse, gathered from its OSIS markup: what a reader of the printed page
// sees, without notes, headings, Strong's numbers, morphology or cross references.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/side_data.h"

namespace importer {

// One element of the markup as the text gatherer needs to know it.
struct Tag {
  std::string_view name;        // without a namespace prefix
  std::string_view type;        // the type attribute, empty when absent
  bool canonical = false;       // canonical="true"
  bool empty = false;           // self-closing: a milestone or an empty element
  bool endMilestone = false;    // carries an eID: the end of a milestoned element
  std::string_view lemma;       // the lemma attribute of a word: "strong:G0025", empty when absent
  std::string_view who;         // the speaker of a quotation: "Jesus"
  bool startMilestone = false;  // carries an sID: the start of a milestoned element
};

// What a verse carries beside its words, at places in its text (byte offsets in the text that
// Finish gives, from 0).
struct VerseMarkup {
  struct Span {
    text::SpanKind kind;
    std::size_t start;
    std::size_t end;
  };
  struct Note {
    text::NoteKind kind;
    std::string text;       // the note's words, without the reference that says where it is
    std::size_t place;      // where the note stands
    std::string catchWord;  // the words it says it is on, when it says so
  };
  std::vector<Span> spans;
  std::vector<Note> notes;
  std::vector<std::string> headings;  // the titles that are not scripture, in order
};

// The elements of markup met, counted as the module's raw text has them.
struct MarkupCounts {
  long red = 0;     // quotations of Jesus
  long added = 0;   // the translators' words
  long divine = 0;  // divine names
  long notes = 0;
  long titles = 0;           // every title, headings and scripture alike
  long canonicalTitles = 0;  // the titles that are scripture, kept in the words (psalm titles)
  MarkupCounts& operator+=(const MarkupCounts& other);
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
  // The words and punctuation, single-spaced, with paragraph marks and markup residue removed;
  // with `markup`, also what the verse carries beside them, at places in that text.
  std::string Finish(VerseMarkup* markup = nullptr) const;
  const MarkupCounts& Counts() const { return counts_; }

 private:
  void Separate() { text_ += kSeparator; }
  void OpenSpan(text::SpanKind kind);
  void CloseSpan(text::SpanKind kind);
  void OpenSkipped(const Tag& tag);
  void CloseSkipped();

  static constexpr char kSeparator = '\x01';  // where markup stood between two pieces of text
  std::string text_;
  std::string skipName_;  // the dropped element being passed over
  int skipDepth_ = 0;
  int divineName_ = 0;  // depth of divine-name elements around the text
  bool bookEnded_ = false;
  bool strongs_;
  std::vector<std::string> wordNumbers_;  // per open word: the numbers written after it

  // The spans, at places in text_: the open ones by kind (depth and start), the closed ones.
  struct RawSpan {
    text::SpanKind kind;
    std::size_t start, end;
  };
  int spanDepth_[3] = {};
  std::size_t spanStart_[3] = {};
  std::vector<RawSpan> spans_;
  std::vector<bool> quotes_;  // per open quotation: whether it is of Jesus
  // The dropped note or heading being gathered: its words, where it stands, and within it the
  // reference that says where it is (left out) and the words it says it is on.
  bool gathering_ = false;
  std::string gathered_;
  std::size_t gatheredPlace_ = 0;
  text::NoteKind noteKind_ = text::NoteKind::kNote;
  int referenceDepth_ = 0;
  int annotationDepth_ = 0;  // the depth of the reference that is left out; 0 outside it
  bool inCatchWord_ = false;
  std::string catchWord_;
  std::vector<VerseMarkup::Note> notes_;
  std::vector<std::string> headings_;
  MarkupCounts counts_;
};

// The numbers of a lemma attribute as the book text writes them: "strong:G25 strong:H430a"
// gives "<G0025> <H0430>" (four digits at least, so that no number is part of a longer one).
std::string StrongsTags(std::string_view lemma);

// Plain text of one verse entry of a SWORD module in OSIS markup. The markup of an entry need not
// be balanced: an element can open in one verse and close in another.
// With `markup` and `counts`, also what the entry carries beside its words, and the elements met.
std::string PlainTextOfEntry(std::string_view raw, bool strongs = false,
                             VerseMarkup* markup = nullptr, MarkupCounts* counts = nullptr);

// The text with the five predefined entities and the character references replaced.
std::string DecodeEntities(std::string_view text);

// Plain text of a verse from a module rendered without markup: whitespace, paragraph marks and
// markup residue are cleaned in the same way.
std::string CleanPlainText(std::string_view utf8);

}  // namespace importer
