// The platform-independent part of the mapped file; opening, flushing and closing are
// in platform/posix and platform/win32.
#include "store/mapped_file.h"

#include <utility>

#include "platform/view_guard.h"

namespace vantorel {

MappedFile::MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Close();
    file_ = std::exchange(other.file_, -1);
    mapping_ = std::exchange(other.mapping_, nullptr);
    size_ = other.size_;
    view_ = std::exchange(other.view_, nullptr);
    guard_ = std::exchange(other.guard_, -1);
  }
  return *this;
}

void MappedFile::Reset() noexcept {
  file_ = -1;
  mapping_ = nullptr;
  view_ = nullptr;
  guard_ = -1;
}

bool MappedFile::changed() const { return ViewChanged(guard_); }

const std::uint8_t* MappedFile::Adopt(std::intptr_t file, void* mapping, std::uint32_t size, void* view) {
  file_ = file;
  mapping_ = mapping;
  size_ = size;
  view_ = view;
  guard_ = GuardView(view, size);
  return static_cast<const std::uint8_t*>(view_);
}

}  // namespace vantorel
