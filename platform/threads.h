// Threads started with the stack they need instead of the system's default (8 MiB of address
// space each), and a start the system refuses answered rather than thrown.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace platform {

class Thread {
 public:
  Thread() = default;
  ~Thread() { Join(); }
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Runs body on a new thread with a stack of stackBytes (at least the system's least); false
  // when the system cannot start one (no memory, too many processes), nothing then run.
  bool Start(std::function<void()> body, std::size_t stackBytes);
  // Waits for the thread's end, if it started.
  void Join();

 private:
  static void* Run(void* self);
  std::function<void()> body_;
  pthread_t thread_{};
  bool started_ = false;
};

}  // namespace platform
