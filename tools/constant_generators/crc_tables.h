// Byte-at-a-time lookup tables of CRCs, computed from their polynomials: the reflected
// form (shift right, polynomial bit-reversed, as zlib's CRC32) and the normal form
// (shift left, as BZIP2's). Pure functions; any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace vantorel::generators {

// table[n] = the CRC register after feeding byte n into a zero register, shifting
// right; `reversedPolynomial` has the x^0 coefficient in the top bit of `width`.
std::vector<std::uint32_t> ReflectedCrcTable(std::uint32_t reversedPolynomial, unsigned width);
// Shifting left, `polynomial` without its x^width term.
std::vector<std::uint32_t> NormalCrcTable(std::uint32_t polynomial, unsigned width);
// The eight tables of slicing-by-8 for a reflected 32-bit CRC: table k advances a byte
// that stands k places further back.
std::vector<std::uint32_t> ReflectedCrcSlicingTables(std::uint32_t reversedPolynomial,
                                                     unsigned tableCount);

// Slicing tables of a normal CRC narrower than 32 bits kept in a 32-bit register: each
// entry of the normal table is moved to the register's top (times x^(32 - width)), then
// its bytes are reversed, so that the CRC runs shifting right as a reflected one does.
// Table k advances a byte that stands k places further back.
std::vector<std::uint32_t> SwappedNormalCrcSlicingTables(std::uint32_t polynomial, unsigned width,
                                                         unsigned tableCount);

// The byte table of a reflected 64-bit CRC (CRC-64/XZ: 0xC96C5795D7870F42).
std::vector<std::uint64_t> ReflectedCrc64Table(std::uint64_t reversedPolynomial);

}  // namespace vantorel::generators
