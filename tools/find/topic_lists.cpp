/*
 * Answers the three topic questions of the command line: a topic's references, the names of the
 * topics, and the topics that cite given verses. Each entry point first opens the topics through
 * OpenTopics, which has already reported the reason when it returns null, so the callers just
 * return kError. Names stay in code page 437 while they are looked up and compared, and are turned
 * into the locale's charset by Shown when printed.
 */
#include "tools/find/topic_lists.h"

#include <algorithm>
#include <memory>

#include "platform/locale_text.h"
#include "text/library.h"
#include "text/side_data.h"
#include "text/topics.h"
#include "text/verse_lookup.h"
#include "tools/find/find.h"

namespace find {
namespace {

// The upper limit on the names offered when a topic is not found.
constexpr std::size_t kNamesSuggested = 5;

std::string Shown(const std::string& cp437) {
  return platform::Cp437ToLocale(cp437, platform::LocaleCharset());
}

// The topics of the first data path that has them, or null with the reason on error.
std::unique_ptr<text::SideData> OpenTopics(const std::vector<std::string>& dataPaths,
                                           OutputStream& error) {
  for (const std::string& dataPath : dataPaths) {
    const std::string file = text::TopicsFileFor(dataPath);
    if (file.empty()) continue;
    std::string problem;
    std::unique_ptr<text::SideData> topics = text::SideData::Open(file, problem);
    if (topics == nullptr) error.Append("veradyne-find: " + problem + "\n");
    // The first path with a topics file decides: if that file does not open, the later paths are
    // not tried.
    return topics;
  }
  // With no data path, or an empty first one, the message names the current folder as "./".
  const std::string first = dataPaths.empty() || dataPaths[0].empty() ? "./" : dataPaths[0];
  error.Append("veradyne-find: no topics (" + std::string(text::kTopicsName) + ") in " + first +
               " or the folder above it; veradyne-import --topics DIR imports them\n");
  return nullptr;
}

// Reports the problem and gives the exit code in one step, so callers can return its result
// directly.
int Damaged(const std::string& problem, OutputStream& error) {
  error.Append("veradyne-find: " + problem + "\n");
  return kError;
}

}  // namespace

int TopicReferences(const std::vector<std::string>& dataPaths, const std::string& name,
                    std::vector<text::VerseSpan>& spans, OutputStream& error) {
  const std::unique_ptr<text::SideData> topics = OpenTopics(dataPaths, error);
  if (topics == nullptr) return kError;
  text::NamedList topic;
  bool found = false;
  std::string problem;
  // The return value and `found` answer different questions: false means that the topics could not
  // be read, while a name that is not there is a success with `found` still false.
  if (!text::FindTopic(*topics, name, topic, found, problem)) return Damaged(problem, error);
  if (found) {
    spans = text::TopicSpans(topic);
    return kFound;
  }
  std::vector<std::string> names;
  if (!topics->ListNames(names, problem)) return Damaged(problem, error);
  const std::vector<std::string> nearest = text::NearestTopicNames(names, name, kNamesSuggested);
  std::string message = "veradyne-find: no topic named '" + name + "'";
  for (std::size_t i = 0; i < nearest.size(); ++i) {
    // The first name brings the introduction and later ones a comma; with no near name the message
    // ends after the quoted name.
    message += (i == 0 ? "; the nearest: " : ", ") + Shown(nearest[i]);
  }
  error.Append(message + "\n");
  return kNothingFound;
}

int WriteTopicNames(const std::vector<std::string>& dataPaths, OutputStream& output,
                    OutputStream& error) {
  const std::unique_ptr<text::SideData> topics = OpenTopics(dataPaths, error);
  if (topics == nullptr) return kError;
  std::vector<std::string> names;
  std::string problem;
  if (!topics->ListNames(names, problem)) return Damaged(problem, error);
  for (const std::string& name : names) output.Append(Shown(name) + "\n");
  return kFound;
}

int WriteTopicsCiting(const std::vector<std::string>& dataPaths, const std::string& bookPath,
                      const std::vector<text::VerseSpan>& spans, OutputStream& output,
                      OutputStream& error) {
  const std::unique_ptr<text::SideData> topics = OpenTopics(dataPaths, error);
  if (topics == nullptr) return kError;
  const text::Library library(bookPath);
  // Kept in the order in which the verses first bring the names up, not sorted. A linear search
  // keeps out a name that an earlier verse or span already gave.
  std::vector<std::string> cited;
  std::string problem;
  bool damaged = false;
  for (const text::VerseSpan& span : spans) {
    const text::LookupOutcome outcome =
        text::LookUpVerses(library.FileOf(span.book), span, [&](std::string_view reference) {
          text::VerseKey key;
          std::vector<std::string> names;
          // A reference that yields no key is passed over and the lookup goes on with the next
          // verse.
          if (!text::KeyOfReference(reference, key)) return true;
          if (!text::TopicsCiting(*topics, key, names, problem)) {
            damaged = true;
            // Returning false ends the lookup early; the flag carries the reason out of the
            // callback.
            return false;
          }
          for (std::string& name : names) {
            if (std::find(cited.begin(), cited.end(), name) == cited.end()) {
              cited.push_back(std::move(name));
            }
          }
          return true;
        });
    // Must come before the outcome is looked at, since a lookup stopped by damage says nothing
    // about whether the verses exist.
    if (damaged) return Damaged(problem, error);
    // A span without verses is reported but does not end the run, so the other spans still count.
    // A book that cannot be read does end it.
    if (outcome == text::LookupOutcome::kNoVerse) {
      error.Append("veradyne-find: " + text::SpanText(span) + ": " + library.FileOf(span.book) +
                   " holds no such verse\n");
    } else if (outcome != text::LookupOutcome::kFound) {
      error.Append("veradyne-find: " + library.FileOf(span.book) + ": cannot be read\n");
      return kError;
    }
  }
  // Printing waits until the last span is done, so a run that ends in kError has written no names
  // to the output.
  for (const std::string& name : cited) output.Append(Shown(name) + "\n");
  return cited.empty() ? kNothingFound : kFound;
}

}  // namespace find
