// The hand-over of a new thread's routine and argument from Thread::Start to the
// platform's thread entry, the same on every platform: Start allocates a ThreadStart,
// the entry calls RunThreadStart with it, which releases it and runs the routine.
#pragma once

#include <new>

#include "platform/thread.h"

namespace vantorel {

struct ThreadStart {
  ThreadRoutine routine;
  void* argument;
};

// nullptr when memory ran out.
inline ThreadStart* NewThreadStart(ThreadRoutine routine, void* argument) {
  return new (std::nothrow) ThreadStart{routine, argument};
}

inline void RunThreadStart(void* raw) {
  const ThreadStart start = *static_cast<ThreadStart*>(raw);
  delete static_cast<ThreadStart*>(raw);
  start.routine(start.argument);
}

}  // namespace vantorel
