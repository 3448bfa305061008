/*
 * Derives Square's inverse S-box and its encryption and decryption tables from the published S-box
 * and one circulant matrix. Tables multiplies S-box bytes by a matrix's first row only and gets
 * the other three tables by rotation, which holds because the matrix and its inverse are both
 * circulant. For decryption the matrix is first inverted by elimination, using the field helpers
 * Multiply and Inverse.
 */
#include "tools/constant_generators/square_tables.h"

#include "tools/constant_generators/published_tables.h"

namespace vantorel::generators {
namespace {

using Matrix = std::array<std::array<std::uint8_t, 4>, 4>;

// Shift-and-add multiplication: x is a times a growing power of two, reduced as soon as bit 8
// appears so that it stays within a byte. For 0x80 times 2, 0x100 ^ 0x1F5 gives 0xF5.
std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
  unsigned product = 0, x = a;
  for (unsigned bit = 0; bit < 8; ++bit) {
    if (b >> bit & 1) product ^= x;
    x <<= 1;
    if (x & 0x100) x ^= 0x1F5;
  }
  return static_cast<std::uint8_t>(product);
}

// Tries each nonzero byte in turn; 0 has no inverse and yields 0.
std::uint8_t Inverse(std::uint8_t a) {
  for (unsigned b = 1; b < 256; ++b) {
    if (Multiply(a, static_cast<std::uint8_t>(b)) == 1) return static_cast<std::uint8_t>(b);
  }
  return 0;
}

const Matrix kTheta = {{{2, 1, 1, 3}, {3, 2, 1, 1}, {1, 3, 2, 1}, {1, 1, 3, 2}}};

// Gauss-Jordan elimination over GF(2^8); theta is invertible, so a pivot always exists.
Matrix Inverted(Matrix m) {
  Matrix inverse{};
  for (unsigned i = 0; i < 4; ++i) inverse[i][i] = 1;
  for (unsigned column = 0; column < 4; ++column) {
    unsigned pivot = column;
    while (m[pivot][column] == 0) ++pivot;
    std::swap(m[pivot], m[column]);
    std::swap(inverse[pivot], inverse[column]);
    const std::uint8_t scale = Inverse(m[column][column]);
    for (unsigned j = 0; j < 4; ++j) {
      m[column][j] = Multiply(m[column][j], scale);
      inverse[column][j] = Multiply(inverse[column][j], scale);
    }
    for (unsigned row = 0; row < 4; ++row) {
      // Copied before the inner loop, which overwrites m[row][column] while the factor is still
      // needed.
      const std::uint8_t factor = m[row][column];
      if (row == column || factor == 0) continue;
      for (unsigned j = 0; j < 4; ++j) {
        m[row][j] ^= Multiply(factor, m[column][j]);
        inverse[row][j] ^= Multiply(factor, inverse[column][j]);
      }
    }
  }
  return inverse;
}

// T0[x] holds box[x] times the matrix's first row, its first entry in the top byte.
std::array<std::uint32_t, 1024> Tables(const Matrix& m, const std::array<std::uint8_t, 256>& box) {
  std::array<std::uint32_t, 1024> tables{};
  for (unsigned x = 0; x < 256; ++x) {
    std::uint32_t word = 0;
    for (unsigned j = 0; j < 4; ++j) word |= std::uint32_t{Multiply(box[x], m[0][j])} << (24 - 8 * j);
    for (unsigned k = 0; k < 4; ++k) {
      // Table 0 is a separate case because shifting a 32-bit word left by 32 is undefined.
      tables[256 * k + x] = k == 0 ? word : (word >> (8 * k)) | (word << (32 - 8 * k));
    }
  }
  return tables;
}

}  // namespace

std::array<std::uint8_t, 256> SquareInverseSbox() {
  std::array<std::uint8_t, 256> inverse{};
  for (unsigned x = 0; x < 256; ++x) inverse[SquareSbox()[x]] = static_cast<std::uint8_t>(x);
  return inverse;
}

std::array<std::uint32_t, 1024> SquareEncryptionTables() { return Tables(kTheta, SquareSbox()); }

std::array<std::uint32_t, 1024> SquareDecryptionTables() {
  return Tables(Inverted(kTheta), SquareInverseSbox());
}

}  // namespace vantorel::generators
