#include "scan/occurrences.h"

#include <algorithm>

#include "scan/finding_thresholds.h"

namespace vantorel {

static_assert(finding_thresholds::kMaxGap == 64, "strideCounts_ has one counter per distance up to the gap");

OccurrenceBuilder::OccurrenceBuilder(std::vector<Value> values, std::uint16_t blockCount, HitDirection direction,
                                     std::vector<std::uint32_t> blockSizes)
    : values_(std::move(values)),
      direction_(direction),
      valueSeenIn_(values_.size(), 0),
      blockSeenIn_(blockCount, 0),
      inOccurrence_(values_.size(), 0),
      blockSizes_(std::move(blockSizes)) {
  if (!blockSizes_.empty()) {
    blockSizes_.resize(blockCount, 0);
    valueInRun_.assign(values_.size(), 0);
    blockInRun_.assign(blockCount, 0);
    blockRunCount_.assign(blockCount, 0);
    blockInTail_.assign(blockCount, 0);
    blockTailCount_.assign(blockCount, 0);
  }
}

void OccurrenceBuilder::StartRun(std::uint32_t value) {
  ++lattice_;  // from 1, as run_
  runCount_ = 0;
  runDistance_ = 0;
  runState_ = {};
  tail_ = {};
  AddToRun(value);
}

// Counts the value in one of the two runs followed (the run from its start, and its part
// from where it last entered another block, so that a whole block after part of another
// is seen too); the occurrence keeps the longest that is whole.
void OccurrenceBuilder::Count(RunCount& run, std::vector<std::uint64_t>& stamp, std::vector<std::uint32_t>& count,
                              std::uint64_t id, std::uint16_t block) {
  ++run.values;
  if (stamp[block] != id) {
    stamp[block] = id;
    count[block] = 0;
    if (blockSizes_[block] > 1) ++run.incomplete;
  } else if (count[block] + 1 == blockSizes_[block]) {
    --run.incomplete;
  }
  ++count[block];
  if (run.incomplete == 0 && run.values >= finding_thresholds::kMinWholeValues) whole_ = std::max(whole_, run.values);
}

void OccurrenceBuilder::AddToRun(std::uint32_t value) {
  valueInRun_[value] = lattice_;
  ++runCount_;
  const std::uint16_t block = values_[value].block;
  if (block >= blockInRun_.size()) {
    // A value of no block the sizes cover: the runs through it are not whole.
    runState_.incomplete = tail_.incomplete = 1u << 30;
    return;
  }
  Count(runState_, blockInRun_, blockRunCount_, lattice_, block);
  if (blockSizes_.size() < 2) return;  // one block: the tail is the run
  if (tail_.values == 0 || block != lastBlock_) {
    tail_ = {};
    ++tailId_;
  }
  Count(tail_, blockInTail_, blockTailCount_, tailId_, block);
  lastBlock_ = block;
}

// Counts a distance between consecutive hits and keeps the one seen most. Ties go to the
// shorter distance: a table with one entry left out still reads as its own stride. Only
// the distance counted can overtake the one kept, so comparing the two is enough.
void OccurrenceBuilder::CountStride(std::uint32_t distance) {
  if (strideSeenIn_[distance] != run_) {
    strideSeenIn_[distance] = run_;
    strideCounts_[distance] = 0;
  }
  const std::uint32_t count = ++strideCounts_[distance];
  const std::uint32_t best = bestStride_ == 0 ? 0 : strideCounts_[bestStride_];
  if (count > best || (count == best && distance < bestStride_)) bestStride_ = distance;
}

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
      CountStride(distance);
    }
  }
  if (!open_) {
    open_ = true;
    ++run_;  // run numbers start at 1, so the zeroed "seen in" tables mean "never"
    start_ = offset;
    hits_ = distinct_ = strong_ = whole_ = 0;
    bestStride_ = 0;
    blocks_.clear();
    runValues_.clear();
    if (!blockSizes_.empty()) StartRun(value);
  } else if (!blockSizes_.empty()) {
    // A whole run goes on while the distance stays and each value is new to it; else a
    // run starts again from the hit before.
    const std::uint32_t distance = direction_ == HitDirection::Ascending ? offset - previous_ : previous_ - offset;
    if ((runCount_ == 1 || distance == runDistance_) && valueInRun_[value] != lattice_) {
      runDistance_ = distance;
      AddToRun(value);
    } else {
      StartRun(lastValue_);
      if (value != lastValue_) {
        runDistance_ = distance;
        AddToRun(value);
      }
    }
  }
  lastValue_ = value;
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
    return;
  }
  for (const std::uint32_t v : runValues_) inOccurrence_[v] = 1;
  Occurrence occurrence;
  occurrence.first = std::min(start_, previous_);
  occurrence.last = std::max(start_, previous_);
  occurrence.hits = hits_;
  occurrence.distinct = distinct_;
  occurrence.strong = strong_;
  occurrence.whole = whole_;
  occurrence.stride = bestStride_;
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
