/*
 * Runs one stored body at a time on a pthread; Start joins the previous thread first, because Run
 * calls body_ in place and replacing it under a running thread would be a race.
 */
#include "platform/threads.h"

#include <climits>
#include <utility>

namespace platform {

void* Thread::Run(void* self) {
  static_cast<Thread*>(self)->body_();
  return nullptr;
}

bool Thread::Start(std::function<void()> body, std::size_t stackBytes) {
  Join();
  body_ = std::move(body);
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  // pthread_attr_setstacksize rejects sizes under PTHREAD_STACK_MIN, so smaller requests are
  // raised to it.
  const auto least = static_cast<std::size_t>(PTHREAD_STACK_MIN);
  pthread_attr_setstacksize(&attributes, stackBytes < least ? least : stackBytes);
  started_ = pthread_create(&thread_, &attributes, &Thread::Run, this) == 0;
  pthread_attr_destroy(&attributes);
  return started_;
}

void Thread::Join() {
  if (!started_) return;
  pthread_join(thread_, nullptr);
  started_ = false;
}

}  // namespace platform
