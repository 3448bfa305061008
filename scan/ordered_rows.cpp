#include "scan/ordered_rows.h"

namespace vantorel {

std::vector<SummaryRow> OrderedSummaryRows(const OrderedStore& ordered, const ScanHits& hits) {
  std::vector<SummaryRow> rows = SummaryRows(ordered.store(), hits);
  const std::vector<std::uint16_t>& totals = ordered.source().perGroupTotals();
  for (SummaryRow& row : rows) {
    const OrderedGroup origin = ordered.Origin(row.group);
    if (origin.order != ByteOrder::Big) continue;
    row.name += " (big-endian)";
    // Against the group as defined, as the findings count it: read in both orders, a
    // value equal to its swapped form is looked for as little-endian only, yet it is
    // still one of the group's values (a group of only such values would read 0 of 0).
    if (origin.source < totals.size() && row.total != totals[origin.source]) {
      row.total = totals[origin.source];
      row.percent = FormatPercent(row.found, row.total);
    }
  }
  SortRowsLikeList(rows);
  return rows;
}

}  // namespace vantorel
