/*
 * Counts the processors in the caller's affinity mask, with the hardware's count as the fallback.
 */
#include "platform/processors.h"

#include <sched.h>

#include <thread>

namespace platform {

unsigned ProcessorsAvailable() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return static_cast<unsigned>(count);
  }
  const unsigned all = std::thread::hardware_concurrency();
  // hardware_concurrency answers 0 when it cannot tell.
  return all > 0 ? all : 1;
}

}  // namespace platform
