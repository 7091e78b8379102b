/*
 * Keeps one yes-or-no choice as a single word in a file, using the shared line-file calls for
 * finding, reading and replacing it.
 */
#include "settings/markup_file.h"

#include <string_view>

#include "settings/line_file.h"

namespace settings {
namespace {

constexpr std::string_view kHidden = "hidden";
constexpr std::string_view kShown = "shown";

}  // namespace

std::string MarkupBesideName(const std::string& settingsName) {
  return BesideSettings(settingsName, ".markup");
}

bool ReadMarkupShown(const std::string& fileName) {
  bool shown = true;
  ReadLineFile(fileName, [&shown](std::string_view line) {
    // One "hidden" line settles it: a later "shown" does not turn it back.
    if (line == kHidden) shown = false;
    return std::string();
  });
  return shown;
}

int WriteMarkupShown(const std::string& fileName, bool shown) {
  return ReplaceLineFile(fileName, {std::string(shown ? kShown : kHidden)});
}

}  // namespace settings
