// The hits of one group in the order the list shows them (ascending offset), made into
// rows one at a time, so that a report of millions of hits needs 8 bytes a hit beside
// the scan's own rather than a whole row each.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "scan/result_views.h"
#include "scan/section_map.h"
#include "scan/scan_hits.h"
#include "store/constant_store.h"

namespace vantorel::cli {

// The entries with hits of each group of a scan, gathered in one pass over the entries
// that gained hits, so that listing many groups' hits never looks through every entry
// for each of them. Throws std::bad_alloc when memory runs out.
class GroupHitEntries {
 public:
  GroupHitEntries(const ConstantStore& store, const ScanHits& hits);
  // The entries of `group` (any order) that have hits.
  std::span<const std::uint32_t> Of(std::uint16_t group) const;

 private:
  std::vector<std::uint32_t> start_;  // group g's entries are entries_[start_[g] .. start_[g + 1])
  std::vector<std::uint32_t> entries_;
};

// Calls `each` with every hit of `group` in `hits` (a scan against `store`, its entries
// gathered in `entries`) as a DetailRow, lowest offset first. Returns the number of hits.
std::uint64_t ForEachHitRow(const ConstantStore& store, const ScanHits& hits, const GroupHitEntries& entries,
                            std::uint16_t group, const SectionMap& map, const std::function<void(const DetailRow&)>& each);

}  // namespace vantorel::cli
