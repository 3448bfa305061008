// The scan of one view (or window of a file) split into ranges: the calling thread and its helpers take
// ranges in turn, each keeping its hits apart, and the calling thread then links them
// into the scan's results range by range in offset order, so every hit list comes out as one
// thread would have left it. Progress steps are emitted on the calling thread only.
#pragma once

#include <cstdint>
#include <span>

#include "scan/progress_steps.h"
#include "scan/scan_engine.h"

namespace vantorel {

// Scans the `offsets` offsets from `base` on (at least 1) of a file whose bytes from
// `base` are `window` (offsets + 3 of them or more), with `threads` threads (fewer when
// the platform refuses to start some) in ranges of `rangeSize` offsets against `store`,
// recording at most `hitLimit` more hits into `hits` after those of the offsets before
// `base`, each with its offset in the file. Emits the progress steps due as the
// offsets are done (`steps` counts from offset 0); the caller emits the full position
// and the finished notice. OutOfMemory keeps the hits below the first range that could
// not be recorded whole, and that range's hits below the offset where it stopped.
ScanOutcome ScanInParallel(std::span<const std::uint8_t> window, std::uint32_t base, std::uint32_t offsets,
                           const ConstantStore& store, ScanHits& hits, ProgressSteps& steps, unsigned threads,
                           std::uint32_t rangeSize, std::uint64_t hitLimit);

}  // namespace vantorel
