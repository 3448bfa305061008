// The scan engine: reads a 32-bit little-endian value at every byte offset of a view
// (0 to size - 4), looks each up in the store and records every hit, emitting progress
// notices about ten times, then the full position, then the finished notice. Runs on
// whatever thread calls it; while it runs nothing else may touch the store.
#pragma once

#include <cstdint>
#include <span>

#include "store/constant_store.h"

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

// Offsets that a file of `size` bytes has (size - 3), 0 below 4 bytes.
inline std::uint64_t ScanOffsetCount(std::uint64_t size) { return size >= 4 ? size - 3 : 0; }

// Number of progress steps a scan of `size` bytes emits: floor((size-3)/floor(size/10))
// for 10 bytes or more; files of 4 to 9 bytes get none.
std::uint32_t ProgressStepCount(std::uint32_t size);

// Scans `view` (at least 4 bytes) against `store` (sorted): ClearAllHits, then every
// offset; emits the notices in order, Finished last, also after running out of memory.
ScanOutcome ScanWorker(std::span<const std::uint8_t> view, ConstantStore& store,
                       ScanNotices& notices);

}  // namespace vantorel
