// Headless runs of the results browser.
#pragma once

#include <string>
#include <vector>

#include "base/short_string.h"
#include "platform/headless.h"
#include "test_support/books.h"
#include "text/library.h"

namespace test_support {

// Runs the browser from a fresh start with the references and the keys; the viewer command
// is read and written. Returns the run's exit code (-1 when the keys ran out).
int RunBrowser(platform::HeadlessBackend& backend, const std::vector<std::string>& references,
               const std::string& keys, String255& viewer,
               const text::Library& library = text::Library("C:\\QORVEX\\KJV\\"));

}  // namespace test_support
