// Whirlpool's tables from its definition: the S-box built from the 4-bit mini-boxes E,
// E^-1 and R, the circulant matrix row (1, 1, 4, 1, 8, 5, 2, 9) over GF(2^8) modulo
// x^8 + x^4 + x^3 + x^2 + 1, and the round constants cut from the S-box. Pure; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vantorel::generators {

std::array<std::uint8_t, 256> WhirlpoolSbox();
// C0..C7, 2048 64-bit words: C0[x] has the bytes S, S, 4S, S, 8S, 5S, 2S, 9S from the
// most significant down; Ck is C0 rotated right by 8k bits.
std::vector<std::uint64_t> WhirlpoolTables();
// rc[1..10]: the S-box bytes 8(r-1) .. 8(r-1)+7, the first the most significant.
std::vector<std::uint64_t> WhirlpoolRoundConstants();

}  // namespace vantorel::generators
