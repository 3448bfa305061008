/*
 * Runs a routine on a Windows thread: Start passes a heap-made ThreadStart through Create to
 * Trampoline, and Join, which the destructor also calls, waits for the end and closes the handle.
 */
#include <windows.h>

#include <new>

#include "platform/fault_injection.h"
#include "platform/thread.h"
#include "platform/thread_start.h"

namespace vantorel {
namespace {

DWORD WINAPI Trampoline(LPVOID raw) {
  RunThreadStart(raw);
  return 0;
}

HANDLE Create(ThreadRoutine routine, void* argument) {
  ThreadStart* start = NewThreadStart(routine, argument);
  if (start == nullptr) return nullptr;
  HANDLE thread = CreateThread(nullptr, 0, Trampoline, start, 0, nullptr);
  // Without a thread, Trampoline does not get the record, so it is freed here.
  if (thread == nullptr) delete start;
  return thread;
}

}  // namespace

Thread::~Thread() { Join(); }

bool Thread::Start(ThreadRoutine routine, void* argument) {
  if (handle_ != nullptr || CheckFault(FaultPoint::ThreadStart)) return false;
  handle_ = Create(routine, argument);
  return handle_ != nullptr;
}

void Thread::Join() {
  if (handle_ == nullptr) return;
  WaitForSingleObject(static_cast<HANDLE>(handle_), INFINITE);
  CloseHandle(static_cast<HANDLE>(handle_));
  // Null lets Start be used again and makes a second Join, such as the destructor's, return at
  // once.
  handle_ = nullptr;
}

unsigned ProcessorCount() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1u;
}

}  // namespace vantorel
