/*
 * Compares the processor count with the kernel's affinity mask, first as found, then narrowed to
 * one processor.
 */
#include "platform/processors.h"

#include <gtest/gtest.h>
#include <sched.h>

namespace platform {
namespace {

TEST(Processors, CountsThoseTheAffinityAllows) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(ProcessorsAvailable(), static_cast<unsigned>(CPU_COUNT(&before)));
  cpu_set_t one;
  CPU_ZERO(&one);
  // Picked from the old mask, as processor 0 may be outside it.
  for (std::size_t cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &before)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(ProcessorsAvailable(), 1u);
  // The narrowed mask would otherwise outlast this test; EXPECT above lets a wrong count still get
  // here.
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
}

}  // namespace
}  // namespace platform
