// LSH-256 and LSH-512 (KISA, 2014) taking their constants as the groups store them:
// an initial value (16 words) and the step constants SC_0.. (8 words a step: 26 steps
// of 32-bit words, 28 of 64-bit words). Written for clarity, not speed; pure
// functions, any thread.
#pragma once

#include <cstdint>
#include <span>

#include "tests/data_proofs/catalog_access.h"

namespace vantorel::data_proofs {

// The digest of `message`, `digestBytes` long, from the initial value of that length.
Bytes Lsh256(std::span<const std::uint32_t> iv, std::span<const std::uint32_t> stepConstants,
             const Bytes& message, std::size_t digestBytes);
Bytes Lsh512(std::span<const std::uint64_t> iv, std::span<const std::uint64_t> stepConstants,
             const Bytes& message, std::size_t digestBytes);

}  // namespace vantorel::data_proofs
