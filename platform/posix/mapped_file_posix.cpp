// POSIX form of the mapped file: open, fstat, mmap. Same results as the Windows form:
// an empty file cannot be opened for reading.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/view_guard.h"
#include "store/mapped_file.h"

namespace vantorel {

const std::uint8_t* MappedFile::OpenRead(const char* path) {
  Close();
  // O_NONBLOCK: a FIFO with no writer would otherwise hold the open until one comes;
  // fstat then refuses it like any file that is not regular.
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st;
  // A file of 4 GiB or more does not fit the 32-bit size; refuse it rather than map
  // a part. Directories and other non-files cannot be mapped either.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0 ||
      static_cast<unsigned long long>(st.st_size) > 0xFFFFFFFFull) {
    close(fd);
    return nullptr;
  }
  void* view = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
  if (view == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  return Adopt(fd, nullptr, static_cast<std::uint32_t>(st.st_size), view);
}

void MappedFile::Close() {
  UnguardView(guard_);
  if (view_ != nullptr) munmap(view_, size_);
  if (file_ >= 0) close(static_cast<int>(file_));
  Reset();
}

}  // namespace vantorel
