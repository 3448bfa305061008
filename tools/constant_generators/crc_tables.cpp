/*
 * Computes CRC tables bit by bit from a polynomial. The slicing variants start from a 256-entry
 * table and append further ones, each derived from the table before it, in one flat vector where
 * entry n of table k sits at k * 256 + n.
 */
#include "tools/constant_generators/crc_tables.h"

namespace vantorel::generators {

std::vector<std::uint32_t> ReflectedCrcTable(std::uint32_t reversedPolynomial, unsigned width) {
  (void)width;  // a reflected register's bits stay in place whatever its width
  std::vector<std::uint32_t> table(256);
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t crc = n;
    // With n = 128, seven plain shifts bring the set bit down to bit 0 and the eighth step XORs,
    // so table[128] is the polynomial itself.
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ reversedPolynomial : crc >> 1;
    table[n] = crc;
  }
  return table;
}

std::vector<std::uint32_t> NormalCrcTable(std::uint32_t polynomial, unsigned width) {
  const std::uint32_t top = std::uint32_t{1} << (width - 1);
  // Shifting a 32-bit value by 32 is undefined, hence the separate case. The width must lie
  // between 8 and 32, as n is shifted up by width - 8.
  const std::uint32_t mask = width == 32 ? 0xFFFFFFFFu : (std::uint32_t{1} << width) - 1;
  std::vector<std::uint32_t> table(256);
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t crc = n << (width - 8);
    // For narrow widths, bits pushed above the register stay in crc during the loop. They do no
    // harm, since only the top bit is tested and the mask removes them at the end.
    for (int bit = 0; bit < 8; ++bit) crc = (crc & top) ? (crc << 1) ^ polynomial : crc << 1;
    table[n] = crc & mask;
  }
  return table;
}

std::vector<std::uint32_t> ReflectedCrcSlicingTables(std::uint32_t reversedPolynomial,
                                                     unsigned tableCount) {
  const auto first = ReflectedCrcTable(reversedPolynomial, 32);
  std::vector<std::uint32_t> tables(first);
  for (unsigned k = 1; k < tableCount; ++k) {
    for (std::uint32_t n = 0; n < 256; ++n) {
      const std::uint32_t previous = tables[(k - 1) * 256 + n];
      // Feeds one more zero byte through the previous table's entry, which is what standing one
      // place further back means.
      tables.push_back((previous >> 8) ^ first[previous & 0xFF]);
    }
  }
  return tables;
}

std::vector<std::uint32_t> SwappedNormalCrcSlicingTables(std::uint32_t polynomial, unsigned width,
                                                         unsigned tableCount) {
  auto swap = [](std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
  };
  // Width 24 with 0x864CFB gives 0x864CFB00, which is also entry 1 of this table; swapped, it
  // becomes 0x00FB4C86.
  const auto normal = NormalCrcTable(polynomial << (32 - width), 32);
  std::vector<std::uint32_t> tables;
  for (std::uint32_t entry : normal) tables.push_back(swap(entry));
  for (unsigned k = 1; k < tableCount; ++k) {
    for (std::uint32_t n = 0; n < 256; ++n) {
      const std::uint32_t previous = tables[(k - 1) * 256 + n];
      // The index stays below 256, so it reads the swapped first table. After the swap, the low
      // byte is the one that leaves the register next.
      tables.push_back((previous >> 8) ^ tables[previous & 0xFF]);
    }
  }
  return tables;
}

std::vector<std::uint64_t> ReflectedCrc64Table(std::uint64_t reversedPolynomial) {
  std::vector<std::uint64_t> table(256);
  for (std::uint64_t n = 0; n < 256; ++n) {
    std::uint64_t crc = n;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ reversedPolynomial : crc >> 1;
    table[n] = crc;
  }
  return table;
}

}  // namespace vantorel::generators
