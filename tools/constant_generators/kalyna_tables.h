// Kalyna's round tables (DSTU 7624:2014), computed from its four S-boxes and the
// circulant matrix of its column mixing over GF(2^8) modulo 0x11D, whose first row is
// (01 01 05 01 08 06 07 04): table k holds, for each byte x, column k of the matrix
// times pi_(k mod 4)[x] as a little-endian 64-bit word (row r in byte r). The inverse
// tables hold the inverse matrix's column k times the inverse S-box's entry, as code
// that decrypts with them keeps them. Pure; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vantorel::generators {

// The inverses of pi_0..pi_3, 256 entries each.
std::array<std::uint8_t, 1024> KalynaInverseSboxes();
// T0..T7 and IT0..IT7, 256 words each.
std::vector<std::uint64_t> KalynaTables();
std::vector<std::uint64_t> KalynaInverseTables();

}  // namespace vantorel::generators
