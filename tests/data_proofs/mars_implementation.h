// MARS (IBM's AES submission with its 1999 key schedule) taking its S-box as the group
// stores it: 512 words, S0 = S[0..255], S1 = S[256..511]. Written for clarity, not
// speed; pure function, any thread.
#pragma once

#include <cstdint>
#include <span>

#include "tests/data_proofs/catalog_access.h"

namespace vantorel::data_proofs {

// A key of 16 to 56 bytes (a multiple of 4); blocks of four little-endian words.
Bytes MarsEncrypt(std::span<const std::uint32_t> sbox, const Bytes& key, const Bytes& block);

}  // namespace vantorel::data_proofs
