// One range worker's hits, in the order it found them, held apart from the store until
// the scan merges them in offset order: 8 bytes a hit, in blocks released as the merge
// passes them. The hits of all the workers of one scan share one HitBudget. A
// HitRecords is filled by its worker alone and read by the merging thread after the
// worker has been joined; the budget may be drawn on from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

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
  struct Record {
    std::uint32_t entry;
    std::uint32_t offset;
  };

  explicit HitRecords(HitBudget& budget) : budget_(budget) {}
  HitRecords(const HitRecords&) = delete;
  HitRecords& operator=(const HitRecords&) = delete;

  // Appends a hit. False when the budget is spent or memory ran out (nothing added).
  bool Add(std::uint32_t entry, std::uint32_t offset) {
    if (granted_ == 0 && (granted_ = budget_.Take()) == 0) return false;
    if (fill_ == kBlockSize && !Grow()) return false;
    blocks_.back()[fill_++] = Record{entry, offset};
    --granted_;
    ++size_;
    return true;
  }
  // Number of hits added so far; positions run from 0 to size() - 1.
  std::uint64_t size() const { return size_; }
  const Record& At(std::uint64_t position) const {
    return blocks_[static_cast<std::size_t>(position >> kShift)][position & kMask];
  }
  // Frees the blocks that hold only positions below `position`; they must not be read
  // again.
  void ReleaseBefore(std::uint64_t position);

 private:
  static constexpr unsigned kShift = 16;
  static constexpr std::uint32_t kBlockSize = 1u << kShift;
  static constexpr std::uint32_t kMask = kBlockSize - 1;
  bool Grow();

  HitBudget& budget_;
  std::vector<std::unique_ptr<Record[]>> blocks_;
  std::uint32_t fill_ = kBlockSize;  // records in the last block (none yet: "full")
  std::uint32_t granted_ = 0;        // hits drawn from the budget and not yet used
  std::uint64_t size_ = 0;
  std::size_t released_ = 0;  // blocks before this one are freed
};

}  // namespace vantorel
