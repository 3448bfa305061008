// Kalyna (DSTU 7624:2014) with blocks of 128, 256 or 512 bits and keys of one or two
// block lengths, taking its tables as the groups store them: T0..T3 and IT0..IT3 (1024
// 64-bit words each; T4..T7 and IT4..IT7 are them with the halves swapped), the
// S-boxes pi_0..pi_3 and their inverses (4 x 64 words of bytes each). Written for
// clarity, not speed; pure functions, any thread.
#pragma once

#include <cstdint>
#include <span>

#include "tests/data_proofs/catalog_access.h"

namespace vantorel::data_proofs {

struct KalynaTables {
  std::span<const std::uint64_t> t, it;
  std::span<const std::uint32_t> sboxes, inverseSboxes;
};

Bytes KalynaEncrypt(const KalynaTables& tables, const Bytes& key, const Bytes& block);
Bytes KalynaDecrypt(const KalynaTables& tables, const Bytes& key, const Bytes& block);

}  // namespace vantorel::data_proofs
