// The hits of one group in the order the list shows them (ascending offset), made into
// rows one at a time, so that a report of millions of hits needs 8 bytes a hit beside
// the scan's own rather than a whole row each.
#pragma once

#include <cstdint>
#include <functional>

#include "scan/result_views.h"
#include "scan/section_map.h"
#include "scan/scan_hits.h"
#include "store/constant_store.h"

namespace vantorel::cli {

// Calls `each` with every hit of `group` in `hits` (a scan against `store`) as a DetailRow, lowest offset first. Returns
// the number of hits.
std::uint64_t ForEachHitRow(const ConstantStore& store, const ScanHits& hits, std::uint16_t group, const SectionMap& map,
                            const std::function<void(const DetailRow&)>& each);

}  // namespace vantorel::cli
