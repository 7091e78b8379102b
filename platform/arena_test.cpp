/*
 * Exercises Arena through its public calls: where a block is placed, how released runs join, which
 * handles and addresses name a block, and what Reset leaves. The small tests use arenas of a few
 * units, so positions can be worked out by hand, while one long random run compares the answers
 * with an independent model. That run relies on a handle being the block's first unit plus one.
 * The last test works on the process-wide arenas and leaves them at full size.
 */
#include "platform/arena.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace platform {
namespace {

TEST(ArenaTest, FirstFitTakesTheLowestRunThatIsLargeEnough) {
  Arena arena(10 * 16, 16);
  const std::uint32_t a = arena.Allocate(2);
  const std::uint32_t b = arena.Allocate(3);
  const std::uint32_t c = arena.Allocate(1);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(arena.LargestFreeUnits(), 4u);
  ASSERT_TRUE(arena.Release(a));  // holes: 2 units at the start, 4 at the end
  // The hole at units 0 and 1 is too small, so d goes after c: c is unit 5 and d starts at unit 6,
  // one 16-byte unit further.
  const std::uint32_t d = arena.Allocate(3);
  EXPECT_EQ(
      static_cast<std::uint8_t*>(arena.Address(d)) - static_cast<std::uint8_t*>(arena.Address(c)),
      16);
  // The hole fits exactly and lies lowest, so the released handle comes back; 2 + 3 + 1 + 3 units
  // are then in use, leaving 1 of 10.
  const std::uint32_t e = arena.Allocate(2);
  EXPECT_EQ(e, a);
  EXPECT_EQ(arena.LargestFreeUnits(), 1u);
  EXPECT_EQ(arena.Allocate(2), 0u);
}

TEST(ArenaTest, ReleasedNeighboursMerge) {
  Arena arena(9 * 8, 8);
  const std::uint32_t a = arena.Allocate(3);
  const std::uint32_t b = arena.Allocate(3);
  const std::uint32_t c = arena.Allocate(3);
  EXPECT_EQ(arena.LargestFreeUnits(), 0u);
  ASSERT_TRUE(arena.Release(a));
  ASSERT_TRUE(arena.Release(c));
  // Units 0 to 2 and 6 to 8 are free, but b keeps them apart, so the largest run is 3 and not 6.
  EXPECT_EQ(arena.LargestFreeUnits(), 3u);
  ASSERT_TRUE(arena.Release(b));  // joins the runs on both sides
  EXPECT_EQ(arena.LargestFreeUnits(), 9u);
  EXPECT_NE(arena.Allocate(9), 0u);
}

// The arena against a plain model of its units, each free or in use: first fit by address,
// and the largest free run counted afresh after every step.
TEST(ArenaTest, AllocationsAndReleasesAgreeWithAPlainModelOfTheUnits) {
  constexpr std::uint32_t kUnits = 300;
  Arena arena(kUnits * 8, 8);
  std::vector<bool> inUse(kUnits, false);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> blocks;  // handle, units
  std::mt19937 random(7);
  for (int step = 0; step < 20000; ++step) {
    // An empty list forces an allocation, which also keeps the remainder by blocks.size() below
    // from dividing by zero.
    if (blocks.empty() || random() % 100 < 55) {
      // Mostly 1 to 12 units, now and then up to 120, so that a request can also find no run long
      // enough and must answer 0.
      const auto units = static_cast<std::uint32_t>(1 + random() % (random() % 10 == 0 ? 120 : 12));
      std::uint32_t expected = 0;
      for (std::uint32_t first = 0, run = 0; first < kUnits && expected == 0; ++first) {
        run = inUse[first] ? 0 : run + 1;
        // The run ends at first, so it starts at first + 1 - units, and the handle is one more: 3
        // units ending at unit 2 start at 0 and give 1. A nonzero result stops the scan at the
        // lowest fit.
        if (run == units) expected = first + 2 - units;
      }
      ASSERT_EQ(arena.Allocate(units), expected) << "step " << step << ", " << units << " units";
      if (expected != 0) {
        for (std::uint32_t u = 0; u < units; ++u) inUse[expected - 1 + u] = true;
        blocks.push_back({expected, units});
      }
    } else {
      const std::size_t pick = random() % blocks.size();
      ASSERT_TRUE(arena.Release(blocks[pick].first));
      for (std::uint32_t u = 0; u < blocks[pick].second; ++u) {
        inUse[blocks[pick].first - 1 + u] = false;
      }
      blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    std::uint32_t largest = 0;
    for (std::uint32_t u = 0, run = 0; u < kUnits; ++u) {
      run = inUse[u] ? 0 : run + 1;
      largest = std::max(largest, run);
    }
    ASSERT_EQ(arena.LargestFreeUnits(), largest) << "step " << step;
  }
}

TEST(ArenaTest, ReleaseOfANonBlockIsRefusedAndChangesNothing) {
  Arena arena(8 * 16, 16);
  const std::uint32_t a = arena.Allocate(4);
  // With a at units 0 to 3 of 8: nil, a unit inside the block, the first free unit after it, and a
  // number beyond the arena.
  for (const std::uint32_t handle : {0u, a + 1, a + 4, 99u}) {
    SCOPED_TRACE(handle);
    EXPECT_FALSE(arena.Release(handle));
    EXPECT_EQ(arena.LargestFreeUnits(), 4u);
    EXPECT_NE(arena.Address(a), nullptr);
  }
  ASSERT_TRUE(arena.Release(a));
  EXPECT_FALSE(arena.Release(a));
  EXPECT_EQ(arena.LargestFreeUnits(), 8u);
}

TEST(ArenaTest, AddressesAndHandlesOnlyNameAllocatedBlocks) {
  Arena arena(4 * 16, 16);
  const std::uint32_t a = arena.Allocate(1);
  const std::uint32_t b = arena.Allocate(2);
  auto* pa = static_cast<std::uint8_t*>(arena.Address(a));
  auto* pb = static_cast<std::uint8_t*>(arena.Address(b));
  ASSERT_NE(pa, nullptr);
  EXPECT_EQ(pb - pa, 16);
  EXPECT_EQ(arena.HandleOf(pa), a);
  EXPECT_EQ(arena.HandleOf(pb), b);
  EXPECT_EQ(arena.HandleOf(pb + 1), 0u);
  EXPECT_EQ(arena.HandleOf(pb + 16), 0u);  // inside b, not its start
  EXPECT_EQ(arena.HandleOf(&arena), 0u);
  EXPECT_EQ(arena.Address(0), nullptr);
  EXPECT_EQ(arena.Address(b + 1), nullptr);
  arena.Release(a);
  EXPECT_EQ(arena.Address(a), nullptr);
}

TEST(ArenaTest, ResetEmptiesAndResizesInWholeUnits) {
  Arena arena(100, 16);  // 6 whole units
  EXPECT_EQ(arena.LargestFreeUnits(), 6u);
  arena.Allocate(6);
  arena.Reset(40);
  EXPECT_EQ(arena.LargestFreeUnits(), 2u);
  // Less than one unit rounds down to none, so even a request for 1 has nowhere to go.
  arena.Reset(15);
  EXPECT_EQ(arena.LargestFreeUnits(), 0u);
  EXPECT_EQ(arena.Allocate(1), 0u);
  EXPECT_EQ(arena.Allocate(0), 0u);
}

TEST(ArenaTest, TheMachineArenasHaveTheirFullSizes) {
  // Shrinking both first makes the result depend on ResetArenas and not on the sizes they started
  // with.
  ConventionalMemory().Reset(160);
  RuntimeHeap().Reset(64);
  ResetArenas();
  EXPECT_EQ(ConventionalMemory().LargestFreeUnits() * ConventionalMemory().unit(),
            kConventionalBytes);
  EXPECT_EQ(ConventionalMemory().unit(), 16u);
  EXPECT_EQ(RuntimeHeap().LargestFreeUnits() * RuntimeHeap().unit(), kRuntimeHeapBytes);
}

}  // namespace
}  // namespace platform
