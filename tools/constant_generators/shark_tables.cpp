/*
 * Builds SHARK's encryption and decryption lookup tables from an 8x8 byte matrix and an S-box. One
 * helper serves both directions: encryption gives it the inverted published matrix with Square's
 * S-box, decryption the published matrix itself with the inverse S-box.
 */
#include "tools/constant_generators/shark_tables.h"

#include "tools/constant_generators/byte_field.h"
#include "tools/constant_generators/published_tables.h"
#include "tools/constant_generators/square_tables.h"

namespace vantorel::generators {
namespace {

constexpr unsigned kModulus = 0x1F5;

std::vector<std::uint64_t> Tables(const ByteMatrix8& matrix,
                                  const std::array<std::uint8_t, 256>& sbox) {
  std::vector<std::uint64_t> tables(8 * 256);
  for (unsigned j = 0; j < 8; ++j) {
    for (unsigned x = 0; x < 256; ++x) {
      std::uint64_t word = 0;
      for (unsigned i = 0; i < 8; ++i) {
        // The index walks down column j; row 0 lands in the top byte (shift 56) and row 7 in the
        // lowest (shift 0).
        word |= std::uint64_t{ByteFieldMultiply(matrix[8 * i + j], sbox[x], kModulus)}
                << (56 - 8 * i);
      }
      tables[256 * j + x] = word;
    }
  }
  return tables;
}

}  // namespace

std::array<std::uint8_t, 64> SharkDiffusion() {
  return InvertByteMatrix8(SharkInverseDiffusion(), kModulus);
}

std::vector<std::uint64_t> SharkEncryptionTables() {
  return Tables(SharkDiffusion(), SquareSbox());
}

std::vector<std::uint64_t> SharkDecryptionTables() {
  return Tables(SharkInverseDiffusion(), SquareInverseSbox());
}

}  // namespace vantorel::generators
