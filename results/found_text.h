// What a results screen shows: the list found, the library it was found in, and the search
// that found it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/short_string.h"
#include "search/found_by.h"
#include "search/found_list.h"
#include "text/library.h"

namespace results {

// A translation the side-by-side window shows: its short name, its title, its books.
struct ListedText {
  std::string name;
  std::string title;  // in code page 437
  text::Library library;
};

// The reader's notes on verses, which the text window shows and edits and the side-by-side
// window shows; the caller keeps them where it keeps them.
class VerseNotes {
 public:
  virtual ~VerseNotes() = default;
  // The note on the verse of the reference ("JOH 3:16"), in code page 437; empty for none.
  virtual std::string NoteOn(std::string_view reference) const = 0;
  // Puts the note on the verse (empty: takes its note away); false when it could not be kept.
  virtual bool Keep(std::string_view reference, std::string_view note) = 0;
};

// Where a results screen keeps its list under a name (N) with the search that found it; the
// caller keeps it where it keeps it.
class ListKeeper {
 public:
  virtual ~ListKeeper() = default;
  // Keeps the list's references under the name (in code page 437), in place of a list of that
  // name; false when it could not be kept.
  virtual bool Keep(std::string_view name, search::FoundList head) = 0;
};

struct FoundText {
  search::FoundList head = memory::kNil;
  const text::Library* library = nullptr;  // where the books of the references are
  std::uint8_t verses = 1;                 // the verse count of the search, 1 to 9
  // What found the list: the places of its criterion are highlighted; nullptr: none found it.
  const search::FoundBy* foundBy = nullptr;
  std::span<const ListedText> translations = {};  // every listed translation, for W
  // Read from a saved list: the lines of its file the list could not hold (0: none).
  std::int32_t unreadLines = 0;
  VerseNotes* notes = nullptr;   // none: no note is shown, nor can be written
  ListKeeper* keeper = nullptr;  // none: N keeps nothing
  // Whether T shows the words of Christ and the translators' words in their colours; M switches
  // it. nullptr: shown, and M switches it for the window alone.
  bool* markupShown = nullptr;
  // Found by a search inside a wider list, which Backspace goes back to.
  bool insideWider = false;
  // The folder of the commentaries, which K in T and W shows and X reads; empty: none.
  std::string commentaries = {};
  // The browser's viewer command, for the browser X opens on a cross reference; nullptr: X
  // shows the verses in a window instead.
  String255* viewerCommand = nullptr;
  // A browser opened by X: Backspace leaves it too, and its own X shows verses in a window.
  bool crossReferenced = false;
};

}  // namespace results
