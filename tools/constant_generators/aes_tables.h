// Rijndael's tables computed from GF(2^8) arithmetic modulo x^8 + x^4 + x^3 + x + 1:
// the S-box (inverse then affine map), its inverse, the round constants and the
// combined SubBytes/MixColumns tables. Pure functions; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vantorel::generators {

std::uint8_t GfMultiply(std::uint8_t a, std::uint8_t b, unsigned reduction = 0x11B);
std::array<std::uint8_t, 256> AesSbox();
std::array<std::uint8_t, 256> AesInverseSbox();
// x^(i-1) for i = 1..10: 01 02 04 ... 1B 36.
std::vector<std::uint8_t> AesRoundConstantBytes();
// Te0..Te3 (1024 words): Te0[x] = (2s, s, s, 3s) read as a big-endian word, s = S[x];
// Te1..Te3 are Te0 rotated right by 8, 16, 24 bits.
std::vector<std::uint32_t> AesEncryptionTables();
// Td0..Td3: Td0[x] = (14t, 9t, 13t, 11t), t = InvS[x], rotated the same way.
std::vector<std::uint32_t> AesDecryptionTables();
// A table with every word's bytes reversed: the same table as implementations keep it
// when they load state words little-endian.
std::vector<std::uint32_t> ByteSwapped(std::vector<std::uint32_t> words);
// 256 bytes as 64 little-endian words.
std::vector<std::uint32_t> PackBytes(const std::uint8_t* bytes, std::size_t count);
// 16-bit entries two a little-endian word (an odd last entry is dropped).
std::vector<std::uint32_t> PackSixteenBit(const std::uint16_t* entries, std::size_t count);

}  // namespace vantorel::generators
