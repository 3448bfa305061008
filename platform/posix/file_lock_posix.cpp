#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/file_lock.h"

namespace vantorel {

LockOutcome FileLock::Acquire(const char* lockPath) {
  Release();
  int fd = open(lockPath, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
  // A lock file made by another user may be ours to read only; flock needs no more.
  if (fd < 0 && errno == EACCES) fd = open(lockPath, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return LockOutcome::CannotOpen;
  int result;
  do {
    result = flock(fd, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    close(fd);
    return LockOutcome::CannotLock;
  }
  handle_ = fd;
  return LockOutcome::Held;
}

void FileLock::Release() {
  if (handle_ == -1) return;
  // Closing the only descriptor of the open file drops its flock.
  close(static_cast<int>(handle_));
  handle_ = -1;
}

}  // namespace vantorel
