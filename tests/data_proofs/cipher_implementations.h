// Plain implementations of the ciphers whose constants the database holds, each taking
// those constants as arguments, so that a published test vector proves the values a
// group was built from. Written for clarity, not speed; pure functions, any thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "tests/data_proofs/catalog_access.h"

namespace vantorel::data_proofs {

using Words = std::span<const std::uint32_t>;

// The tables an AES implementation keeps: T-tables (1024 words, Te or Td), the S-box
// and inverse S-box packed four bytes a little-endian word, and Rcon as 0x01000000...
// `littleEndian` says the T-tables hold the byte-swapped words of code that loads its
// state little-endian.
struct AesTables {
  Words tTables;
  Words sbox;
  Words inverseSbox;
  Words roundConstants;
  bool littleEndian;
};
Bytes AesEncrypt(const AesTables& tables, const Bytes& key, const Bytes& block);
// `tables.tTables` are Td0..Td3 here.
Bytes AesDecrypt(const AesTables& tables, const Bytes& key, const Bytes& block);

// Blowfish with its initial P-array (18 words) and S-boxes (1024 words); blocks are
// big-endian word pairs.
Bytes BlowfishEncrypt(Words pArray, Words sboxes, const Bytes& key, const Bytes& block);

using Key128 = std::array<std::uint32_t, 4>;
using Pair = std::array<std::uint32_t, 2>;
// TEA adding `delta`, or, with `subtract`, subtracting -delta, as some code does.
Pair TeaEncrypt(std::uint32_t delta, bool subtract, const Key128& key, Pair v);
// TEA decryption, starting from the sum after 32 rounds.
Pair TeaDecrypt(std::uint32_t delta, std::uint32_t finalSum, const Key128& key, Pair v);
Pair XteaEncrypt(std::uint32_t delta, const Key128& key, Pair v);
Pair XteaDecrypt(std::uint32_t delta, std::uint32_t finalSum, const Key128& key, Pair v);

// RC5-32/12 and RC6-32/20 with the magic constants P32 and Q32; little-endian words.
Bytes Rc5Encrypt(std::uint32_t p, std::uint32_t q, const Bytes& key, const Bytes& block);
Bytes Rc6Encrypt(std::uint32_t p, std::uint32_t q, const Bytes& key, const Bytes& block);

// One 64-byte keystream block. ChaCha20 (RFC 8439 layout: 32-bit counter, 96-bit
// nonce) and Salsa20/20 (64-bit nonce, 64-bit block counter); `constants` are the four
// words of sigma (32-byte keys) or tau (16-byte keys, used twice).
Bytes ChaCha20Block(Words constants, const Bytes& key, std::uint32_t counter, const Bytes& nonce);
Bytes Salsa20Block(Words constants, const Bytes& key, std::uint64_t counter, const Bytes& nonce);

// DES on one 64-bit block (big-endian), the round function taken from a lookup of
// the eight 6-bit pieces of E(R) ^ K: `roundPiece(box, x)` gives P(S_box(x)) placed in
// the 32-bit result.
using DesPiece = std::uint32_t (*)(const void* tables, unsigned box, unsigned x);
std::uint64_t DesEncrypt(std::uint64_t key, std::uint64_t block, DesPiece roundPiece,
                         const void* tables);

// CAST-128 with a 128-bit key; `sboxes` are S1..S8 (2048 words). Big-endian blocks.
Bytes Cast128Encrypt(Words sboxes, const Bytes& key, const Bytes& block);

// Camellia-128 with the tables SP1110, SP0222, SP3033, SP4404 (1024 words) and the
// sigmas Sigma1..Sigma4.
Bytes Camellia128Encrypt(Words spTables, std::span<const std::uint64_t> sigmas, const Bytes& key,
                         const Bytes& block);

// SEED with the G tables SS0..SS3 (1024 words) and the key constants KC0..KC15.
Bytes SeedEncrypt(Words gTables, Words keyConstants, const Bytes& key, const Bytes& block);

// SM4 with its packed S-box, FK and CK; the rounds' T(x) from the S-box and L, or,
// when `tTables` is not empty, from the four T-tables (1024 words).
Bytes Sm4Encrypt(Words sbox, Words fk, Words ck, Words tTables, const Bytes& key,
                 const Bytes& block);

// Twofish with a 128-bit key, its q0 and q1 packed four bytes a word and the four MDS
// tables (1024 words). Little-endian words.
Bytes TwofishEncrypt(Words q0, Words q1, Words mdsTables, const Bytes& key, const Bytes& block);

// RC2 with its PITABLE packed four bytes a word, a key and its effective bit length.
Bytes Rc2Encrypt(Words piTable, const Bytes& key, unsigned effectiveBits, const Bytes& block);
// SKIPJACK with its F-table packed four bytes a word; 80-bit key.
Bytes SkipjackEncrypt(Words fTable, const Bytes& key, const Bytes& block);
// Magma's round function g[k](a) with its S-box Pi'_0..Pi'_7 (16 bytes each, packed
// four a word: 32 words).
std::uint32_t MagmaRound(Words sbox, std::uint32_t key, std::uint32_t a);
// Magma (GOST R 34.12-2015) with a 256-bit key; big-endian halves.
Bytes MagmaEncrypt(Words sbox, const Bytes& key, const Bytes& block);

// Sosemanuk's first `count` keystream bytes for a key of up to 32 bytes and a 16-byte
// IV, its LFSR stepped with the tables mul_a and div_a (256 words each).
Bytes SosemanukKeystream(Words mulA, Words divA, const Bytes& key, const Bytes& iv,
                         std::size_t count);

// SOBER-128's first `count` keystream bytes (words stored little-endian) for a key and
// an IV whose lengths are multiples of 4 bytes; the LFSR stepped with Multab and the
// filter with the S-box (256 words each).
Bytes Sober128Keystream(Words multab, Words sbox, const Bytes& key, const Bytes& iv,
                        std::size_t count);

}  // namespace vantorel::data_proofs
