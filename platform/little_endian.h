// Little-endian numbers at a byte pointer, the byte order of the database file, of PE
// images and of the values the scan looks for. The caller has checked the bounds.
#pragma once

#include <cstdint>

namespace vantorel {

// The number held in the `width` bytes (1 to 8) at p, least significant first.
inline std::uint64_t LoadLittleEndian(const std::uint8_t* p, unsigned width) {
  std::uint64_t value = 0;
  for (unsigned i = width; i-- > 0;) value = value << 8 | p[i];
  return value;
}

inline std::uint32_t LoadLittleEndian32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Writes the low `width` bytes (1 to 8) of value at p, least significant first.
inline void StoreLittleEndian(std::uint8_t* p, std::uint64_t value, unsigned width) {
  for (unsigned i = 0; i < width; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace vantorel
