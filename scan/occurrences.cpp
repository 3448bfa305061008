#include "scan/occurrences.h"

#include <algorithm>

#include "scan/finding_thresholds.h"

namespace vantorel {

static_assert(finding_thresholds::kMaxGap == 64, "strideCounts_ has one counter per distance up to the gap");

OccurrenceBuilder::OccurrenceBuilder(std::vector<Value> values, std::uint16_t blockCount, HitDirection direction)
    : values_(std::move(values)),
      direction_(direction),
      valueSeenIn_(values_.size(), 0),
      blockSeenIn_(blockCount, 0),
      inOccurrence_(values_.size(), 0) {}

void OccurrenceBuilder::Add(std::uint32_t offset, std::uint32_t value) {
  if (value >= values_.size()) return;
  if (open_) {
    const std::uint32_t distance = direction_ == HitDirection::Ascending ? offset - previous_ : previous_ - offset;
    // A hit that shares bytes with the one before is no second word of a table: runs of
    // repeated or rotated bytes (bitmaps, fills) would otherwise count several values
    // in one word.
    if (distance < 4) return;
    if (distance > finding_thresholds::kMaxGap) {
      Close();
    } else {
      ++strideCounts_[distance];
    }
  }
  if (!open_) {
    open_ = true;
    ++run_;  // run numbers start at 1, so the zeroed "seen in" tables mean "never"
    start_ = offset;
    hits_ = distinct_ = strong_ = 0;
    blocks_.clear();
    runValues_.clear();
  }
  previous_ = offset;
  ++hits_;
  if (valueSeenIn_[value] != run_) {
    valueSeenIn_[value] = run_;
    runValues_.push_back(value);
    ++distinct_;
    strong_ += values_[value].weak ? 0 : 1;
    const std::uint16_t block = values_[value].block;
    if (block < blockSeenIn_.size() && blockSeenIn_[block] != run_) {
      blockSeenIn_[block] = run_;
      blocks_.push_back(block);
    }
  }
}

void OccurrenceBuilder::Close() {
  if (!open_) return;
  open_ = false;
  if (distinct_ < 2) {
    ++singleValueRuns_;
    // Most runs are a lone hit: nothing was counted.
    if (hits_ > 1) std::fill(std::begin(strideCounts_), std::end(strideCounts_), 0u);
    return;
  }
  for (const std::uint32_t v : runValues_) inOccurrence_[v] = 1;
  Occurrence occurrence;
  occurrence.first = std::min(start_, previous_);
  occurrence.last = std::max(start_, previous_);
  occurrence.hits = hits_;
  occurrence.distinct = distinct_;
  occurrence.strong = strong_;
  // Ties go to the shorter distance: a table with one entry left out still reads as its
  // own stride.
  std::uint32_t best = 0;
  for (std::uint32_t d = 1; d <= finding_thresholds::kMaxGap; ++d) {
    if (strideCounts_[d] > strideCounts_[best]) best = d;
  }
  std::fill(std::begin(strideCounts_), std::end(strideCounts_), 0u);
  occurrence.stride = best;
  occurrence.blocks = blocks_;
  std::sort(occurrence.blocks.begin(), occurrence.blocks.end());
  done_.push_back(std::move(occurrence));
}

std::vector<Occurrence> OccurrenceBuilder::Finish() {
  Close();
  std::vector<Occurrence> result = std::move(done_);
  done_.clear();
  if (direction_ == HitDirection::Descending) std::reverse(result.begin(), result.end());
  return result;
}

}  // namespace vantorel
