// Findings: for each group and byte order with hits, its occurrences with their chance,
// whether a table of it is judged present, and, for a group present only through values
// that other present groups hold, which groups those are. Built from plain inputs (a
// group's values, the hits of each in the whole file, and a stream of the group's hits),
// so it depends on no store or result layout. Pure; any thread, one caller per object.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "scan/byte_order.h"
#include "scan/chance_model.h"
#include "scan/occurrences.h"

namespace vantorel {

struct FindingValue {
  std::uint32_t value = 0;      // as defined in the group (not swapped)
  std::uint16_t block = 0;      // index into FindingInput::blocks
  std::uint32_t fileHits = 0;   // hits of this value in the file, in this byte order
};

// A group's block descriptions (code page 1251), read as a list. Copies share one list:
// a finding is made for each file, the descriptions once for a database.
class BlockNames {
 public:
  BlockNames() = default;
  BlockNames(std::vector<std::string> names)
      : names_(std::make_shared<const std::vector<std::string>>(std::move(names))) {}
  BlockNames(std::initializer_list<std::string> names) : BlockNames(std::vector<std::string>(names)) {}

  const std::string& operator[](std::size_t i) const { return (*names_)[i]; }
  std::size_t size() const { return names_ ? names_->size() : 0; }
  bool empty() const { return size() == 0; }
  const std::string* begin() const { return names_ ? names_->data() : nullptr; }
  const std::string* end() const { return names_ ? names_->data() + names_->size() : nullptr; }

 private:
  std::shared_ptr<const std::vector<std::string>> names_;
};

// One group in one byte order. `values` are distinct.
struct FindingInput {
  std::uint16_t group = 0;
  ByteOrder order = ByteOrder::Little;
  std::uint32_t total = 0;  // the group's references, as its percentage counts them
  std::vector<FindingValue> values;
  BlockNames blocks;  // the group's block descriptions
};

struct GroupFinding {
  FindingInput input;
  std::uint32_t found = 0;  // values with at least one hit
  std::uint64_t hits = 0;
  std::vector<Occurrence> occurrences;  // of two or more values, ascending offset
  int best = -1;             // index of the occurrence of least chance, or -1
  bool tableLikely = false;  // best's chance is below finding_thresholds::kPresentChance
  // Present groups (indexes into the findings) whose tables hold this one's, or for a
  // group seen by chance, that hold its values (see FindingsBuilder::Finish). A group
  // with any is not present on its own.
  std::vector<std::size_t> sharedWith;
  // Indexes into input.values, ascending: the values with hits.
  std::vector<std::uint32_t> foundValues;
  bool present() const { return tableLikely && sharedWith.empty(); }
  double bestChance() const { return best < 0 ? 1.0 : occurrences[static_cast<std::size_t>(best)].chance; }
};

// Feeds one group's hits in; made by FindingsBuilder::Group.
class GroupHits {
 public:
  // Value index (into FindingInput::values) at `offset`, in the direction the group was
  // opened with.
  void Add(std::uint32_t offset, std::uint32_t value) { builder_->Add(offset, value); }
  // Hits as keys, the offset above 32 bits and the value below, fed from the last.
  void AddFromLast(std::span<const std::uint64_t> keys) { builder_->AddFromLast(keys); }

 private:
  friend class FindingsBuilder;
  explicit GroupHits(std::unique_ptr<OccurrenceBuilder> builder) : builder_(std::move(builder)) {}
  std::unique_ptr<OccurrenceBuilder> builder_;
};

class FindingsBuilder {
 public:
  // `fileSize`: bytes of the scanned file.
  explicit FindingsBuilder(std::uint64_t fileSize) { Restart(fileSize); }
  // Starts again for another file, keeping the memory of the work before (the findings
  // handed out by Finish are the caller's).
  void Restart(std::uint64_t fileSize);
  // Room for this many findings, so that closing them moves none.
  void Reserve(std::size_t findings) { findings_.reserve(findings); }

  // Opens a group: feed its hits to the returned object, then hand it to Close. Groups
  // may be opened one after another or all at once.
  GroupHits Open(const FindingInput& input, HitDirection direction);
  // Builds the group's finding from its hits: occurrences, their chance, the verdict.
  void Close(FindingInput input, GroupHits hits);

