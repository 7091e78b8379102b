/*
 * Builds the found list inside the kit's run, lets the browser work on it with the scripted keys,
 * and frees it there once the browser returns.
 */
#include "test_support/browser_runs.h"

#include "results/browse_results.h"
#include "search/found_list.h"
#include "test_support/fresh_kit.h"

namespace test_support {

int RunBrowser(platform::HeadlessBackend& backend, const std::vector<std::string>& references,
               const std::string& keys, String255& viewer, const text::Library& library) {
  return RunOnKit(backend, keys, [&] {
    search::FoundList head = BuildList(references);
    results::BrowseResults({head, &library}, viewer);
    search::FreeFoundList(head);
  });
}

}  // namespace test_support
