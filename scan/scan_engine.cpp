// The scan loop. On one thread the offsets are walked in runs that end at each
// progress point, so the scan itself has no progress test; each run goes through the
// filter's wide kernel, and only the rare offset that passes is looked up and recorded.
// A large view is handed to the range split instead (parallel_scan.cpp).
#include "scan/scan_engine.h"

#include <algorithm>
#include <atomic>

#include "platform/thread.h"
#include "scan/parallel_scan.h"
#include "scan/range_scan.h"

namespace vantorel {
namespace {

// Scans running in this process now; each takes its share of the processors, so that
// `vantorel scan -j N` over many files does not start N times as many threads.
std::atomic<unsigned> runningScans{0};

class RunningScan {
 public:
  RunningScan() { runningScans.fetch_add(1, std::memory_order_relaxed); }
  ~RunningScan() { runningScans.fetch_sub(1, std::memory_order_relaxed); }
  RunningScan(const RunningScan&) = delete;
  RunningScan& operator=(const RunningScan&) = delete;
};

unsigned ThreadsFor(std::uint32_t size, const ScanOptions& options) {
  if (options.threads != 0) return options.threads;
  if (size < kParallelMinimum) return 1;
  const unsigned scans = std::max(1u, runningScans.load(std::memory_order_relaxed));
  const unsigned share = std::max(1u, ProcessorCount() / scans);
  // Ranges of a few MiB at least per thread, or starting threads costs more than it saves.
  const unsigned useful = std::max(1u, size / (2u << 20));
  return std::min(share, useful);
}

ScanOutcome ScanOnThisThread(std::span<const std::uint8_t> view, const ConstantStore& store, ScanHits& hits,
                             ScanNotices& notices, std::uint64_t hitLimit) {
  const auto size = static_cast<std::uint32_t>(view.size());
  const std::uint32_t offsets = size - 3;
  // Files of 4 to 9 bytes have no divisor and get no progress steps.
  const std::uint32_t divisor = size / 10;
  auto record = [&hits, hitLimit](std::uint32_t entry, std::uint32_t offset) {
    return hits.hitTotal() < hitLimit && hits.AddHit(entry, offset);
  };
  std::uint32_t offset = 0;
  while (offset < offsets) {
    // A step follows the offset whose count (offset + 1) is a multiple of the divisor.
    std::uint32_t end = offsets;
    bool step = false;
    if (divisor != 0) {
      const std::uint64_t nextMultiple = (std::uint64_t{offset} / divisor + 1) * divisor;
      if (nextMultiple <= offsets) end = static_cast<std::uint32_t>(nextMultiple), step = true;
    }
    if (ScanRange(view.data(), offset, end, store, record) != end) return ScanOutcome::OutOfMemory;
    offset = end;
    if (step) notices.ProgressStep();
  }
  return ScanOutcome::Complete;
}

}  // namespace

std::uint32_t ProgressStepCount(std::uint32_t size) {
  if (size < 10) return 0;
  return (size - 3) / (size / 10);
}

ScanOutcome ScanWorker(std::span<const std::uint8_t> view, const ConstantStore& store, ScanHits& hits,
                       ScanNotices& notices) {
  return ScanWorker(view, store, hits, notices, ScanOptions{});
}

ScanOutcome ScanWorker(std::span<const std::uint8_t> view, const ConstantStore& store, ScanHits& hits,
                       ScanNotices& notices, const ScanOptions& options) {
  RunningScan running;
  ScanOutcome outcome = ScanOutcome::Complete;
  if (!hits.ClearAllHits(store)) {
    outcome = ScanOutcome::OutOfMemory;
  } else if (view.size() >= 4 && view.size() <= 0xFFFFFFFFu) {
    const auto size = static_cast<std::uint32_t>(view.size());
    const std::uint64_t hitLimit =
        options.hitLimit != 0 ? std::min(options.hitLimit, ScanHits::kCapacity) : ScanHits::kCapacity;
    const unsigned threads = ThreadsFor(size, options);
    if (threads <= 1) {
      outcome = ScanOnThisThread(view, store, hits, notices, hitLimit);
    } else {
      const std::uint32_t rangeSize = options.rangeSize != 0 ? options.rangeSize : kDefaultRangeSize;
      outcome = ScanInParallel(view, store, hits, notices, threads, rangeSize, hitLimit);
    }
  }
  notices.FullPosition();
  notices.Finished();
  return outcome;
}

}  // namespace vantorel
