// Findings: for each group and byte order with hits, its occurrences with their chance,
// whether a table of it is judged present, and, for a group present only through values
// that other present groups hold, which groups those are. Built from plain inputs (a
// group's values, the hits of each in the whole file, and a stream of the group's hits),
// so it depends on no store or result layout. Pure; any thread, one caller per object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scan/byte_order.h"
#include "scan/occurrences.h"

namespace vantorel {

struct FindingValue {
  std::uint32_t value = 0;      // as defined in the group (not swapped)
  std::uint16_t block = 0;      // index into FindingInput::blocks
  std::uint32_t fileHits = 0;   // hits of this value in the file, in this byte order
};

// One group in one byte order. `values` are distinct.
struct FindingInput {
  std::uint16_t group = 0;
  ByteOrder order = ByteOrder::Little;
  std::uint32_t total = 0;  // the group's references, as its percentage counts them
  std::vector<FindingValue> values;
  std::vector<std::string> blocks;  // the group's block descriptions (code page 1251)
};

struct GroupFinding {
  FindingInput input;
  std::uint32_t found = 0;  // values with at least one hit
  std::uint64_t hits = 0;
  std::vector<Occurrence> occurrences;  // of two or more values, ascending offset
  int best = -1;             // index of the occurrence of least chance, or -1
  bool tableLikely = false;  // best's chance is below finding_thresholds::kPresentChance
  // Present groups (indexes into the findings) that hold every value found of this one,
  // when this one has no table of its own (see FindingsBuilder::Finish). A group with
  // any is not present on its own.
  std::vector<std::size_t> sharedWith;
  bool present() const { return tableLikely && sharedWith.empty(); }
  double bestChance() const { return best < 0 ? 1.0 : occurrences[static_cast<std::size_t>(best)].chance; }
};

// Feeds one group's hits in; made by FindingsBuilder::Group.
class GroupHits {
 public:
  // Value index (into FindingInput::values) at `offset`, in the direction the group was
  // opened with.
  void Add(std::uint32_t offset, std::uint32_t value) { builder_.Add(offset, value); }

 private:
  friend class FindingsBuilder;
  explicit GroupHits(OccurrenceBuilder builder) : builder_(std::move(builder)) {}
  OccurrenceBuilder builder_;
};

class FindingsBuilder {
 public:
  // `fileSize`: bytes of the scanned file.
  explicit FindingsBuilder(std::uint64_t fileSize) : offsets_(fileSize >= 4 ? fileSize - 3 : 0) {}

  // Opens a group: feed its hits to the returned object, then hand it to Close. Groups
  // may be opened one after another or all at once.
  GroupHits Open(const FindingInput& input, HitDirection direction) const;
  // Builds the group's finding from its hits: occurrences, their chance, the verdict.
  void Close(FindingInput input, GroupHits hits);

  // All findings, in the order closed, with `sharedWith` resolved over the values as
  // read (a group in big-endian and its bytes-swapped twin in little-endian hold the
  // same bytes). Groups whose best occurrence is a table are taken in order of found
  // values (most first, then little-endian first, then by order closed). A group each of whose found values some group
  // already taken holds is marked shared with those groups instead of being taken,
  // unless one of its tables stands on its own: a table is another's when a table of
  // that group overlaps it with more distinct values, or as many and no smaller share
  // of its group. Groups seen by chance are marked shared in the same way, as a hint.
  std::vector<GroupFinding> Finish();

 private:
  std::uint64_t offsets_;
  std::vector<GroupFinding> findings_;
};

// "< 1e-12" below the floor, else two significant digits ("3.1e-05", "0.42", "1").
std::string FormatChance(double chance);

}  // namespace vantorel
