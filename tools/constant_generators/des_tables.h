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
// The key schedule's permuted choices PC-1 (56 entries) and PC-2 (48), counted from 0
// (bit 0 = the most significant), the numbers as libtomcrypt's des.c lists them.
const std::array<std::uint8_t, 56>& DesPermutedChoice1();
const std::array<std::uint8_t, 48>& DesPermutedChoice2();
// The initial permutation IP counted from 1 (58, 50, ... 7): row r of eight entries
// starts at 58, 60, 62, 64, 57, 59, 61, 63 and steps down by 8. FP is its inverse.
std::array<std::uint8_t, 64> DesInitialPermutation();
std::array<std::uint8_t, 64> DesFinalPermutation();
// SP1..SP8 (512 words): SPi[x] = rotl(P(Si(x) << (28 - 4(i-1))), 1) for the 6-bit
// input x, its first bit the most significant (row = first and last bit).
std::vector<std::uint32_t> DesSpTables();

}  // namespace vantorel::generators
