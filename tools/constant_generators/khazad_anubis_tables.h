// The tables of Khazad and of Anubis (both as tweaked by their authors), computed from
// their shared S-box over GF(2^8) with the polynomial x^8 + x^4 + x^3 + x^2 + 1: each
// table entry is S[x] times a row of the cipher's involutory Hadamard matrix. Pure;
// any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace vantorel::generators {

// Khazad's T0..T7 (2048 64-bit words): T_k[x] = S[x] * row k of had(01 03 04 05 06 08
// 0B 07), as a big-endian 64-bit word.
std::vector<std::uint64_t> KhazadTables();
// Khazad's round constants c[0..8]: c[r] = S[8r .. 8r + 7] as a big-endian word.
std::vector<std::uint64_t> KhazadRoundConstants();
// Anubis's T0..T3 (1024 words): T_k[x] = S[x] * row k of had(01 02 04 06); T4[x] =
// S[x] in every byte; T5[x] = x * (01 02 06 08), the key extraction's Vandermonde
// matrix. 1536 big-endian words in all.
std::vector<std::uint32_t> AnubisTables();
// Anubis's round constants rc[0..18]: rc[r] = S[4r .. 4r + 3] as a big-endian word.
std::vector<std::uint32_t> AnubisRoundConstants();

}  // namespace vantorel::generators
