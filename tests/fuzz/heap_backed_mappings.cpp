#include "tests/fuzz/heap_backed_mappings.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

namespace {

bool active = false;
int servedCount = 0;
// The heap blocks handed out as mappings; the store maps one file at a time.
std::array<void*, 16> blocks{};

bool Forget(void* address) {
  for (void*& block : blocks) {
    if (block != nullptr && block == address) {
      block = nullptr;
      return true;
    }
  }
  return false;
}

void* Remember(void* address) {
  for (void*& block : blocks) {
    if (block == nullptr) {
      block = address;
      return address;
    }
  }
  return nullptr;
}

}  // namespace

// These definitions take the place of the C library's mmap and munmap in this program;
// everything but a read-only file mapping made while the seam is active goes straight
// to the kernel.
extern "C" void* mmap(void* address, std::size_t length, int protection, int flags, int fd, off_t offset) {
  if (active && address == nullptr && protection == PROT_READ && fd >= 0 && length > 0) {
    void* copy = std::malloc(length);
    if (copy != nullptr && pread(fd, copy, length, offset) == static_cast<ssize_t>(length) &&
        Remember(copy) != nullptr) {
      ++servedCount;
      return copy;
    }
    std::free(copy);
  }
  return reinterpret_cast<void*>(syscall(SYS_mmap, address, length, protection, flags, fd, offset));
}

extern "C" int munmap(void* address, std::size_t length) {
  if (Forget(address)) {
    std::free(address);
    return 0;
  }
  return static_cast<int>(syscall(SYS_munmap, address, length));
}

namespace vantorel::fuzz {
HeapBackedMappings::HeapBackedMappings() {
  active = true;
  servedCount = 0;
}
HeapBackedMappings::~HeapBackedMappings() { active = false; }
int HeapBackedMappings::served() const { return servedCount; }
bool HeapBackedMappings::Available() { return true; }
}  // namespace vantorel::fuzz

#else

namespace vantorel::fuzz {
HeapBackedMappings::HeapBackedMappings() = default;
HeapBackedMappings::~HeapBackedMappings() = default;
int HeapBackedMappings::served() const { return 0; }
bool HeapBackedMappings::Available() { return false; }
}  // namespace vantorel::fuzz

#endif
