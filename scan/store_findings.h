// The findings of one scan: the adapter between the scan's hits, the store it read and
// the findings model. A FindingsPlan holds what every scan of one ordered store needs
// (each group's values, blocks and total), built once and then only read, so any
// number of threads may build findings from it at once. Build while no scan writes
// the hits it is given.
#pragma once

#include <cstdint>
#include <vector>

#include "scan/findings.h"
#include "scan/findings_orders.h"
#include "scan/scan_hits.h"

namespace vantorel {

class FindingsPlan {
 public:
  // `ordered` must outlive the plan and not change.
  explicit FindingsPlan(const OrderedStore& ordered);

  // One finding per group and byte order with at least one hit, in the ordered store's
  // group order, from `hits`, a scan of the ordered store over a file of `fileSize`
  // bytes. Groups and values are named as the source database defines them. The memory
  // it takes beyond the findings goes with the hits up to kInOrderLimit of them, and
  // past that with the hits of one group at a time, or none for a group of over 4,096
  // hits (whose lists are merged where they lie): a file of zeros with a hit at every
  // offset costs no copy of its hits.
  std::vector<GroupFinding> Build(const ScanHits& hits, std::uint64_t fileSize) const;

  // A file with at most this many hits of groups (a hit counted once for each group that
  // holds its value) has all its hits put in offset order at once and dealt to their
  // groups; a busier one has each group's put in order on its own, which holds no copy
  // of all its hits.
  static constexpr std::uint64_t kInOrderLimit = std::uint64_t{1} << 18;

  struct Member {
    std::uint32_t entry;  // in the ordered store
  };

 private:
  struct Group {
    FindingInput input;           // without hit counts
    std::vector<Member> members;  // input.values[i] is entry members[i]
    std::vector<OccurrenceBuilder::Value> shape;  // each value's block and weakness
    std::vector<std::uint32_t> blockValues;       // distinct values in each block
  };
  // A reference of an entry: the group, and the value's index in it.
  struct Reference {
    std::uint32_t group;
    std::uint32_t value;
  };
  std::vector<Group> groups_;
  // The references of entry e are references_[referenceStart_[e] .. referenceStart_[e + 1]).
  std::vector<std::uint32_t> referenceStart_;
  std::vector<Reference> references_;
};

// A plan made and used once.
std::vector<GroupFinding> FindingsFromScan(const OrderedStore& ordered, const ScanHits& hits, std::uint64_t fileSize);

// A group of a report in one byte order; `finding` is null for a group without hits.
struct ReportedGroup {
  std::uint16_t group = 0;  // the source database's group
  ByteOrder order = ByteOrder::Little;
  const GroupFinding* finding = nullptr;  // into the findings given
};

// The groups a report lists: by name as the list sorts them; for each group its finding
// in every order read, little-endian first, and a group without hits once, in the first
// order read.
std::vector<ReportedGroup> GroupsInReportOrder(const OrderedStore& ordered, const std::vector<GroupFinding>& findings);

}  // namespace vantorel
