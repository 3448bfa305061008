// The first, wide stage of the scan: of a run of offsets it keeps those whose 32-bit
// little-endian value the store's filter may hold, so that only they are looked up.
// Stateless; any thread may call it at once with its own output buffer.
#pragma once

#include <cstdint>

#include "store/value_filter.h"

namespace vantorel {

struct CandidateRun {
  std::uint32_t count;  // offsets written to the output, ascending
  std::uint32_t next;   // first offset not examined: `end` once the run is done
};

// The output must hold at least this many offsets: a kernel writes whole blocks.
inline constexpr std::uint32_t kMinCandidateRoom = 64;

// Examines offsets from `begin` up to `end` of `data` and writes to `out` every offset
// whose value `filter` may contain (a filter built by Build, not letting all pass). It
// stops early when `room` (>= kMinCandidateRoom) might not take the next block; call
// again from `next`. Reads bytes up to end + 2 only, so `end` must be at most the
// view's size - 3. Takes the fastest kernel the processor runs.
CandidateRun FindCandidates(const std::uint8_t* data, std::uint32_t begin, std::uint32_t end,
                            const ValueFilter& filter, std::uint32_t* out, std::uint32_t room);

// The kernels themselves, for tests that hold them against each other. The AVX2 one
// may only be called when HasAvx2Kernel() is true.
CandidateRun FindCandidatesPortable(const std::uint8_t* data, std::uint32_t begin, std::uint32_t end,
                                    const ValueFilter& filter, std::uint32_t* out, std::uint32_t room);
CandidateRun FindCandidatesAvx2(const std::uint8_t* data, std::uint32_t begin, std::uint32_t end,
                                const ValueFilter& filter, std::uint32_t* out, std::uint32_t room);
bool HasAvx2Kernel();

}  // namespace vantorel
