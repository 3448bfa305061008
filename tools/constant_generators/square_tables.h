// Square's round tables (Daemen, Knudsen and Rijmen, 1997), computed from its S-box:
// the diffusion step theta multiplies each row by the circulant matrix (02 01 01 03)
// over GF(2^8) modulo 0x1F5, and the decryption tables by that matrix's inverse. Te[k]
// and Td[k] are Te[0] and Td[0] rotated right by 8k bits, as fast code keeps them.
// Pure; any thread.
#pragma once

#include <array>
#include <cstdint>

namespace vantorel::generators {

std::array<std::uint8_t, 256> SquareInverseSbox();
// Te0..Te3 (S_e through theta), then Td0..Td3 (S_d through theta's inverse).
std::array<std::uint32_t, 1024> SquareEncryptionTables();
std::array<std::uint32_t, 1024> SquareDecryptionTables();

}  // namespace vantorel::generators
