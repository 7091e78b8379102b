// The sound and the pauses of a flashed title: a 1000 Hz tone for 100 ms, silence, then the
// pause before the old title returns.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/headless.h"

namespace test_support {

// Pre: events holds at least the four events of the flash, first.
inline void ExpectFlashEvents(const std::vector<platform::HeadlessBackend::Event>& events,
                              std::uint32_t pauseMs) {
  using Kind = platform::HeadlessBackend::Event::Kind;
  EXPECT_EQ(events[0].kind, Kind::kTone);
  EXPECT_EQ(events[0].value, 1000u);
  EXPECT_EQ(events[1].kind, Kind::kPause);
  EXPECT_EQ(events[1].value, 100u);
  EXPECT_EQ(events[2].kind, Kind::kNoTone);
  EXPECT_EQ(events[3].kind, Kind::kPause);
  EXPECT_EQ(events[3].value, pauseMs);
}

}  // namespace test_support