  // The same for a caller that knows which values have hits and judges many files, so
  // that its work goes with the values found rather than with the group's size:
  // `found` are the indexes into input.values of the values with hits, ascending, and
  // `shape` their blocks and weakness (Shape(input) at those indexes), worked out once.
  // The hits are fed with the position in `found` as the value; `blockValues` are the
  // group's distinct values in each block. `wholeRuns` false skips looking for whole
  // runs, for a caller that knows none can be (no block has all its values found).
  GroupHits OpenFound(std::span<const OccurrenceBuilder::Value> shape, std::span<const std::uint32_t> blockValues,
                      HitDirection direction, bool wholeRuns = true);
  void CloseFound(FindingInput input, std::span<const std::uint32_t> found, std::span<const std::uint32_t> blockValues,
                  GroupHits hits);
  // Each value's block and weakness (IsWeakValue).
  static std::vector<OccurrenceBuilder::Value> Shape(const FindingInput& input);

  // All findings, in the order closed, with `sharedWith` resolved over the values as
  // read (a group in big-endian and its bytes-swapped twin in little-endian hold the
  // same bytes). Groups whose best occurrence is a table are taken in order of found
  // values (most first, then by the share of its blocks their best table holds, then
  // little-endian first, then by order closed). A group is shared with groups already
  // taken, instead of being taken, when each of its tables lies in one of theirs: a
  // table of theirs that overlaps it with as many distinct values or more, unless it
  // holds kOwnTableShare times the share of its blocks that theirs holds of their
  // blocks (SHA-256's K array is all of SHA-256's K block and two fifths of SHA-512's),
  // and those groups hold each strong value of it that lies in an occurrence: values
  // found alone do not keep a group its own (BLAKE2b's permutation bytes turn up in
  // many files), a cluster of them does (SHA-1's round constants as immediates beside
  // an initial table that is MD5's). A group seen by chance is marked shared with the
  // taken groups that hold all its values found, as a hint.
  std::vector<GroupFinding> Finish();

 private:
  // For each value as read, the groups taken that hold it: an open-addressed table of
  // values, each with a chain of its holders, so that taking a group of a thousand values
  // costs no allocation per value. Cleared in proportion to what it held.
  class Holders {
   public:
    void Clear();
    void Add(std::uint32_t value, std::size_t group);
    bool Holds(std::uint32_t value) const { return !slots_.empty() && slots_[SlotOf(value)].head != kNone; }
    // Appends the holders of `value` to `out`; false when there are none.
    bool AppendHolders(std::uint32_t value, std::vector<std::size_t>& out) const;

   private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    struct Slot {
      std::uint32_t value = 0;
      std::uint32_t head = kNone;  // last link of the value's chain, or kNone for a free slot
    };
    struct Link {
      std::size_t group;
      std::uint32_t next;
    };
    std::size_t SlotOf(std::uint32_t value) const;
    void Grow();
    std::vector<Slot> slots_;
    std::vector<Link> links_;
    std::vector<std::uint32_t> usedSlots_;
    int shift_ = 32;
  };

  // What Finish weighs the findings by, kept apart from them for the file: for finding
  // i, its blocks' distinct values and the strong values in an occurrence (indexes into
  // input.values, ascending), at [end[i], end[i + 1]) of each list.
  // Lets an occurrence take the chance of a table of another group it lies over (see
  // findings.cpp); run before the verdicts are weighed.
  void LendTableChances();
  std::span<const std::uint32_t> BlockValuesOf(std::size_t finding) const;
  std::span<const std::uint32_t> StrongInOccurrenceOf(std::size_t finding) const;

  std::uint64_t offsets_ = 0;
  std::vector<GroupFinding> findings_;
  std::vector<std::uint32_t> blockValues_, strongInOccurrence_;
  std::vector<std::size_t> blockValuesEnd_, strongInOccurrenceEnd_;
  // Kept from group to group and file to file for their memory.
  std::vector<std::unique_ptr<OccurrenceBuilder>> spareBuilders_;
  ChanceModel model_;
  std::vector<ChanceModel::Value> valueHits_;
  Holders holders_;
  std::vector<std::size_t> candidates_, taken_;
  // The tables that lend their chance (see LendTableChances), by first offset.
  struct Lender {
    std::uint32_t first, last, distinct, strong;
    double chance;
    std::size_t finding;
  };
  std::vector<Lender> lenders_;
  std::vector<double> coverage_;
};

// "< 1e-12" below the floor, else two significant digits ("3.1e-05", "0.42", "1").
std::string FormatChance(double chance);

}  // namespace vantorel
