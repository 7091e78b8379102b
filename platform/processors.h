// How many processors this process may run on: those its affinity allows (taskset, a
// container's share), not all the machine has.
#pragma once

namespace platform {

// At least 1.
unsigned ProcessorsAvailable();

}  // namespace platform
