/*
 * Computes Whirlpool's S-box from two 4-bit tables and an inverse made on the spot, then derives
 * the round tables and round constants from it. WhirlpoolTables and WhirlpoolRoundConstants each
 * call WhirlpoolSbox for themselves, so they can run in either order.
 */
#include "tools/constant_generators/whirlpool_tables.h"

#include "tools/constant_generators/aes_tables.h"

namespace vantorel::generators {

std::array<std::uint8_t, 256> WhirlpoolSbox() {
  static const std::uint8_t kE[16] = {0x1, 0xB, 0x9, 0xC, 0xD, 0x6, 0xF, 0x3,
                                      0xE, 0x8, 0x7, 0x4, 0xA, 0x2, 0x5, 0x0};
  static const std::uint8_t kR[16] = {0x7, 0xC, 0xB, 0xD, 0xE, 0x4, 0x9, 0xF,
                                      0x6, 0x3, 0x8, 0xA, 0x2, 0x5, 0x1, 0x0};
  std::uint8_t inverseE[16];
  for (std::uint8_t i = 0; i < 16; ++i) inverseE[kE[i]] = i;
  std::array<std::uint8_t, 256> sbox{};
  for (unsigned u = 0; u < 256; ++u) {
    // For u = 0, a = 1 and b = 15, so r = kR[14] = 1 and the result is (kE[0] << 4) | inverseE[14]
    // = 0x18.
    const unsigned a = kE[u >> 4], b = inverseE[u & 0xF];
    const unsigned r = kR[a ^ b];
    sbox[u] = static_cast<std::uint8_t>((kE[a ^ r] << 4) | inverseE[b ^ r]);
  }
  return sbox;
}

std::vector<std::uint64_t> WhirlpoolTables() {
  static const std::uint8_t kRow[8] = {1, 1, 4, 1, 8, 5, 2, 9};
  const auto sbox = WhirlpoolSbox();
  std::vector<std::uint64_t> tables(2048);
  for (unsigned x = 0; x < 256; ++x) {
    std::uint64_t word = 0;
    for (unsigned k = 0; k < 8; ++k) word = (word << 8) | GfMultiply(sbox[x], kRow[k], 0x11D);
    for (unsigned t = 0; t < 8; ++t) {
      // Table 0 is kept apart because a 64-bit shift by 64 is undefined.
      tables[t * 256 + x] = t == 0 ? word : (word >> (8 * t)) | (word << (64 - 8 * t));
    }
  }
  return tables;
}

std::vector<std::uint64_t> WhirlpoolRoundConstants() {
  const auto sbox = WhirlpoolSbox();
  std::vector<std::uint64_t> constants;
  for (unsigned r = 0; r < 10; ++r) {
    std::uint64_t word = 0;
    // The ten constants use up S-box entries 0 to 79; r counts from 0 here, so r = 1 takes entries
    // 8 to 15.
    for (unsigned k = 0; k < 8; ++k) word = (word << 8) | sbox[8 * r + k];
    constants.push_back(word);
  }
  return constants;
}

}  // namespace vantorel::generators
