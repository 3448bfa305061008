// Plain implementations of the ciphers and hashes of the database's second edition,
// each taking its tables as the group stores them (byte tables four entries a word,
// 16-bit tables two), so that a published test vector proves the group's values.
// Written for clarity, not speed; pure functions, any thread.
#pragma once

#include <cstdint>
#include <span>

#include "tests/data_proofs/catalog_access.h"

namespace vantorel::data_proofs {

using PackedWords = std::span<const std::uint32_t>;

// Entry `index` of a table packed four bytes (or two 16-bit entries) a little-endian word.
std::uint8_t PackedByte(PackedWords table, std::size_t index);
std::uint16_t PackedSixteenBit(PackedWords table, std::size_t index);

// MD2 (RFC 1319) with its S-box (64 words).
Bytes Md2(PackedWords sbox, const Bytes& message);

// SAFER K-64 with `rounds` rounds, its exp and log tables (64 words each); 8-byte key.
Bytes SaferK64Encrypt(PackedWords exp, PackedWords log, unsigned rounds, const Bytes& key,
                      const Bytes& block);

// KASUMI with S7 (16-bit entries, 64 words, or with `s7Bytes` bytes, 32 words), S9
// (256 words) and C1..C8 (4 words); 16-byte key.
Bytes KasumiEncrypt(PackedWords s7, bool s7Bytes, PackedWords s9, PackedWords constants,
                    const Bytes& key, const Bytes& block);

// MISTY1 (RFC 2994) with S7 (bytes, 32 words) and S9 (16-bit entries, 256 words);
// 16-byte key, 8-byte block.
Bytes Misty1Encrypt(PackedWords s7, PackedWords s9, const Bytes& key, const Bytes& block);

// Khazad with T0..T7 (2048 64-bit words) and c[0..8]; 16-byte key, big-endian block.
Bytes KhazadEncrypt(std::span<const std::uint64_t> tables, std::span<const std::uint64_t> constants,
                    const Bytes& key, const Bytes& block);
// Anubis (tweaked) with T0..T3 (1024 words), T4 and T5 (256 words each) and rc[0..18];
// a key of 16 to 40 bytes (a multiple of 4).
Bytes AnubisEncrypt(PackedWords t0to3, PackedWords t4, PackedWords t5, PackedWords roundConstants,
                    const Bytes& key, const Bytes& block);

// CAST-256 with CAST-128's S1..S4 (1024 words), the masks Tm (192 words, step by step)
// and one period of the rotations Tr (32 bytes, 8 words); a key of 16, 24 or 32 bytes.
Bytes Cast256Encrypt(PackedWords sboxes, PackedWords masks, PackedWords rotations,
                     const Bytes& key, const Bytes& block);

// ARIA (RFC 5794) with its four S-boxes SB1..SB4 (256 bytes each, in that order) and
// the key constants C1..C3 (12 words); a key of 16, 24 or 32 bytes.
Bytes AriaEncrypt(std::span<const std::uint8_t> sboxes, PackedWords constants, const Bytes& key,
                  const Bytes& block);

// Streebog-512 or -256 (`digestBytes` 64 or 32) with its LPS tables (2048 64-bit words)
// and round constants (96). Messages and digests as byte strings, least significant
// byte first, as RFC 6986's numbers are stored.
Bytes Streebog(std::span<const std::uint64_t> lpsTables, std::span<const std::uint64_t> constants,
               const Bytes& message, std::size_t digestBytes);

// Noekeon in direct key mode with its round constants RC[0..15] (4 words of bytes; RC[16],
// the output's constant, follows as the double of RC[15]); 16-byte key.
Bytes NoekeonEncrypt(PackedWords roundConstants, const Bytes& key, const Bytes& block);

// DES moving one bit at a time through byte tables counted from 1: IP and FP (64
// entries), P (32), PC-1 (56) and PC-2 (48), each packed four a word, and the S-boxes
// (8 x 64 bytes in the standard's order, 128 words). Big-endian 64-bit blocks.
struct DesBitTables {
  PackedWords ip, fp, p, pc1, pc2, sboxes;
};
std::uint64_t DesEncryptBitwise(const DesBitTables& tables, std::uint64_t key, std::uint64_t block);

// Snefru-128 or -256 (`digestBytes` 16 or 32), eight passes, with its S-boxes (4096
// words, two tables of 256 a pass).
Bytes Snefru(PackedWords sboxes, const Bytes& message, std::size_t digestBytes);

// Square (eight rounds) with its four round tables of one direction (1024 words: Te0..Te3
// to encrypt, Td0..Td3 to decrypt) and that direction's last-round S-box (64 words of
// bytes: S_e, S_d); 16-byte key and block.
Bytes SquareEncrypt(PackedWords tables, PackedWords sbox, const Bytes& key, const Bytes& block);
Bytes SquareDecrypt(PackedWords tables, PackedWords sbox, const Bytes& key, const Bytes& block);

}  // namespace vantorel::data_proofs
