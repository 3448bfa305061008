// POSIX form of the mapped file: open, fstat, mmap. Same results as the Windows form:
// an empty file cannot be opened for reading.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/mapped_file.h"

namespace vantorel {

bool MappedFile::OpenHandles(const char* path) {
  // O_NONBLOCK: a FIFO with no writer would otherwise hold the open until one comes;
  // fstat then refuses it like any file that is not regular.
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st;
  // A file of 4 GiB or more does not fit the 32-bit size; refuse it rather than map
  // a part. Directories and other non-files cannot be mapped either.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0 ||
      static_cast<unsigned long long>(st.st_size) > 0xFFFFFFFFull) {
    close(fd);
    return false;
  }
  file_ = fd;
  size_ = static_cast<std::uint32_t>(st.st_size);
  return true;
}

void* MappedFile::MapPart(std::uint64_t start, std::size_t length) const {
  void* base = mmap(nullptr, length, PROT_READ, MAP_SHARED, static_cast<int>(file_), static_cast<off_t>(start));
  return base == MAP_FAILED ? nullptr : base;
}

void MappedFile::UnmapPart(void* base, std::size_t length) const { munmap(base, length); }

void MappedFile::CloseHandles() {
  if (file_ >= 0) close(static_cast<int>(file_));
  file_ = -1;
}

}  // namespace vantorel
