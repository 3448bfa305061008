/*
 * Expands one shared S-box into the lookup tables and round constants of both ciphers. Times()
 * does the field arithmetic, and words are built by shifting left a byte at a time, so the first
 * byte ends up on top.
 */
#include "tools/constant_generators/khazad_anubis_tables.h"

#include "tools/constant_generators/published_tables.h"

namespace vantorel::generators {
namespace {

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x^2 + 1 (0x11D).
std::uint8_t Times(std::uint8_t a, std::uint8_t b) {
  // x holds a times 2^bit, reduced after each doubling, and is added wherever b has that bit. It
  // is wider than a byte so that the overflow shows in bit 8: 0x80 doubled is 0x100, which reduces
  // to 0x1D.
  unsigned product = 0, x = a;
  for (unsigned bit = 0; bit < 8; ++bit) {
    if (b & (1u << bit)) product ^= x;
    x <<= 1;
    if (x & 0x100) x ^= 0x11D;
  }
  return static_cast<std::uint8_t>(product);
}

}  // namespace

std::vector<std::uint64_t> KhazadTables() {
  const std::uint8_t h[8] = {0x01, 0x03, 0x04, 0x05, 0x06, 0x08, 0x0B, 0x07};
  const auto& s = KhazadAnubisSbox();
  std::vector<std::uint64_t> tables;
  for (unsigned k = 0; k < 8; ++k) {
    for (unsigned x = 0; x < 256; ++x) {
      std::uint64_t word = 0;
      // Indexing by k ^ j yields the Hadamard rows from the first one: row 1 begins 03 01 05 04.
      for (unsigned j = 0; j < 8; ++j) word = (word << 8) | Times(s[x], h[k ^ j]);
      tables.push_back(word);
    }
  }
  return tables;
}

std::vector<std::uint64_t> KhazadRoundConstants() {
  const auto& s = KhazadAnubisSbox();
  std::vector<std::uint64_t> constants;
  // Nine constants of eight bytes use S-box entries 0 to 71.
  for (unsigned r = 0; r <= 8; ++r) {
    std::uint64_t word = 0;
    for (unsigned j = 0; j < 8; ++j) word = (word << 8) | s[8 * r + j];
    constants.push_back(word);
  }
  return constants;
}

std::vector<std::uint32_t> AnubisTables() {
  const std::uint8_t h[4] = {0x01, 0x02, 0x04, 0x06};
  const std::uint8_t v[4] = {0x01, 0x02, 0x06, 0x08};
  const auto& s = KhazadAnubisSbox();
  std::vector<std::uint32_t> tables;
  for (unsigned k = 0; k < 4; ++k) {
    for (unsigned x = 0; x < 256; ++x) {
      std::uint32_t word = 0;
      for (unsigned j = 0; j < 4; ++j) word = (word << 8) | Times(s[x], h[k ^ j]);
      tables.push_back(word);
    }
  }
  // The multiplication copies the byte into all four places: 0xAB gives 0xABABABAB.
  for (unsigned x = 0; x < 256; ++x) tables.push_back(s[x] * 0x01010101u);
  for (unsigned x = 0; x < 256; ++x) {
    std::uint32_t word = 0;
    // This table multiplies x itself, not S[x].
    for (unsigned j = 0; j < 4; ++j) word = (word << 8) | Times(static_cast<std::uint8_t>(x), v[j]);
    tables.push_back(word);
  }
  return tables;
}

std::vector<std::uint32_t> AnubisRoundConstants() {
  const auto& s = KhazadAnubisSbox();
  std::vector<std::uint32_t> constants;
  // Nineteen constants of four bytes use S-box entries 0 to 75.
  for (unsigned r = 0; r < 19; ++r) {
    constants.push_back((std::uint32_t{s[4 * r]} << 24) | (s[4 * r + 1] << 16) |
                        (s[4 * r + 2] << 8) | s[4 * r + 3]);
  }
  return constants;
}

}  // namespace vantorel::generators
