// An exclusive advisory lock, held on a lock file of its own (never the data file,
// which writers replace by renaming), for the read-modify-write of a file by several
// processes: flock on POSIX, LockFileEx on Windows. Acquire blocks until the lock is
// held. The lock file is made when missing and left in place, as removing it would let
// two writers lock two different files. Released by Release or the destructor, and by
// the system when the process ends. One object per thread.
#pragma once

#include <cstdint>

namespace vantorel {

enum class LockOutcome { Held, CannotOpen, CannotLock };

class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  LockOutcome Acquire(const char* lockPath);
  void Release();
  bool held() const { return handle_ != -1; }

 private:
  std::intptr_t handle_ = -1;  // file descriptor or file handle; -1 when not held
};

}  // namespace vantorel
