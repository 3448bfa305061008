// The scan engine: looks up the 32-bit little-endian value at every byte offset of a
// view in the store and records every hit in the caller's ScanHits, with progress
// notices about ten times, then the full position, then the finished notice, all on the
// calling thread (helper threads may scan ranges of a large view). The store is only
// read: while it runs nothing may change the store, and nothing else may touch the hits.
#pragma once

#include <cstdint>
#include <span>

#include "scan/scan_hits.h"
#include "store/constant_store.h"
#include "store/mapped_file.h"

namespace vantorel {

// How the notices reach the front end: the Windows dialog sends PBM_STEPIT and
// PBM_SETPOS to its progress bar and posts WM_SCAN_DONE; tests record them.
class ScanNotices {
 public:
  virtual ~ScanNotices() = default;
  virtual void ProgressStep() {}
  virtual void FullPosition() {}
  virtual void Finished() {}
};

enum class ScanOutcome {
  Complete,     // every offset was examined and every hit recorded
  OutOfMemory,  // hits exceeded memory: the scan stopped; hits so far are kept
};

// How a scan may use the machine. The defaults suit every caller; tests set them to
// split small views or to run out of room early.
struct ScanOptions {
  // Threads that scan one view, the calling thread included. 0: the engine's choice,
  // one thread below kParallelMinimum bytes, else the processors shared among the scans
  // running at the same time (`vantorel scan -j` runs several).
  unsigned threads = 0;
  // Offsets a thread takes at a time when the view is split; 0: kDefaultRangeSize.
  std::uint32_t rangeSize = 0;
  // Most hits the scan records before it stops with OutOfMemory; 0: as many as the
  // results hold (ScanHits::kCapacity). A split scan's threads draw on it in
  // shares, so it may stop a few hits short of the limit.
  std::uint64_t hitLimit = 0;
};

inline constexpr std::uint32_t kParallelMinimum = 8u << 20;
inline constexpr std::uint32_t kDefaultRangeSize = 256u << 10;

// Offsets that a file of `size` bytes has (size - 3), 0 below 4 bytes.
inline std::uint64_t ScanOffsetCount(std::uint64_t size) { return size >= 4 ? size - 3 : 0; }

// Number of progress steps a scan of `size` bytes emits: floor((size-3)/floor(size/10))
// for 10 bytes or more; files of 4 to 9 bytes get none.
std::uint32_t ProgressStepCount(std::uint32_t size);

// Scans `view` (at least 4 bytes) against `store` (sorted) into `hits`: ClearAllHits,
// then every offset; emits the notices in order on the calling thread, Finished last,
// also after running out of memory (or having no room for the lists at all). Every entry's hits run from the highest offset to the lowest,
// however the view was split. On OutOfMemory the hits kept are all those below some
// offset and none above it, and no further progress step follows.
ScanOutcome ScanWorker(std::span<const std::uint8_t> view, const ConstantStore& store, ScanHits& hits,
                       ScanNotices& notices);
ScanOutcome ScanWorker(std::span<const std::uint8_t> view, const ConstantStore& store, ScanHits& hits,
                       ScanNotices& notices, const ScanOptions& options);
// The same over an open file, read window by window when it is not in view as a whole
// (its window moves; hits, notices and outcome are those of a scan of the whole view).
// A window that cannot be mapped ends the scan with OutOfMemory, keeping the hits of
// the offsets before it.
ScanOutcome ScanWorker(MappedFile& file, const ConstantStore& store, ScanHits& hits, ScanNotices& notices);
ScanOutcome ScanWorker(MappedFile& file, const ConstantStore& store, ScanHits& hits, ScanNotices& notices,
                       const ScanOptions& options);

}  // namespace vantorel
