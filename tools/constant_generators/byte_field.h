// Arithmetic in GF(2^8) modulo a degree-8 polynomial given as its bits (0x11D is
// x^8 + x^4 + x^3 + x^2 + 1), for the ciphers whose tables are S-box entries times
// the entries of a matrix over such a field. Pure; any thread.
#pragma once

#include <array>
#include <cstdint>

namespace vantorel::generators {

unsigned ByteFieldMultiply(unsigned a, unsigned b, unsigned modulus);

// An 8x8 matrix over the field, row by row.
using ByteMatrix8 = std::array<std::uint8_t, 64>;
// The inverse, by Gauss-Jordan elimination; throws std::logic_error for a singular
// matrix.
ByteMatrix8 InvertByteMatrix8(ByteMatrix8 matrix, unsigned modulus);

}  // namespace vantorel::generators
