// POSIX form of the mapped file: open, fstat, mmap. Same results as the Windows form:
// an empty file cannot be opened for reading, and a created file is exactly its size.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fault_injection.h"
#include "store/mapped_file.h"

namespace vantorel {

const std::uint8_t* MappedFile::OpenRead(const char* path) {
  Close();
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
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
  return Adopt(fd, nullptr, static_cast<std::uint32_t>(st.st_size), view, false);
}

std::uint8_t* MappedFile::CreateWrite(const char* path, std::uint32_t size) {
  Close();
  if (size == 0 || CheckFault(FaultPoint::Create)) return nullptr;
  const int fd = open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, static_cast<off_t>(size)) != 0 || CheckFault(FaultPoint::Map)) {
    close(fd);
    return nullptr;
  }
  void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (view == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  return Adopt(fd, nullptr, size, view, true);
}

bool MappedFile::Flush() {
  if (view_ == nullptr || !writable_) return false;
  if (CheckFault(FaultPoint::Flush)) return false;
  return msync(view_, size_, MS_SYNC) == 0 && fsync(static_cast<int>(file_)) == 0;
}

void MappedFile::Close() {
  if (view_ != nullptr) munmap(view_, size_);
  if (file_ >= 0) close(static_cast<int>(file_));
  Reset();
}

}  // namespace vantorel
