// Sosemanuk's LFSR tables from its definition: GF(2^32) = GF(2^8)[a] / P(a), P(X) = X^4 +
// b^23 X^3 + b^245 X^2 + b^48 X + b^239, b a root of X^8 + X^7 + X^5 + X^3 + 1, a word
// holding a^3..a^0's coefficients from its top byte: w * a = (w << 8) ^ mulA[w >> 24],
// w / a = (w >> 8) ^ divA[w & 0xFF]. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace vantorel::generators {

std::vector<std::uint32_t> SosemanukMulA();
std::vector<std::uint32_t> SosemanukDivA();

}  // namespace vantorel::generators
