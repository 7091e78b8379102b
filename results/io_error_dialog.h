// The "I/O Error" window: the found list could not be written; waits for a key.
#pragma once

namespace results {

void ShowIoError();

}  // namespace results
