// One range worker's hits in the order found, 8 bytes each, written as RecordedHits
// into blocks that the scan's results later take over without a copy. Filled
// by its worker alone, handed over by the merging thread after the join; the HitBudget
// that all workers of one scan share may be drawn on from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "scan/scan_hits.h"

namespace vantorel {

// How many hits one scan may still hold. Workers draw grants from it, each a small
// share of what is left (one hit at a time at the very end), so that the grants held
// unused by other workers when one finds the budget spent are few.
class HitBudget {
 public:
  explicit HitBudget(std::uint64_t hits) : left_(hits) {}
  // Grants some hits: 0 once the budget is spent.
  std::uint32_t Take();

 private:
  std::atomic<std::uint64_t> left_;
};

class HitRecords {
 public:
  static constexpr unsigned kShift = ScanHits::kBlockShift;
  static constexpr std::uint32_t kBlockSize = ScanHits::kBlockSize;

  explicit HitRecords(HitBudget& budget) : budget_(budget) {}
  HitRecords(const HitRecords&) = delete;
  HitRecords& operator=(const HitRecords&) = delete;

  // Appends a hit. False when the budget is spent or memory ran out (nothing added).
  bool Add(std::uint32_t entry, std::uint32_t offset) {
    if (granted_ == 0 && (granted_ = budget_.Take()) == 0) return false;
    if (fill_ == kBlockSize && !Grow()) return false;
    blocks_.back()[fill_++].recorded = RecordedHit{entry, offset};
    --granted_;
    ++size_;
    return true;
  }
  // Number of hits added so far; the hit at position p is slot p % kBlockSize of
  // block p / kBlockSize.
  std::uint64_t size() const { return size_; }
  std::size_t blockCount() const { return blocks_.size(); }
  // Hits written in block b: kBlockSize in all but the last.
  std::uint32_t FilledIn(std::size_t b) const { return b + 1 == blocks_.size() ? fill_ : kBlockSize; }
  // Hands block b over (to the scan's results); it is empty here afterwards.
  std::unique_ptr<HitSlot[]> TakeBlock(std::size_t b) { return std::move(blocks_[b]); }

 private:
  bool Grow();

  HitBudget& budget_;
  HitBlocks blocks_;
  std::uint32_t fill_ = kBlockSize;  // hits in the last block (none yet: "full")
  std::uint32_t granted_ = 0;        // hits drawn from the budget and not yet used
  std::uint64_t size_ = 0;
};

}  // namespace vantorel
