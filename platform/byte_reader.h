// A bounds-checked reader over untrusted bytes, in either byte order: read in order from
// a position (the database file) or at given offsets (the headers and tables of PE, ELF
// and Mach-O files). Every read past the end fails, yields 0 and sets a sticky flag, so
// a parser reads on and checks ok() where it matters. Reads nothing outside the bytes it
// was given (a span, or a file read on demand: FileBytes); offsets are 64-bit so that a
// field offset added to one taken from the file cannot wrap.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "platform/byte_order.h"
#include "platform/file_bytes.h"
#include "platform/little_endian.h"

namespace vantorel {

class ByteReader {
 public:
  explicit ByteReader(FileBytes bytes, ByteOrder order = ByteOrder::Little) : bytes_(bytes), order_(order) {}

  bool ok() const { return ok_; }
  // Forgets an earlier failure, for a parser that goes on after an optional part.
  void ClearFailure() { ok_ = true; }
  std::uint64_t size() const { return bytes_.size(); }

  // In order from the position.
  std::size_t position() const { return position_; }
  // Moves to an absolute offset; fails when it lies past the end.
  void Seek(std::uint64_t offset) {
    if (offset > bytes_.size()) return Fail();
    position_ = static_cast<std::size_t>(offset);
  }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Take(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Take(4)); }
  // A NUL-terminated string that ends inside the bytes; the position moves past its NUL.
  // Bytes held in memory only (the database); fails on bytes read on demand.
  std::string_view CString() {
    if (!ok_ || bytes_.data() == nullptr) return Fail(), std::string_view{};
    const auto* start = bytes_.data() + position_;
    const void* nul = std::memchr(start, 0, remaining());
    if (nul == nullptr) return Fail(), std::string_view{};
    const auto length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - start);
    position_ += length + 1;
    return {reinterpret_cast<const char*>(start), length};
  }
  std::size_t remaining() const { return static_cast<std::size_t>(bytes_.size() - position_); }

  // At given offsets; the position does not move.
  // Whether [at, at + size) lies inside the bytes.
  bool Fits(std::uint64_t at, std::uint64_t size) const {
    return size <= bytes_.size() && at <= bytes_.size() - size;
  }
  // The number of `width` bytes (1 to 8) at `at`.
  std::uint64_t ReadAt(std::uint64_t at, unsigned width) {
    if (width > 8 || !Fits(at, width)) return Fail(), 0;
    return Load(at, width);
  }
  std::uint16_t U16At(std::uint64_t at) { return static_cast<std::uint16_t>(ReadAt(at, 2)); }
  std::uint32_t U32At(std::uint64_t at) { return static_cast<std::uint32_t>(ReadAt(at, 4)); }
  std::uint64_t U64At(std::uint64_t at) { return ReadAt(at, 8); }
  // A 32- or 64-bit word, as the file's class says.
  std::uint64_t WordAt(std::uint64_t at, bool wide) { return wide ? U64At(at) : U32At(at); }
  // The bytes from `at` up to the first NUL, at most `limit` of them and never past the
  // end: a name cut by the end of its table is returned as far as it goes. Does not
  // fail; empty when `at` lies outside.
  std::string Name(std::uint64_t at, std::uint64_t limit) const {
    if (at >= bytes_.size()) return {};
    const std::uint64_t room = bytes_.size() - at;
    const auto most = static_cast<std::size_t>(limit < room ? limit : room);
    if (bytes_.data() == nullptr) {
      std::string name;
      for (std::size_t i = 0; i < most; ++i) {
        const std::uint8_t c = bytes_[at + i];
        if (c == 0) break;
        name.push_back(static_cast<char>(c));
      }
      return name;
    }
    const auto* start = reinterpret_cast<const char*>(bytes_.data() + at);
    const void* nul = std::memchr(start, 0, most);
    return {start, nul == nullptr ? most : static_cast<std::size_t>(static_cast<const char*>(nul) - start)};
  }

 private:
  void Fail() { ok_ = false; }
  // The `width` bytes (at most 8) at `at`, all inside, as a number.
  std::uint64_t Load(std::uint64_t at, unsigned width) const {
    std::uint8_t copy[8];
    const std::uint8_t* p = bytes_.data() != nullptr ? bytes_.data() + at : copy;
    if (p == copy) bytes_.Copy(at, width, copy);
    if (order_ == ByteOrder::Little) return LoadLittleEndian(p, width);
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) value = value << 8 | p[i];
    return value;
  }
  std::uint64_t Take(unsigned size) {
    if (!ok_ || size > bytes_.size() - position_) return Fail(), 0;
    const std::uint64_t v = Load(position_, size);
    position_ += size;
    return v;
  }

  FileBytes bytes_;
  ByteOrder order_ = ByteOrder::Little;
  std::size_t position_ = 0;
  bool ok_ = true;
};

}  // namespace vantorel
