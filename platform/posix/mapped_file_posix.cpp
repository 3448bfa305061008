// POSIX form of the mapped file: open, fstat, mmap; a small file is read with pread.
// Same results as the Windows form: an empty file cannot be opened for reading.
#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/mapped_file.h"

#include <cstring>

namespace vantorel {
namespace {

// Reads the first `size` bytes of `fd` into `out` and tries one byte more. The number
// of bytes read, `size` + 1 when the file has grown; -1 when a read failed.
long long ReadFromStart(int fd, std::uint8_t* out, std::size_t size) {
  std::size_t got = 0;
  while (got <= size) {
    const ssize_t n = pread(fd, out + got, size + 1 - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    // A read that stops short at the size seen is the end of a regular file.
    if (got == size) break;
  }
  return static_cast<long long>(got);
}

}  // namespace

bool MappedFile::OpenHandles(const char* path, std::uint32_t readLimit) {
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
  if (size_ > readLimit) return true;
  std::uint8_t* room = ReadRoom(size_);
  // Without memory for the copy, or when a read fails, the file is mapped as a larger
  // one is: an error a read reports is then that of the mapped view.
  const long long got = room != nullptr ? ReadFromStart(fd, room, size_) : -1;
  if (got < 0) return true;
  if (static_cast<unsigned long long>(got) != size_) {
    // Cut or grown since fstat: what follows the cut reads as zeros, as in a mapped view.
    changed_ = true;
    if (static_cast<unsigned long long>(got) < size_) std::memset(room + got, 0, size_ - static_cast<std::size_t>(got));
  }
  read_ = true;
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
