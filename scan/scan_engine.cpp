// The scan loop. The offsets are walked window by window (one window when the whole
// file is in view). On one thread a window's offsets are walked in runs that end at each
// progress point, so the scan itself has no progress test; each run goes through the
// filter's wide kernel, and only the rare offset that passes is looked up and recorded.
// A large window is handed to the range split instead (parallel_scan.cpp).
#include "scan/scan_engine.h"

#include <algorithm>
#include <atomic>

#include "platform/thread.h"
#include "scan/parallel_scan.h"
#include "scan/progress_steps.h"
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

// Scans offsets [begin, end) of the file whose bytes from `begin` are `window`, in runs
// that end at each progress point, so the scan itself has no progress test.
bool ScanOnThisThread(std::span<const std::uint8_t> window, std::uint32_t begin, std::uint32_t end,
                      const ConstantStore& store, ScanHits& hits, ProgressSteps& steps, std::uint64_t hitLimit) {
  auto record = [&hits, hitLimit, begin](std::uint32_t entry, std::uint32_t offset) {
    return hits.hitTotal() < hitLimit && hits.AddHit(entry, begin + offset);
  };
  std::uint32_t offset = begin;
  while (offset < end) {
    const auto runEnd = static_cast<std::uint32_t>(std::min<std::uint64_t>(end, steps.NextPoint(offset)));
    if (ScanRange(window.data(), offset - begin, runEnd - begin, store, record) != runEnd - begin) return false;
    offset = runEnd;
    steps.CatchUp(offset);
  }
  return true;
}

// Every offset of a file of `size` bytes, window by window: window(start) gives the
// bytes from `start` on, at least those of the offsets up to start + windowSize and the
// 3 after the last.
template <typename WindowAt>
ScanOutcome ScanWindows(std::uint32_t size, std::uint32_t windowSize, WindowAt&& windowAt, const ConstantStore& store,
                        ScanHits& hits, ScanNotices& notices, const ScanOptions& options) {
  const std::uint64_t hitLimit =
      options.hitLimit != 0 ? std::min(options.hitLimit, ScanHits::kCapacity) : ScanHits::kCapacity;
  const std::uint32_t offsets = size - 3;
  ProgressSteps steps(size, notices);
  for (std::uint64_t start = 0; start < offsets; start += windowSize) {
    const auto begin = static_cast<std::uint32_t>(start);
    const auto end = static_cast<std::uint32_t>(std::min<std::uint64_t>(offsets, start + windowSize));
    const std::span<const std::uint8_t> window = windowAt(begin);
    // A window that cannot be mapped is address space run out.
    if (window.size() < std::uint64_t{end - begin} + 3) return ScanOutcome::OutOfMemory;
    const unsigned threads = ThreadsFor(end - begin + 3, options);
    bool complete;
    if (threads <= 1) {
      complete = ScanOnThisThread(window, begin, end, store, hits, steps, hitLimit);
    } else {
      const std::uint32_t rangeSize = options.rangeSize != 0 ? options.rangeSize : kDefaultRangeSize;
      const std::uint64_t left = hitLimit - std::min(hitLimit, hits.hitTotal());
      complete = ScanInParallel(window, begin, end - begin, store, hits, steps, threads, rangeSize, left) ==
                 ScanOutcome::Complete;
    }
    if (!complete) return ScanOutcome::OutOfMemory;
  }
  return ScanOutcome::Complete;
}

template <typename Scan>
ScanOutcome Around(const ConstantStore& store, ScanHits& hits, ScanNotices& notices, Scan&& scan) {
  RunningScan running;
  ScanOutcome outcome = ScanOutcome::Complete;
  if (!hits.ClearAllHits(store)) {
    outcome = ScanOutcome::OutOfMemory;
  } else {
    outcome = scan();
  }
  notices.FullPosition();
  notices.Finished();
  return outcome;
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
  return Around(store, hits, notices, [&] {
    if (view.size() < 4 || view.size() > 0xFFFFFFFFu) return ScanOutcome::Complete;
    const auto size = static_cast<std::uint32_t>(view.size());
    return ScanWindows(size, size, [view](std::uint32_t) { return view; }, store, hits, notices, options);
  });
}

ScanOutcome ScanWorker(MappedFile& file, const ConstantStore& store, ScanHits& hits, ScanNotices& notices) {
  return ScanWorker(file, store, hits, notices, ScanOptions{});
}

ScanOutcome ScanWorker(MappedFile& file, const ConstantStore& store, ScanHits& hits, ScanNotices& notices,
                       const ScanOptions& options) {
  return Around(store, hits, notices, [&] {
    if (!file.IsOpen() || file.size() < 4) return ScanOutcome::Complete;
    return ScanWindows(
        file.size(), file.windowSize(), [&file](std::uint32_t start) { return file.Window(start); }, store, hits,
        notices, options);
  });
}

}  // namespace vantorel
