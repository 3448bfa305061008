// How the split works. The offsets are cut into ranges of equal size; every thread
// (the caller as well) takes the next unscanned range from a shared counter and scans
// it with its own HitRecords, noting where in those records the range's hits begin and
// how many there are. A thread that cannot record a hit (the scan's hit budget is
// spent, or memory ran out) marks its range stopped and makes the others stop taking
// ranges. The caller emits a progress step each time the offsets done pass another
// multiple of the divisor, as one thread would have over the same offsets. Once every
// helper has been joined, the results take over the workers' blocks of recorded hits
// as they are, and the caller walks the ranges in offset order linking each hit into
// its entry's list, so the lists are exactly those of a scan by one thread and no hit
// is ever held twice.
#include "scan/parallel_scan.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "platform/thread.h"
#include "scan/hit_records.h"
#include "scan/range_scan.h"

namespace vantorel {
namespace {

enum class RangeState : std::uint8_t { NotScanned, Complete, Stopped };

// Written by the thread that scanned the range; read by the caller after the joins.
struct RangeResult {
  RangeState state = RangeState::NotScanned;
  std::uint32_t worker = 0;
  std::uint64_t first = 0;  // position of the range's first hit in its worker's records
  std::uint64_t count = 0;
};

struct SplitScan {
  const std::uint8_t* data;
  std::uint32_t base;  // file offset of data[0]
  const ConstantStore* store;
  std::uint32_t offsets;
  std::uint32_t rangeSize;
  std::vector<RangeResult> ranges;
  std::atomic<std::uint32_t> nextRange{0};
  std::atomic<std::uint64_t> offsetsDone{0};
  std::atomic<bool> stop{false};
};

struct RangeWorker {
  RangeWorker(SplitScan& scan, HitBudget& budget, std::uint32_t workerId)
      : split(scan), records(budget), id(workerId) {}
  SplitScan& split;
  HitRecords records;
  std::uint32_t id;
  Thread thread;
};

// Scans one range; false when the scan has to stop.
bool ScanNextRange(RangeWorker& worker) {
  SplitScan& split = worker.split;
  if (split.stop.load(std::memory_order_relaxed)) return false;
  const std::uint32_t r = split.nextRange.fetch_add(1, std::memory_order_relaxed);
  if (r >= split.ranges.size()) return false;
  const std::uint32_t begin = r * split.rangeSize;
  const std::uint32_t end = split.offsets - begin > split.rangeSize ? begin + split.rangeSize : split.offsets;
  RangeResult& result = split.ranges[r];
  result.worker = worker.id;
  result.first = worker.records.size();
  HitRecords& records = worker.records;
  const std::uint32_t base = split.base;
  const std::uint32_t stoppedAt = ScanRange(
      split.data, begin, end, *split.store,
      [&records, base](std::uint32_t entry, std::uint32_t offset) { return records.Add(entry, base + offset); });
  result.count = records.size() - result.first;
  if (stoppedAt != end) {
    result.state = RangeState::Stopped;
    split.stop.store(true, std::memory_order_relaxed);
    return false;
  }
  result.state = RangeState::Complete;
  split.offsetsDone.fetch_add(end - begin, std::memory_order_relaxed);
  return true;
}

void HelperMain(void* raw) {
  RangeWorker& worker = *static_cast<RangeWorker*>(raw);
  while (ScanNextRange(worker)) {
  }
}

// Hands every worker's blocks to the results, then links the ranges' hits into their
// lists in offset order; false when they could not all go in (a range not scanned or
// stopped, or a block the results could not take).
bool MergeRanges(SplitScan& split, std::vector<std::unique_ptr<RangeWorker>>& workers, ScanHits& hits) {
  // First slot index of each worker's blocks in the results, kNoNode where refused.
  std::vector<std::vector<std::uint32_t>> firstNode(workers.size());
  for (std::size_t w = 0; w < workers.size(); ++w) {
    HitRecords& records = workers[w]->records;
    firstNode[w].resize(records.blockCount());
    for (std::size_t b = 0; b < records.blockCount(); ++b) {
      const std::uint32_t filled = records.FilledIn(b);
      firstNode[w][b] = hits.AdoptBlock(records.TakeBlock(b), filled);
    }
  }
  for (const RangeResult& range : split.ranges) {
    if (range.state == RangeState::NotScanned) return false;
    const std::vector<std::uint32_t>& first = firstNode[range.worker];
    const std::uint64_t end = range.first + range.count;
    for (std::uint64_t p = range.first; p < end; ++p) {
      const std::uint32_t block = first[static_cast<std::size_t>(p >> HitRecords::kShift)];
      if (block == kNoNode) return false;
      hits.LinkAdopted(block + static_cast<std::uint32_t>(p & (HitRecords::kBlockSize - 1)));
    }
    if (range.state == RangeState::Stopped) return false;
  }
  return true;
}

}  // namespace

ScanOutcome ScanInParallel(std::span<const std::uint8_t> window, std::uint32_t base, std::uint32_t offsets,
                           const ConstantStore& store, ScanHits& hits, ProgressSteps& steps, unsigned threads,
                           std::uint32_t rangeSize, std::uint64_t hitLimit) {
  SplitScan split;
  split.data = window.data();
  split.base = base;
  split.store = &store;
  split.offsets = offsets;
  split.rangeSize = std::max<std::uint32_t>(rangeSize, 1);
  HitBudget budget(hitLimit);
  std::vector<std::unique_ptr<RangeWorker>> workers;
  try {
    split.ranges.resize((split.offsets - 1) / split.rangeSize + 1);
    const std::uint32_t wanted = std::min<std::uint32_t>(std::max(threads, 1u), split.ranges.size());
    for (std::uint32_t id = 0; id < wanted; ++id) {
      workers.push_back(std::make_unique<RangeWorker>(split, budget, id));
    }
  } catch (const std::bad_alloc&) {
    if (split.ranges.empty() || workers.empty()) return ScanOutcome::OutOfMemory;
  }
  // Worker 0 is this thread. A helper that cannot start leaves its share to the rest.
  for (std::size_t h = 1; h < workers.size(); ++h) workers[h]->thread.Start(HelperMain, workers[h].get());

  const std::uint64_t done = base;
  while (ScanNextRange(*workers[0])) steps.CatchUp(done + split.offsetsDone.load(std::memory_order_relaxed));
  for (std::size_t h = 1; h < workers.size(); ++h) {
    workers[h]->thread.Join();
    if (!split.stop.load(std::memory_order_relaxed))
      steps.CatchUp(done + split.offsetsDone.load(std::memory_order_relaxed));
  }
  const bool complete = MergeRanges(split, workers, hits);
  if (complete) steps.CatchUp(done + split.offsets);
  return complete ? ScanOutcome::Complete : ScanOutcome::OutOfMemory;
}

}  // namespace vantorel
