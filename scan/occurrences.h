// Grouping one group's hits (in one byte order) into occurrences: runs of hits where each
// starts at most finding_thresholds::kMaxGap bytes after the one before. The builder is
// fed the hits one at a time, in ascending or in descending offset order, so that no
// copy of a scan's hits is needed; it keeps only occurrences of two or more distinct
// values (a lone value says nothing about a table) and counts the rest. Not thread-safe.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vantorel {

struct Occurrence {
  std::uint32_t first = 0;     // offset of the first hit
  std::uint32_t last = 0;      // offset of the last hit (its value ends 4 bytes later)
  std::uint32_t hits = 0;      // hits kept in it, repeats of a value included
  std::uint32_t distinct = 0;  // distinct values of the group in it
  std::uint32_t strong = 0;    // of which not weak (IsWeakValue)
  std::uint32_t stride = 0;    // the most frequent distance between consecutive hits
  std::vector<std::uint16_t> blocks;  // the group's blocks it holds values of, ascending
  // Values of its longest whole run: consecutive hits at one distance, each a value not
  // yet in the run, that together hold every value of each block they touch (a table
  // laid out whole); 0 when it has none of finding_thresholds::kMinWholeValues or more.
  std::uint32_t whole = 0;
  double chance = 1.0;         // filled by the chance model
  // Bytes from the first hit's first byte to the last hit's last byte.
  std::uint32_t span() const { return last - first + 4; }
};

enum class HitDirection { Ascending, Descending };

class OccurrenceBuilder {
 public:
  struct Value {
    std::uint16_t block = 0;  // 0 .. blockCount-1
    bool weak = false;
  };
  // `values[v]` describes the group's value v. `blockSizes[b]`, when given, is the
  // number of distinct values of block b in the whole group (fed or not), which whole
  // runs are judged by; without them no run is whole.
  OccurrenceBuilder(std::vector<Value> values, std::uint16_t blockCount, HitDirection direction,
                    std::vector<std::uint32_t> blockSizes = {});
  OccurrenceBuilder() = default;
  // Starts again for another group, as the constructor would, keeping the memory.
  void Reset(std::span<const Value> values, std::uint16_t blockCount, HitDirection direction,
             std::span<const std::uint32_t> blockSizes);

  // One hit of value v (an index into values) at `offset`. Hits must come in the
  // direction given; a hit less than 4 bytes from the previous one kept is ignored.
  void Add(std::uint32_t offset, std::uint32_t value);
  // Each hit of `keys` (the offset above 32 bits, the value below), from the last key to
  // the first: keys sorted ascending, for a builder opened descending.
  void AddFromLast(std::span<const std::uint64_t> keys);

  // Closes the last occurrence and returns every occurrence of two or more distinct
  // values in ascending offset order. The builder is empty afterwards.
  std::vector<Occurrence> Finish();

  // Occurrences of a single distinct value seen so far (not kept).
  std::uint64_t singleValueRuns() const { return singleValueRuns_; }
  // The values as given.
  const std::vector<Value>& values() const { return values_; }
  // For each value, whether it lies in an occurrence kept so far (two or more values).
  const std::vector<char>& inOccurrence() const { return inOccurrence_; }

 private:
  void Close();
  // The run of consecutive hits at one distance being followed inside the occurrence.
  struct RunCount {
    std::uint32_t values = 0;
    std::uint32_t incomplete = 0;  // blocks touched whose values are not all in the run
  };
  void CountStride(std::uint32_t distance);
  void StartValues(std::uint32_t last);
  void NoteValue(std::uint32_t value);
  void FollowPending();
  void FollowRun(std::uint32_t offset, std::uint32_t value);
  bool MayHoldWholeRun() const;
  void StartRun(std::uint32_t value);
  void AddToRun(std::uint32_t value);
  void Count(RunCount& run, std::vector<std::uint64_t>& stamp, std::vector<std::uint32_t>& count, std::uint64_t id,
             std::uint16_t block);

  std::vector<Value> values_;
  HitDirection direction_ = HitDirection::Ascending;
  // The occurrence being built: the run number each value and block was last seen in,
  // so a value counts once per occurrence at no cost per occurrence.
  std::vector<std::uint64_t> valueSeenIn_;
  std::vector<std::uint64_t> blockSeenIn_;
  // Distances 1 .. kMaxGap between consecutive hits of the occurrence being built, each
  // counter valid only where its stamp is the occurrence's run number (so that opening
  // one costs nothing), and the distance seen most so far, ties to the shorter (0, whose
  // counter stays 0, before any).
  std::uint32_t strideCounts_[65] = {};
  std::uint64_t strideSeenIn_[65] = {};
  std::uint32_t bestStride_ = 0;
  std::vector<std::uint16_t> blocks_;
  std::vector<std::uint32_t> blockDistinct_;  // distinct values of each block in blocks_
  std::vector<std::uint32_t> runValues_;  // distinct values of the occurrence being built
  std::vector<char> inOccurrence_;
  bool open_ = false;
  std::uint64_t run_ = 0;
  std::uint32_t start_ = 0, previous_ = 0;
  std::uint32_t hits_ = 0, distinct_ = 0, strong_ = 0;
  std::uint32_t firstValue_ = 0;  // the value of the occurrence's first hit
  std::uint64_t singleValueRuns_ = 0;
  std::vector<Occurrence> done_;
  // Hits of the occurrence being built that the whole-run check has yet to follow (see
  // Add), and whether it follows them as they come.
  struct PendingHit {
    std::uint32_t offset, value;
  };
  static constexpr std::size_t kPendingHits = 4096;
  std::vector<PendingHit> pending_;
  bool following_ = false;
  std::uint32_t runPrevious_ = 0;  // offset of the last hit the check followed
  // The whole-run check: the run number each value and block was last counted in and
  // the values of each block counted, for the run and for its tail since it last
  // entered another block.
  std::vector<std::uint32_t> blockSizes_;
  std::vector<std::uint64_t> valueInRun_;
  std::vector<std::uint64_t> blockInRun_, blockInTail_;
  std::vector<std::uint32_t> blockRunCount_, blockTailCount_;
  RunCount runState_, tail_;
  std::uint64_t lattice_ = 0, tailId_ = 0;
  std::uint32_t runCount_ = 0, runDistance_ = 0, lastValue_ = 0, whole_ = 0;
  std::uint16_t lastBlock_ = 0;
};

}  // namespace vantorel
