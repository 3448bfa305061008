// LSH-256 (KISA, 2014) taking its constants as the group stores them: the initial
// value (16 words) and the 26 step constants SC_0..SC_25 (208 words). Written for
// clarity, not speed; pure function, any thread.
#pragma once

#include <cstdint>
#include <span>

#include "tests/data_proofs/catalog_access.h"

namespace vantorel::data_proofs {

// The digest of `message`, `digestBytes` (28 or 32) long, from the initial value of
// that length.
Bytes Lsh256(std::span<const std::uint32_t> iv, std::span<const std::uint32_t> stepConstants,
             const Bytes& message, std::size_t digestBytes);

}  // namespace vantorel::data_proofs
