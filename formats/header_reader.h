// Random-access reads of numbers and names from the headers of an untrusted file, in
// either byte order. A read that would leave the bytes yields 0 (or an empty name) and
// sets a sticky flag the parser checks where it matters; nothing outside the span is
// ever touched. Positions are 64-bit so that offsets taken from a file cannot wrap.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "scan/byte_order.h"

namespace vantorel {

class HeaderReader {
 public:
  HeaderReader(std::span<const std::uint8_t> bytes, ByteOrder order) : bytes_(bytes), order_(order) {}

  // Whether [at, at + size) lies inside the bytes.
  bool Fits(std::uint64_t at, std::uint64_t size) const {
    return size <= bytes_.size() && at <= bytes_.size() - size;
  }
  std::uint64_t Read(std::uint64_t at, unsigned width) {
    if (!Fits(at, width)) {
      failed_ = true;
      return 0;
    }
    const std::uint8_t* p = bytes_.data() + at;
    std::uint64_t value = 0;
    if (order_ == ByteOrder::Little) {
      for (unsigned i = width; i-- > 0;) value = value << 8 | p[i];
    } else {
      for (unsigned i = 0; i < width; ++i) value = value << 8 | p[i];
    }
    return value;
  }
  std::uint16_t U16(std::uint64_t at) { return static_cast<std::uint16_t>(Read(at, 2)); }
  std::uint32_t U32(std::uint64_t at) { return static_cast<std::uint32_t>(Read(at, 4)); }
  std::uint64_t U64(std::uint64_t at) { return Read(at, 8); }
  // A 32- or 64-bit word, as the file's class says.
  std::uint64_t Word(std::uint64_t at, bool wide) { return wide ? U64(at) : U32(at); }

  // The bytes from `at` up to the first NUL, at most `limit` of them and never past the
  // end of the span: a name cut by the end of its table is returned as far as it goes.
  // Does not set the flag; empty when `at` lies outside.
  std::string Name(std::uint64_t at, std::uint64_t limit) const {
    std::string name;
    if (at >= bytes_.size()) return name;
    const std::uint64_t room = bytes_.size() - at;
    const std::uint64_t most = limit < room ? limit : room;
    for (std::uint64_t i = 0; i < most; ++i) {
      const std::uint8_t c = bytes_[static_cast<std::size_t>(at + i)];
      if (c == 0) break;
      name.push_back(static_cast<char>(c));
    }
    return name;
  }

  std::uint64_t size() const { return bytes_.size(); }
  bool failed() const { return failed_; }
  void ClearFailure() { failed_ = false; }

 private:
  std::span<const std::uint8_t> bytes_;
  ByteOrder order_;
  bool failed_ = false;
};

}  // namespace vantorel
