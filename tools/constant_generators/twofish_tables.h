// Twofish's fixed tables computed from its definition: the permutations q0 and q1
// built from the published 4-bit tables t0..t3, and the four MDS tables that fold the
// last q of the h function into the MDS matrix over GF(2^8) modulo
// x^8 + x^6 + x^5 + x^3 + 1. Pure functions; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vantorel::generators {

// q0 (which = 0) or q1 (which = 1).
std::array<std::uint8_t, 256> TwofishQ(int which);
// MDS0..MDS3, 1024 words: MDSj[x] = column j of the MDS matrix times q(x), with q1 for
// columns 0 and 2 and q0 for columns 1 and 3; row i of the column in byte i.
std::vector<std::uint32_t> TwofishMdsTables();

}  // namespace vantorel::generators
