// A bounds-checked little-endian reader over untrusted bytes, read in order from a
// position (the database file) or at given offsets (a PE image's headers). Every read
// past the end fails, yields 0 and sets a sticky flag, so a parser reads on and checks
// ok() where it matters. Reads nothing outside the span it was given; offsets are
// 64-bit so that a field offset added to one taken from the file cannot wrap.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "platform/little_endian.h"

namespace vantorel {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  std::size_t position() const { return position_; }
  // Moves to an absolute offset; fails when it lies past the end.
  void Seek(std::uint64_t offset) {
    if (offset > bytes_.size()) return Fail();
    position_ = static_cast<std::size_t>(offset);
  }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Take(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Take(4)); }
  // A NUL-terminated string that ends inside the bytes; the position moves past its NUL.
  std::string_view CString() {
    if (!ok_) return {};
    const auto* start = bytes_.data() + position_;
    const void* nul = std::memchr(start, 0, bytes_.size() - position_);
    if (nul == nullptr) return Fail(), std::string_view{};
    const auto length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - start);
    position_ += length + 1;
    return {reinterpret_cast<const char*>(start), length};
  }
  std::size_t remaining() const { return bytes_.size() - position_; }

  // Whether [at, at + size) lies inside the bytes.
  bool Fits(std::uint64_t at, std::uint64_t size) const {
    return size <= bytes_.size() && at <= bytes_.size() - size;
  }
  // The number of `width` bytes (1 to 8) at `at`; the position does not move.
  std::uint64_t ReadAt(std::uint64_t at, unsigned width) {
    if (!Fits(at, width)) return Fail(), 0;
    return LoadLittleEndian(bytes_.data() + at, width);
  }

 private:
  void Fail() { ok_ = false; }
  std::uint64_t Take(unsigned size) {
    if (!ok_ || size > bytes_.size() - position_) return Fail(), 0;
    const std::uint64_t v = LoadLittleEndian(bytes_.data() + position_, size);
    position_ += size;
    return v;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool ok_ = true;
};

}  // namespace vantorel
