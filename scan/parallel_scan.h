// The scan of one view split into ranges: the calling thread and its helpers take
// ranges in turn, each keeping its hits apart, and the calling thread then links them
// into the scan's results range by range in offset order, so every hit list comes out as one
// thread would have left it. Progress steps are emitted on the calling thread only.
#pragma once

#include <cstdint>
#include <span>

#include "scan/scan_engine.h"

namespace vantorel {

// Scans offsets 0 .. view.size() - 4 of `view` (4 bytes to 4 GiB - 1) with `threads`
// threads (fewer when the platform refuses to start some) in ranges of `rangeSize`
// offsets against `store`, recording at most `hitLimit` hits into `hits`, whose lists
// must be empty. Emits the same progress steps as a scan on one thread (one each time the
// offsets done pass a multiple of size / 10); the caller emits the full position and the
// finished notice. OutOfMemory keeps the hits below the first range that could
// not be recorded whole, and that range's hits below the offset where it stopped.
ScanOutcome ScanInParallel(std::span<const std::uint8_t> view, const ConstantStore& store, ScanHits& hits,
                           ScanNotices& notices, unsigned threads, std::uint32_t rangeSize,
                           std::uint64_t hitLimit);

}  // namespace vantorel
