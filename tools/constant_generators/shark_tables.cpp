#include "tools/constant_generators/shark_tables.h"

#include <stdexcept>
#include <utility>

#include "tools/constant_generators/published_tables.h"
#include "tools/constant_generators/square_tables.h"

namespace vantorel::generators {
namespace {

unsigned Multiply(unsigned a, unsigned b) {
  unsigned product = 0;
  for (; b != 0; b >>= 1) {
    if (b & 1) product ^= a;
    a <<= 1;
    if (a & 0x100) a ^= 0x1F5;
  }
  return product;
}

unsigned Inverse(unsigned a) {
  for (unsigned b = 1; b < 256; ++b) {
    if (Multiply(a, b) == 1) return b;
  }
  throw std::logic_error("zero has no inverse");
}

using Matrix = std::array<std::uint8_t, 64>;

// Gauss-Jordan elimination over the field; the published matrix is invertible.
Matrix Invert(Matrix m) {
  Matrix inverse{};
  for (unsigned i = 0; i < 8; ++i) inverse[9 * i] = 1;
  for (unsigned column = 0; column < 8; ++column) {
    unsigned pivot = column;
    while (pivot < 8 && m[8 * pivot + column] == 0) ++pivot;
    if (pivot == 8) throw std::logic_error("singular matrix");
    for (unsigned k = 0; k < 8; ++k) {
      std::swap(m[8 * pivot + k], m[8 * column + k]);
      std::swap(inverse[8 * pivot + k], inverse[8 * column + k]);
    }
    const unsigned scale = Inverse(m[8 * column + column]);
    for (unsigned k = 0; k < 8; ++k) {
      m[8 * column + k] = static_cast<std::uint8_t>(Multiply(m[8 * column + k], scale));
      inverse[8 * column + k] = static_cast<std::uint8_t>(Multiply(inverse[8 * column + k], scale));
    }
    for (unsigned row = 0; row < 8; ++row) {
      const unsigned factor = m[8 * row + column];
      if (row == column || factor == 0) continue;
      for (unsigned k = 0; k < 8; ++k) {
        m[8 * row + k] ^= static_cast<std::uint8_t>(Multiply(m[8 * column + k], factor));
        inverse[8 * row + k] ^= static_cast<std::uint8_t>(Multiply(inverse[8 * column + k], factor));
      }
    }
  }
  return inverse;
}

std::vector<std::uint64_t> Tables(const Matrix& matrix, const std::array<std::uint8_t, 256>& sbox) {
  std::vector<std::uint64_t> tables(8 * 256);
  for (unsigned j = 0; j < 8; ++j) {
    for (unsigned x = 0; x < 256; ++x) {
      std::uint64_t word = 0;
      for (unsigned i = 0; i < 8; ++i) {
        word |= std::uint64_t{Multiply(matrix[8 * i + j], sbox[x])} << (56 - 8 * i);
      }
      tables[256 * j + x] = word;
    }
  }
  return tables;
}

}  // namespace

std::array<std::uint8_t, 64> SharkDiffusion() { return Invert(SharkInverseDiffusion()); }

std::vector<std::uint64_t> SharkEncryptionTables() { return Tables(SharkDiffusion(), SquareSbox()); }

std::vector<std::uint64_t> SharkDecryptionTables() {
  return Tables(SharkInverseDiffusion(), SquareInverseSbox());
}

}  // namespace vantorel::generators
