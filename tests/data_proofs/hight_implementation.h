// HIGHT (KISA, 2006) with 64-bit blocks and 128-bit keys, taking its tables as the
// group stores them: F0 and F1 (64 words of bytes each) and delta (32 words of bytes).
// Bytes are numbered as the published vectors list them, byte 0 first. Written for
// clarity, not speed; pure function, any thread.
#pragma once

#include <cstdint>
#include <span>

#include "tests/data_proofs/catalog_access.h"

namespace vantorel::data_proofs {

struct HightTables {
  std::span<const std::uint32_t> f0, f1, delta;
};

Bytes HightEncrypt(const HightTables& tables, const Bytes& key, const Bytes& block);

}  // namespace vantorel::data_proofs
