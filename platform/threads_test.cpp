#include "platform/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

namespace platform {
namespace {

TEST(Threads, ABodyRunsOnItsThreadAndJoinWaitsForIt) {
  std::atomic<int> ran{0};
  Thread thread;
  ASSERT_TRUE(thread.Start([&] { ran = 1; }, 64 * 1024));
  thread.Join();
  EXPECT_EQ(ran, 1);
}

// A stack the system cannot give is a start refused, answered and not thrown; nothing runs.
TEST(Threads, AStartTheSystemRefusesIsAnswered) {
  std::atomic<int> ran{0};
  Thread thread;
  EXPECT_FALSE(thread.Start([&] { ran = 1; }, std::size_t{1} << 46));
  thread.Join();
  EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace platform
