// Plain implementations of the hashes whose constants the database holds, each taking
// those constants as arguments, so that a published digest proves the values a group
// was built from. Written for clarity, not speed; pure functions, any thread.
#pragma once

#include <cstdint>
#include <span>

#include "tests/data_proofs/catalog_access.h"

namespace vantorel::data_proofs {

using Words = std::span<const std::uint32_t>;
using Words64 = std::span<const std::uint64_t>;

Bytes Md4(Words init, std::uint32_t round2, std::uint32_t round3, const Bytes& message);
Bytes Md5(Words init, Words sineTable, const Bytes& message);
Bytes Sha1(Words init, Words roundConstants, const Bytes& message);
// SHA-224 and SHA-256: the digest is the first `digestBytes` of the state.
Bytes Sha256Family(Words init, Words roundConstants, const Bytes& message, std::size_t digestBytes);
// SHA-384 and SHA-512.
Bytes Sha512Family(Words64 init, Words64 roundConstants, const Bytes& message,
                   std::size_t digestBytes);
Bytes Ripemd160(Words init, Words leftConstants, Words rightConstants, const Bytes& message);
// RIPEMD-256 (four words a line, three constants each) and RIPEMD-320 (five words, four
// constants): the left line's constants from its second round, the right line's up to
// its last but one, as RIPEMD-160's groups list them. Any other size gives an empty
// digest.
Bytes RipemdTwoLines(Words leftInit, Words rightInit, Words leftConstants, Words rightConstants,
                     const Bytes& message);
Bytes Sha3_256(Words64 roundConstants, const Bytes& message);
// `sigma`: a message permutation a round, 16 entries each packed four a word (BLAKE2s: 10
// rows, 40 words; BLAKE2b: 12 rows, 48 words).
Bytes Blake2s(Words iv, Words sigma, const Bytes& message, std::size_t digestBytes);
Bytes Blake2b(Words64 iv, Words sigma, const Bytes& message, std::size_t digestBytes);
// SM3 computing T_j <<< j itself, or reading it from a precomputed table.
Bytes Sm3(Words init, Words roundConstants, const Bytes& message);
Bytes Sm3WithTable(Words init, Words rotatedConstants, const Bytes& message);
// Tiger/192 (padding byte 0x01) from the initial state a, b, c, tables t1..t4 as 1024
// words.
Bytes Tiger(Words64 init, Words64 tables, const Bytes& message);
// Whirlpool with the tables C0..C7 (2048 words) and rc[1..10].
Bytes Whirlpool(Words64 tables, Words64 roundConstants, const Bytes& message);

}  // namespace vantorel::data_proofs
