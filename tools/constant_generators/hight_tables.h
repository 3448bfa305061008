// HIGHT's tables (KISA, 2006), computed from its definition: the byte functions
// F0(x) = x<<<1 ^ x<<<2 ^ x<<<7 and F1(x) = x<<<3 ^ x<<<4 ^ x<<<6 as 256-entry tables,
// and the 128 key schedule constants delta[i] = (s[i+6] .. s[i]) of the bit sequence
// s[i+7] = s[i+3] ^ s[i] from s[0..6] = 0, 1, 0, 1, 1, 0, 1 (delta[0] = 0x5A). Pure;
// any thread.
#pragma once

#include <array>
#include <cstdint>

namespace vantorel::generators {

std::array<std::uint8_t, 256> HightF0();
std::array<std::uint8_t, 256> HightF1();
std::array<std::uint8_t, 128> HightDelta();

}  // namespace vantorel::generators
