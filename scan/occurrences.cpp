#include "scan/occurrences.h"

#include <algorithm>
#include <iterator>

#include "scan/finding_thresholds.h"

namespace vantorel {

static_assert(finding_thresholds::kMaxGap == 64, "strideCounts_ has one counter per distance up to the gap");

OccurrenceBuilder::OccurrenceBuilder(std::vector<Value> values, std::uint16_t blockCount, HitDirection direction,
                                     std::vector<std::uint32_t> blockSizes) {
  Reset(values, blockCount, direction, blockSizes);
}

void OccurrenceBuilder::Reset(std::span<const Value> values, std::uint16_t blockCount, HitDirection direction,
                              std::span<const std::uint32_t> blockSizes) {
  values_.assign(values.begin(), values.end());
  direction_ = direction;
  // The run numbers go on rising from group to group, so whatever an earlier group left
  // in the "seen in" tables reads as "never": they need only be as long as this group's.
  valueSeenIn_.resize(values_.size());
  blockSeenIn_.resize(blockCount);
  blockDistinct_.resize(blockCount);
  inOccurrence_.assign(values_.size(), 0);
  blockSizes_.assign(blockSizes.begin(), blockSizes.end());
  if (!blockSizes_.empty()) {
    blockSizes_.resize(blockCount, 0);
    valueInRun_.resize(values_.size());
    blockInRun_.resize(blockCount);
    blockRunCount_.resize(blockCount);
    blockInTail_.resize(blockCount);
    blockTailCount_.resize(blockCount);
  }
  open_ = following_ = false;
  singleValueRuns_ = 0;
  done_.clear();
  pending_.clear();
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
    if (distance <= finding_thresholds::kMaxGap) {
      CountStride(distance);
      const std::uint32_t before = previous_;
      previous_ = offset;
      ++hits_;
      // Most runs hold one value, repeated or not, and are dropped: what an occurrence
      // keeps of its values is counted from its second.
      if (distinct_ == 1) {
        if (value == firstValue_) return;
        StartValues(before);
      }
      if (valueSeenIn_[value] != run_) NoteValue(value);
      if (blockSizes_.empty()) return;
      // The hits a whole run may be looked for in, kept until the occurrence closes and
      // shows whether one can be there (the hits of a single value before the first
      // other tell a run nothing but where the last is: each repeat starts it again);
      // past kPendingHits they are followed as they come.
      if (following_) {
        FollowRun(offset, value);
      } else if (pending_.size() < kPendingHits) {
        pending_.push_back({offset, value});
      } else {
        FollowPending();
        FollowRun(offset, value);
      }
      return;
    }
    Close();
  }
  open_ = true;
  ++run_;  // run numbers start at 1, so the zeroed "seen in" tables mean "never"
  start_ = previous_ = offset;
  firstValue_ = value;
  hits_ = distinct_ = 1;
  bestStride_ = 0;
}

// The occurrence being built gains its second value: its lists start with the first, and
// the whole-run check with the last hit of it (`last`).
void OccurrenceBuilder::StartValues(std::uint32_t last) {
  distinct_ = strong_ = whole_ = 0;
  blocks_.clear();
  runValues_.clear();
  following_ = false;
  NoteValue(firstValue_);
  if (!blockSizes_.empty()) pending_.assign(1, {last, firstValue_});
}

void OccurrenceBuilder::AddFromLast(std::span<const std::uint64_t> keys) {
  for (std::size_t i = keys.size(); i-- > 0;) {
    Add(static_cast<std::uint32_t>(keys[i] >> 32), static_cast<std::uint32_t>(keys[i]));
  }
}

// A value new to the occurrence being built.
void OccurrenceBuilder::NoteValue(std::uint32_t value) {
  valueSeenIn_[value] = run_;
  runValues_.push_back(value);
  ++distinct_;
  strong_ += values_[value].weak ? 0 : 1;
  const std::uint16_t block = values_[value].block;
  if (block < blockSeenIn_.size()) {
    if (blockSeenIn_[block] != run_) {
      blockSeenIn_[block] = run_;
      blockDistinct_[block] = 0;
      blocks_.push_back(block);
    }
    ++blockDistinct_[block];
  }
}

// The whole-run check over the hits kept, from the occurrence's first; afterwards each hit
// is followed as it comes.
void OccurrenceBuilder::FollowPending() {
  following_ = true;
  StartRun(pending_[0].value);
  lastValue_ = pending_[0].value;
  runPrevious_ = pending_[0].offset;
  for (std::size_t i = 1; i < pending_.size(); ++i) FollowRun(pending_[i].offset, pending_[i].value);
  pending_.clear();
}

// One hit of the whole-run check: a run goes on while the distance stays and each value
// is new to it; else a run starts again from the hit before.
void OccurrenceBuilder::FollowRun(std::uint32_t offset, std::uint32_t value) {
  const std::uint32_t distance = direction_ == HitDirection::Ascending ? offset - runPrevious_ : runPrevious_ - offset;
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
  lastValue_ = value;
  runPrevious_ = offset;
}

// Whether a whole run can lie in the occurrence: each block it touches must have all its
// values in the run (or hold one value only), so there must be kMinWholeValues values of
// the occurrence in blocks it holds whole.
bool OccurrenceBuilder::MayHoldWholeRun() const {
  std::uint32_t values = 0;
  for (const std::uint16_t b : blocks_) {
    if (blockSizes_[b] <= 1 || blockDistinct_[b] >= blockSizes_[b]) values += blockDistinct_[b];
  }
  return values >= finding_thresholds::kMinWholeValues;
}

void OccurrenceBuilder::Close() {
  if (!open_) return;
  open_ = false;
  if (distinct_ < 2) {
    ++singleValueRuns_;
    return;
  }
  if (!following_ && !blockSizes_.empty() && MayHoldWholeRun()) FollowPending();
  following_ = false;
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
  // Handed out in a list of their own, so that this one keeps its room for the next group.
  std::vector<Occurrence> result;
  result.reserve(done_.size());
  if (direction_ == HitDirection::Descending) {
    std::move(done_.rbegin(), done_.rend(), std::back_inserter(result));
  } else {
    std::move(done_.begin(), done_.end(), std::back_inserter(result));
  }
  done_.clear();
  return result;
}

}  // namespace vantorel
