/*
 * Takes a picture of the page at each wait, pause and suspend, then leaves the work to the
 * headless backend.
 */
#include "test_support/recording_backend.h"

namespace test_support {

RecordingBackend::RecordingBackend() {
  onWait = [this](platform::HeadlessBackend& backend) { waits.push_back(Page::Of(backend)); };
}

void RecordingBackend::Pause(unsigned milliseconds) {
  // Taken first, so the picture shows the time at which the pause begins.
  pauses.push_back(Page::Of(*this));
  platform::HeadlessBackend::Pause(milliseconds);
}

void RecordingBackend::Suspend() {
  suspends.push_back(Page::Of(*this));
  platform::HeadlessBackend::Suspend();
}

}  // namespace test_support
