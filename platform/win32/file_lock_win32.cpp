/*
 * Holds an exclusive lock on the first byte of a lock file, from a successful Acquire until
 * Release, with the open handle kept in handle_ and -1 meaning none.
 */
#include <windows.h>

#include "platform/file_lock.h"
#include "platform/win32/path_text_win32.h"

namespace vantorel {

LockOutcome FileLock::Acquire(const char* lockPath) {
  // A lock still held here would make LockFileEx below wait on this object's own older handle.
  Release();
  HANDLE file = CreateFileW(WidePath(lockPath).c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LockOutcome::CannotOpen;
  OVERLAPPED at = {};
  // Without LOCKFILE_FAIL_IMMEDIATELY the call waits until the byte is free.
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) {
    CloseHandle(file);
    return LockOutcome::CannotLock;
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  return LockOutcome::Held;
}

void FileLock::Release() {
  if (handle_ == -1) return;
  HANDLE file = reinterpret_cast<HANDLE>(handle_);
  // Offset zero and length one must match the range locked in Acquire.
  OVERLAPPED at = {};
  UnlockFileEx(file, 0, 1, 0, &at);
  CloseHandle(file);
  handle_ = -1;
}

}  // namespace vantorel
