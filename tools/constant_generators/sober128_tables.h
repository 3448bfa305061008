// SOBER-128's LFSR multiplication table from its definition: the register's words are
// elements of GF(2^32) = GF(2^8)[a] / P(a), GF(2^8) taken modulo X^8 + X^6 + X^3 + X^2 + 1
// (0x14D), and stepping multiplies a word by a: w * a = (w << 8) ^ multab[w >> 24], with
// multab[x] = x * 0xD02B4367 byte by byte (the low coefficients of P). Pure; any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace vantorel::generators {

std::vector<std::uint32_t> Sober128Multab();

}  // namespace vantorel::generators
