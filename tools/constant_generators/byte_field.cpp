/*
 * Multiplies in GF(2^8) bit by bit and inverts 8x8 matrices over that field by row reduction. The
 * matrix code takes its products and, by trial, its pivot inverses from ByteFieldMultiply, so one
 * modulus has to serve a whole inversion.
 */
#include "tools/constant_generators/byte_field.h"

#include <stdexcept>
#include <utility>

namespace vantorel::generators {

// Bits of b, lowest first, choose which doublings of a are XORed together. a must start below
// 0x100 and modulus must include bit 8: under 0x11B, 0x80 doubles to 0x100 and reduces to 0x1B.
unsigned ByteFieldMultiply(unsigned a, unsigned b, unsigned modulus) {
  unsigned product = 0;
  for (; b != 0; b >>= 1) {
    if (b & 1) product ^= a;
    a <<= 1;
    if (a & 0x100) a ^= modulus;
  }
  return product;
}

namespace {

unsigned Inverse(unsigned a, unsigned modulus) {
  for (unsigned b = 1; b < 256; ++b) {
    if (ByteFieldMultiply(a, b, modulus) == 1) return b;
  }
  throw std::logic_error("no inverse in GF(2^8)");
}

}  // namespace

ByteMatrix8 InvertByteMatrix8(ByteMatrix8 m, unsigned modulus) {
  auto times = [modulus](unsigned a, unsigned b) {
    return static_cast<std::uint8_t>(ByteFieldMultiply(a, b, modulus));
  };
  ByteMatrix8 inverse{};
  // Index 9 * i is 8 * i + i, the diagonal.
  for (unsigned i = 0; i < 8; ++i) inverse[9 * i] = 1;
  for (unsigned column = 0; column < 8; ++column) {
    unsigned pivot = column;
    while (pivot < 8 && m[8 * pivot + column] == 0) ++pivot;
    if (pivot == 8) throw std::logic_error("singular matrix");
    for (unsigned k = 0; k < 8; ++k) {
      std::swap(m[8 * pivot + k], m[8 * column + k]);
      std::swap(inverse[8 * pivot + k], inverse[8 * column + k]);
    }
    const unsigned scale = Inverse(m[8 * column + column], modulus);
    for (unsigned k = 0; k < 8; ++k) {
      m[8 * column + k] = times(m[8 * column + k], scale);
      inverse[8 * column + k] = times(inverse[8 * column + k], scale);
    }
    for (unsigned row = 0; row < 8; ++row) {
      // Copied first, because the step k == column below zeroes this very entry.
      const unsigned factor = m[8 * row + column];
      if (row == column || factor == 0) continue;
      for (unsigned k = 0; k < 8; ++k) {
        m[8 * row + k] ^= times(m[8 * column + k], factor);
        inverse[8 * row + k] ^= times(inverse[8 * column + k], factor);
      }
    }
  }
  return inverse;
}

}  // namespace vantorel::generators
