// A minimal joinable thread over the platform's own threads (CreateThread on Windows,
// pthreads elsewhere), so the core never needs std::thread, which the win32 thread
// model of the Windows toolchain lacks. A Thread object is owned by one thread.
#pragma once

namespace vantorel {

using ThreadRoutine = void (*)(void* argument);

class Thread {
 public:
  Thread() = default;
  ~Thread();  // joins a thread that is still running
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Starts routine(argument) on a new thread. Returns false, and starts nothing,
  // when the platform refuses to create the thread.
  bool Start(ThreadRoutine routine, void* argument);
  // Waits for the thread started by Start; does nothing when none runs.
  void Join();
  bool Running() const { return handle_ != nullptr; }

 private:
  void* handle_ = nullptr;
};

// Number of processors the scan may use; at least 1.
unsigned ProcessorCount();

}  // namespace vantorel
