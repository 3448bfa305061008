// SHARK's round tables (64-bit block), computed from its S-box, which Square took over
// as its S_e, and the inverse of its diffusion matrix over GF(2^8) modulo 0x1F5: the
// matrix G is that inverse inverted, and table j holds, for each byte x, column j of G
// times S[x] as a big-endian 64-bit word (row i in byte i from the top), so that a
// round is the XOR of the eight tables indexed by the state's bytes. The decryption
// tables are the same with the inverse matrix and the inverse S-box. Pure; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vantorel::generators {

// G, row by row.
std::array<std::uint8_t, 64> SharkDiffusion();
// Tables 0..7, 256 words each.
std::vector<std::uint64_t> SharkEncryptionTables();
std::vector<std::uint64_t> SharkDecryptionTables();

}  // namespace vantorel::generators
