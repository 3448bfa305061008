// Words as bytes for the proofs' implementations of published algorithms, which need
// both byte orders: little-endian through the program's own helpers
// (platform/little_endian.h), big-endian beside them, and appends for the digests and
// ciphertexts the implementations build a word at a time. Header-only; pure.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/little_endian.h"
#include "tests/data_proofs/catalog_access.h"

namespace vantorel::data_proofs {

// Appends the low `width` bytes (1 to 8) of value, least significant first.
inline void AppendLittleEndian(Bytes& out, std::uint64_t value, unsigned width) {
  const std::size_t at = out.size();
  out.resize(at + width);
  StoreLittleEndian(out.data() + at, value, width);
}

// Appends the low `width` bytes (1 to 8) of value, most significant first.
inline void AppendBigEndian(Bytes& out, std::uint64_t value, unsigned width) {
  for (unsigned i = width; i-- > 0;) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline std::uint32_t LoadBigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}
inline std::uint64_t LoadBigEndian64(const std::uint8_t* p) {
  return (std::uint64_t{LoadBigEndian32(p)} << 32) | LoadBigEndian32(p + 4);
}

}  // namespace vantorel::data_proofs
