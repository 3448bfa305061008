// SHARK with 64-bit blocks and six rounds, as Crypto++ keys it, taking its tables as
// the groups store them: the eight encryption and eight decryption tables (2048 64-bit
// words each) and the S-box and its inverse (64 words of bytes each). Written for
// clarity, not speed; pure functions, any thread.
#pragma once

#include <cstdint>
#include <span>

#include "tests/data_proofs/catalog_access.h"

namespace vantorel::data_proofs {

struct SharkTables {
  std::span<const std::uint64_t> encryption, decryption;
  std::span<const std::uint32_t> sbox, inverseSbox;
};

// The key (16 bytes in the published vectors) repeated to fill seven round keys, which
// are then encrypted in CFB mode from a zero IV by SHARK keyed with the first seven
// entries of encryption table 0.
Bytes SharkEncrypt(const SharkTables& tables, const Bytes& key, const Bytes& block);
Bytes SharkDecrypt(const SharkTables& tables, const Bytes& key, const Bytes& block);

}  // namespace vantorel::data_proofs
