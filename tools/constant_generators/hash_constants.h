// The constants of the MD and SHA families, RIPEMD-160/256/320, SM3 and Keccak, computed from
// the rules their designers published: sines, roots of primes and small integers,
// counting byte patterns, the Keccak LFSR. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace vantorel::generators {

// 0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476: the bytes 01 23 45 ... 32 10 read
// as little-endian words; the start of MD4, MD5, SHA-1 and RIPEMD-160.
std::vector<std::uint32_t> MdInitialWords();
// SHA-1's and RIPEMD-160's fifth initial word, 0xC3D2E1F0 (bytes F0 E1 D2 C3).
std::uint32_t ShaFifthInitialWord();
// MD5's T[1..64] = floor(|sin(i)| * 2^32).
std::vector<std::uint32_t> Md5SineTable();
// floor(2^30 * sqrt(n)) for n = 2, 3 (MD4 rounds 2 and 3).
std::vector<std::uint32_t> Md4RoundConstants();
// floor(2^30 * sqrt(n)) for n = 2, 3, 5, 10.
std::vector<std::uint32_t> Sha1RoundConstants();
// floor(2^30 * sqrt(n)) for n = 2, 3, 5, 7: the left line after its first round.
std::vector<std::uint32_t> Ripemd160LeftConstants();
// floor(2^30 * cbrt(n)) for n = 2, 3, 5, 7: the right line before its last round.
std::vector<std::uint32_t> Ripemd160RightConstants();
// Each word with the two hex digits of every byte exchanged (0x67452301 -> 0x76543210):
// the right line's start in RIPEMD-256 and RIPEMD-320, made from the left line's.
std::vector<std::uint32_t> HexDigitsExchanged(const std::vector<std::uint32_t>& words);
// Fractions of square roots of the first 8 primes (SHA-256) and, second 32 bits, of
// the 9th to 16th primes (SHA-224).
std::vector<std::uint32_t> Sha256InitialValues();
std::vector<std::uint32_t> Sha224InitialValues();
// Fractions of cube roots of the first 64 primes.
std::vector<std::uint32_t> Sha256RoundConstants();
// 64-bit fractions of square roots of the first 8 primes (SHA-512), 9th to 16th (SHA-384).
std::vector<std::uint64_t> Sha512InitialValues();
std::vector<std::uint64_t> Sha384InitialValues();
// 64-bit fractions of cube roots of the first 80 primes.
std::vector<std::uint64_t> Sha512RoundConstants();
// The 24 Keccak-f[1600] round constants from its degree-8 LFSR.
std::vector<std::uint64_t> KeccakRoundConstants();
// SM3's two round constants (rounds 0-15, 16-63) and the table of T_j <<< (j mod 32)
// that implementations precompute.
std::vector<std::uint32_t> Sm3RoundConstants();
std::vector<std::uint32_t> Sm3RotatedRoundConstants();
// SM3's initial values, as published.
std::vector<std::uint32_t> Sm3InitialValues();

// BLAKE2's message permutations sigma[0..11] (RFC 7693, section 2.7; the numbers as
// the RFC lists them), 16 entries each, one byte an entry: rows 10 and 11 repeat rows 0
// and 1, as BLAKE2b's twelve rounds read them.
std::vector<std::uint8_t> Blake2SigmaBytes();

// Each 64-bit word as its low half, then its high half: the order in which a
// little-endian machine stores them.
std::vector<std::uint32_t> Halves(const std::vector<std::uint64_t>& words);

}  // namespace vantorel::generators
