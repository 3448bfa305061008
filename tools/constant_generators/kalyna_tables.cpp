/*
 * Computes the forward and inverse lookup tables with one routine, Tables(), which takes a matrix
 * and four S-boxes laid end to end. The inverse set passes in the inverted matrix and the inverted
 * S-boxes.
 */
#include "tools/constant_generators/kalyna_tables.h"

#include "tools/constant_generators/byte_field.h"
#include "tools/constant_generators/published_tables.h"

namespace vantorel::generators {
namespace {

constexpr unsigned kModulus = 0x11D;

ByteMatrix8 MixingMatrix() {
  constexpr std::uint8_t kFirstRow[8] = {0x01, 0x01, 0x05, 0x01, 0x08, 0x06, 0x07, 0x04};
  ByteMatrix8 matrix{};
  for (unsigned r = 0; r < 8; ++r) {
    // Each row is the first one turned right by r places: row 1 starts with kFirstRow[7] = 0x04.
    for (unsigned c = 0; c < 8; ++c) matrix[8 * r + c] = kFirstRow[(c + 8 - r) % 8];
  }
  return matrix;
}

std::vector<std::uint64_t> Tables(const ByteMatrix8& matrix, const std::uint8_t* sboxes) {
  std::vector<std::uint64_t> tables(8 * 256);
  for (unsigned k = 0; k < 8; ++k) {
    for (unsigned x = 0; x < 256; ++x) {
      // Four S-boxes serve eight columns, so table 5 uses box 1.
      const unsigned entry = sboxes[256 * (k % 4) + x];
      std::uint64_t word = 0;
      for (unsigned r = 0; r < 8; ++r) {
        word |= std::uint64_t{ByteFieldMultiply(matrix[8 * r + k], entry, kModulus)} << (8 * r);
      }
      tables[256 * k + x] = word;
    }
  }
  return tables;
}

}  // namespace

// Relies on every S-box being a permutation; a repeated value would leave some slot at zero.
std::array<std::uint8_t, 1024> KalynaInverseSboxes() {
  std::array<std::uint8_t, 1024> inverse{};
  const auto& sboxes = KalynaSboxes();
  for (unsigned box = 0; box < 4; ++box) {
    for (unsigned x = 0; x < 256; ++x)
      inverse[256 * box + sboxes[256 * box + x]] = static_cast<std::uint8_t>(x);
  }
  return inverse;
}

std::vector<std::uint64_t> KalynaTables() { return Tables(MixingMatrix(), KalynaSboxes().data()); }

// The S-box is applied before the matrix here too, so an entry does not undo the matching
// KalynaTables() lookup: that would take the inverse matrix first.
std::vector<std::uint64_t> KalynaInverseTables() {
  return Tables(InvertByteMatrix8(MixingMatrix(), kModulus), KalynaInverseSboxes().data());
}

}  // namespace vantorel::generators
