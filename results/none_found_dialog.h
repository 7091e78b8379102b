// The "None Found" message of an empty found list; waits for a key.
#pragma once

namespace results {

// Shows the message until a key is pressed; false when its window found no memory.
bool ShowNoneFound();

}  // namespace results
