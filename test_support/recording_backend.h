// The headless backend that keeps a picture of the page at every wait for a key, every pause
// and every hand-over of the terminal to another program.
#pragma once

#include <vector>

#include "platform/headless.h"
#include "test_support/page.h"

namespace test_support {

class RecordingBackend : public platform::HeadlessBackend {
 public:
  RecordingBackend();
  void Pause(unsigned milliseconds) override;
  void Suspend() override;

  std::vector<Page> waits;     // before each key byte is taken
  std::vector<Page> pauses;    // as each pause begins
  std::vector<Page> suspends;  // as the terminal is handed to another program
};

}  // namespace test_support
