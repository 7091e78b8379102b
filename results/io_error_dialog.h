// The "I/O Error" window: the found list could not be written; waits for a key.
#pragma once

namespace results {

// Shows the message until a key is pressed; false when its window found no memory.
bool ShowIoError();

}  // namespace results
