#include <pthread.h>
#include <unistd.h>

#include <new>

#include "platform/fault_injection.h"
#include "platform/thread.h"
#include "platform/thread_start.h"

namespace vantorel {
namespace {

void* Trampoline(void* raw) {
  RunThreadStart(raw);
  return nullptr;
}

bool Create(pthread_t& id, ThreadRoutine routine, void* argument) {
  ThreadStart* start = NewThreadStart(routine, argument);
  if (start == nullptr) return false;
  if (pthread_create(&id, nullptr, Trampoline, start) != 0) {
    delete start;
    return false;
  }
  return true;
}

}  // namespace

Thread::~Thread() { Join(); }

bool Thread::Start(ThreadRoutine routine, void* argument) {
  if (handle_ != nullptr || CheckFault(FaultPoint::ThreadStart)) return false;
  auto* id = new (std::nothrow) pthread_t;
  if (id == nullptr) return false;
  if (!Create(*id, routine, argument)) {
    delete id;
    return false;
  }
  handle_ = id;
  return true;
}

void Thread::Join() {
  if (handle_ == nullptr) return;
  auto* id = static_cast<pthread_t*>(handle_);
  pthread_join(*id, nullptr);
  delete id;
  handle_ = nullptr;
}

unsigned ProcessorCount() {
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<unsigned>(n) : 1u;
}

}  // namespace vantorel
