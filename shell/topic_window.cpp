/*
 * Reads every topic name once, then loops over drawing the list, waiting for a key and acting on
 * it, until a key settles the choice. The typed text and the highlight are separate: typing moves
 * the highlight to the first match, the arrows move it without changing the text, and Enter takes
 * the highlighted name. The topic's verses are looked up only at Enter, and the caller's found
 * list is replaced only if some are there.
 */
#include "shell/topic_window.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/ascii.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "search/found_list.h"
#include "text/side_data.h"
#include "text/topics.h"
#include "tui/dialog.h"
#include "tui/list_model.h"
#include "tui/read_whole_key.h"
#include "tui/screen.h"
#include "tui/strings.h"

namespace shell {
namespace {

using namespace platform::key;

// Over the book list and the help panel; what is typed on row 4, the names from row 6.
constexpr tui::Rect kRect = {4, 3, 77, 20};
constexpr std::uint16_t kTypedRow = 4;
constexpr std::uint16_t kFirstRow = 6;
// 20 - 3 - 6 = 11 names at a time, on rows 6 to 16 of the window.
constexpr std::int32_t kRows = kRect.y2 - kRect.y1 - kFirstRow;
constexpr std::size_t kLineWidth = kRect.x2 - kRect.x1 - 3;
constexpr std::string_view kTypedLabel = " Topic: ";
constexpr unsigned kNoVersePauseMs = 500;

// An empty typed text begins every name, which Backspace has to allow for below.
bool Begins(const std::string& name, const std::string& typed) {
  if (name.size() < typed.size()) return false;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    if (platform::UpperChar(name[i]) != platform::UpperChar(typed[i])) return false;
  }
  return true;
}

// The first name that begins with the text, counted from 1; 0 for none.
std::int32_t FirstBeginning(const std::vector<std::string>& names, const std::string& typed) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (Begins(names[i], typed)) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

// Fills a line to the window's width, so that a short name wipes out a longer one drawn there
// before; a line that is too long is cut.
std::string Padded(std::string line) {
  line.resize(kLineWidth, ' ');
  return line;
}

void Draw(const std::vector<std::string>& names, const tui::ListModel& list,
          const std::string& typed) {
  tui::SetColors(tui::Role::List);
  tui::WriteAt(3, kTypedRow, Padded(std::string(kTypedLabel) + typed));
  const std::int32_t top = tui::TopEntry(list);
  for (std::int32_t line = 1; line <= list.Rows; ++line) {
    // Entries count from 1, the names from 0. Lines past the last entry are still drawn, as blanks
    // in the list's colours.
    const std::int32_t entry = top + line - 1;
    const auto row = static_cast<std::uint16_t>(kFirstRow + line - 1);
    tui::SetColors(entry == list.Current ? tui::Role::Highlight : tui::Role::List);
    tui::WriteAt(3, row,
                 Padded(entry > list.Total ? std::string()
                                           : "  " + names[static_cast<std::size_t>(entry - 1)]));
  }
}

// The topic's verses as the library's books hold them, each once, in place of the found list;
// false, the list as it was, when the books hold none of them.
bool TakeTopic(const text::Library& library, const text::NamedList& topic,
               search::FoundList& found) {
  // The new list is built before the old one is freed, so a topic without verses here leaves the
  // caller's list whole.
  const search::FoundList head = search::FoundVersesOf(library, text::TopicSpans(topic));
  if (head == memory::kNil) return false;
  search::FreeFoundList(found);
  found = head;
  return true;
}

}  // namespace

TopicChoice ChooseTopic(const text::Library& library, search::FoundList& found) {
  const std::string file = text::TopicsFileFor(library.DataPath());
  if (file.empty()) return TopicChoice::NoTopics;
  std::string problem;
  const std::unique_ptr<text::SideData> topics = text::SideData::Open(file, problem);
  std::vector<std::string> names;
  if (topics == nullptr || !topics->ListNames(names, problem) || names.empty()) {
    if (!problem.empty()) platform::WriteErrorLine("veradyne: " + problem);
    return TopicChoice::NoTopics;
  }
  // The names are known not to be empty here, so the highlighted entry is a valid one and Enter
  // can index by it.
  tui::ListModel list{static_cast<std::int32_t>(names.size())};
  list.Rows = kRows;
  const tui::CursorHidden noCursor;  // what is typed shows above the names
  tui::Window window;
  if (!tui::OpenDialog(kRect, {tui::Role::List, tui::Role::BooksShadow}, "Topics", window)) {
    return TopicChoice::OutOfMemory;
  }
  std::string typed;
  TopicChoice choice = TopicChoice::Kept;
  for (;;) {
    Draw(names, list, typed);
    const tui::Key key = tui::ReadWholeKey();
    if (key.extended) {
      tui::MoveInList(list, key.code);
    } else if (key.code == kEsc) {
      break;
    } else if (key.code == kEnter) {
      text::NamedList topic;
      bool present = false;
      if (!topics->List(names[static_cast<std::size_t>(list.Current - 1)], topic, present,
                        problem)) {
        platform::WriteErrorLine("veradyne: " + problem);
        choice = TopicChoice::NoTopics;
        break;
      }
      // A topic with nothing to show falls through to the flashed title, and the window stays open
      // for another choice.
      if (present && TakeTopic(library, topic, found)) {
        choice = TopicChoice::Chosen;
        break;
      }
      tui::FlashTitle(window, "No Verse of It Here", kNoVersePauseMs);
    } else if (key.code == kBackspace) {
      if (!typed.empty()) typed.pop_back();
      // With nothing left typed the first name would match, and the highlight would jump to the
      // top; it stays where it is instead.
      if (const std::int32_t first = FirstBeginning(names, typed); first > 0 && !typed.empty()) {
        list.Current = first;
      }
    } else if (key.code >= ' ' && key.code < 0x7F) {
      // The longer text is tried before it is kept, so what is typed always begins some name. With
      // CREATION and CROWN listed, "cr" highlights CREATION, "cro" moves on to CROWN, and "crx" is
      // refused, leaving "cr".
      const std::string longer = typed + static_cast<char>(key.code);
      if (const std::int32_t first = FirstBeginning(names, longer); first > 0) {
        typed = longer;
        list.Current = first;
      }
    }
  }
  // Each way out of the loop passes here, so the page beneath is put back whatever the choice.
  tui::CloseDialog(window);
  return choice;
}

}  // namespace shell
