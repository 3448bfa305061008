// The platform-independent part of the mapped file: which views to map and when; opening
// the file, mapping and unmapping views and closing are in platform/posix and
// platform/win32.
#include "store/mapped_file.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "platform/view_guard.h"

namespace vantorel {
namespace {

// Header reads go through views of this much, at multiples of it: a header and its
// table are seldom more, and such a view costs little address space.
constexpr std::uint32_t kHeaderPart = 256u << 10;

std::uint32_t RoundedWindow(std::uint32_t size) {
  const std::uint32_t most = 0xFFFFFFFFu / kWindowAlignment * kWindowAlignment;
  if (size == 0) return kWindowAlignment;
  if (size > most) return most;
  return (size + kWindowAlignment - 1) / kWindowAlignment * kWindowAlignment;
}

}  // namespace

MappedFile::MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Close();
    file_ = std::exchange(other.file_, -1);
    mapping_ = std::exchange(other.mapping_, nullptr);
    size_ = other.size_;
    whole_ = std::exchange(other.whole_, false);
    windowSize_ = std::exchange(other.windowSize_, 0);
    window_ = std::exchange(other.window_, Part{});
    header_ = std::exchange(other.header_, Part{});
    changed_ = std::exchange(other.changed_, false);
    read_ = std::exchange(other.read_, false);
    readBuffer_ = std::move(other.readBuffer_);
    readRoom_ = std::exchange(other.readRoom_, 0);
  }
  return *this;
}

const std::uint8_t* MappedFile::OpenRead(const char* path, const ViewPlan& plan) {
  Close();
  changed_ = false;
  // Read only what would be seen whole anyway.
  if (!OpenHandles(path, static_cast<std::uint32_t>(std::min<std::uint64_t>(plan.readLimit, plan.wholeLimit)))) {
    return nullptr;
  }
  if (read_) {
    window_ = Part{readBuffer_.get(), 0, size_, -1};
    whole_ = true;
    windowSize_ = size_;
    return view();
  }
  windowSize_ = RoundedWindow(plan.windowSize);
  // One window holding every offset holds the whole file.
  const bool oneWindow = std::uint64_t{size_} <= std::uint64_t{windowSize_} + 3;
  if (size_ <= plan.wholeLimit || oneWindow) {
    whole_ = Move(window_, 0, size_);
    if (whole_) {
      windowSize_ = size_;
      return view();
    }
  }
  // No room for all of it at once (or too big to ask): windows may still fit.
  if (!oneWindow && !Window(0).empty()) return view();
  Close();
  return nullptr;
}

std::span<const std::uint8_t> MappedFile::Window(std::uint32_t start) {
  if (!IsOpen() || start >= size_) return {};
  const std::size_t length = std::min<std::uint64_t>(std::uint64_t{windowSize_} + 3, size_ - start);
  if (window_.base == nullptr || window_.start != start || window_.length != length) {
    if (!Move(window_, start, length)) return {};
  }
  return {view(), length};
}

FileBytes MappedFile::headers() const {
  if (!IsOpen()) return {};
  if (whole_) return bytes();
  return FileBytes(*this, size_);
}

bool MappedFile::CopyAt(std::uint64_t offset, std::size_t count, std::uint8_t* out) const {
  while (count > 0) {
    const std::uint64_t start = offset / kHeaderPart * kHeaderPart;
    if (header_.base == nullptr || header_.start != start) {
      const std::size_t length = std::min<std::uint64_t>(kHeaderPart, size_ - start);
      if (start >= size_ || !Move(header_, start, length)) {
        std::memset(out, 0, count);
        return false;
      }
    }
    const std::size_t at = static_cast<std::size_t>(offset - start);
    const std::size_t here = std::min(count, header_.length - at);
    std::memcpy(out, static_cast<const std::uint8_t*>(header_.base) + at, here);
    out += here;
    offset += here;
    count -= here;
  }
  return true;
}

std::uint8_t* MappedFile::ReadRoom(std::size_t size) {
  if (size >= readRoom_) {
    readBuffer_.reset();
    readRoom_ = 0;
    readBuffer_.reset(new (std::nothrow) std::uint8_t[size + 1]);
    if (readBuffer_ == nullptr) return nullptr;
    readRoom_ = size + 1;
  }
  return readBuffer_.get();
}

bool MappedFile::Move(Part& part, std::uint64_t start, std::size_t length) const {
  Release(part);
  void* base = MapPart(start, length);
  if (base == nullptr) return false;
  part.base = base;
  part.start = start;
  part.length = length;
  part.guard = GuardView(base, length);
  return true;
}

void MappedFile::Release(Part& part) const {
  if (part.base == nullptr) return;
  changed_ = changed_ || ViewChanged(part.guard);
  UnguardView(part.guard);
  UnmapPart(part.base, part.length);
  part = Part{};
}

bool MappedFile::changed() const {
  return changed_ || ViewChanged(window_.guard) || ViewChanged(header_.guard);
}

void MappedFile::Close() {
  if (read_) window_ = Part{};  // the bytes read stay for the next file's read
  read_ = false;
  Release(header_);
  Release(window_);
  CloseHandles();
  whole_ = false;
}

}  // namespace vantorel
