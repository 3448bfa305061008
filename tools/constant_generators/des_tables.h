// DES's S-boxes and permutation P, published data (FIPS 46-3; the numbers as nettle's
// desinfo.h lists them), and the SP tables computed from them: each S-box's output for
// every 6-bit input, sent through P and rotated left by one bit, the layout of the
// widespread "SP1..SP8" implementations. Pure functions; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vantorel::generators {

// S1..S8, 64 entries each in the standard's order (row * 16 + column).
const std::array<std::array<std::uint8_t, 64>, 8>& DesSboxes();
// P: output bit k (1 = most significant) is input bit P[k - 1].
const std::array<std::uint8_t, 32>& DesPermutation();
// SP1..SP8 (512 words): SPi[x] = rotl(P(Si(x) << (28 - 4(i-1))), 1) for the 6-bit
// input x, its first bit the most significant (row = first and last bit).
std::vector<std::uint32_t> DesSpTables();

}  // namespace vantorel::generators
