// The bytes of a file as the readers of its headers see them: read at any offset, either
// from one span held in memory (or mapped whole) or from a source that fetches them on
// demand (a file too big to map whole, read through small views). Reading never touches
// anything outside the bytes; an index at or past size() is the caller's error, as with
// a span. A plain value that refers to its bytes or source: it must not outlive them.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vantorel {

// Bytes fetched on demand.
class ByteSource {
 public:
  // Copies the `count` bytes at `offset` (all inside the source) into `out`; false, with
  // `out` zeroed, when they cannot be read.
  virtual bool CopyAt(std::uint64_t offset, std::size_t count, std::uint8_t* out) const = 0;

 protected:
  ~ByteSource() = default;
};

class FileBytes {
 public:
  FileBytes() = default;
  // Not explicit: every reader that took a span takes these bytes the same way.
  FileBytes(std::span<const std::uint8_t> bytes) : data_(bytes.data()), size_(bytes.size()) {}
  FileBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // Any contiguous bytes a span could view (a vector, an array).
  template <typename Bytes>
    requires std::convertible_to<const Bytes&, std::span<const std::uint8_t>>
  FileBytes(const Bytes& bytes) : FileBytes(std::span<const std::uint8_t>(bytes)) {}
  FileBytes(const ByteSource& source, std::uint64_t size) : source_(&source), size_(size) {}

  std::uint64_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The bytes in memory, or nullptr when they are read on demand.
  const std::uint8_t* data() const { return data_; }

  // The byte at `index` (below size()). A source that cannot be read gives 0.
  std::uint8_t operator[](std::uint64_t index) const {
    if (data_ != nullptr) return data_[index];
    std::uint8_t byte = 0;
    source_->CopyAt(base_ + index, 1, &byte);
    return byte;
  }

  // Copies `count` bytes from `index` (all below size()) into `out`.
  void Copy(std::uint64_t index, std::size_t count, std::uint8_t* out) const {
    if (data_ != nullptr) {
      for (std::size_t i = 0; i < count; ++i) out[i] = data_[index + i];
      return;
    }
    source_->CopyAt(base_ + index, count, out);
  }

  // `count` bytes from `offset`, both within the bytes.
  FileBytes subspan(std::uint64_t offset, std::uint64_t count) const {
    FileBytes part = *this;
    if (data_ != nullptr) {
      part.data_ = data_ + offset;
    } else {
      part.base_ = base_ + offset;
    }
    part.size_ = count;
    return part;
  }

 private:
  const std::uint8_t* data_ = nullptr;
  const ByteSource* source_ = nullptr;
  std::uint64_t base_ = 0;  // where a source's part begins
  std::uint64_t size_ = 0;
};

}  // namespace vantorel
