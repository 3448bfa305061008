// The summary rows of a scan through an OrderedStore, in the order every report lists
// them: a group read big-endian is named "NAME (big-endian)" and sorts under that name,
// the rows as the list view's sort leaves them. Pure function; call it while no scan
// runs on `hits`.
#pragma once

#include <vector>

#include "scan/findings_orders.h"
#include "scan/result_views.h"
#include "scan/scan_hits.h"

namespace vantorel {

// One row per group of ordered.store(), including those without hits. Throws
// std::bad_alloc when memory runs out.
std::vector<SummaryRow> OrderedSummaryRows(const OrderedStore& ordered, const ScanHits& hits);

}  // namespace vantorel
