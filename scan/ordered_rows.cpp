#include "scan/ordered_rows.h"

namespace vantorel {

std::vector<SummaryRow> OrderedSummaryRows(const OrderedStore& ordered, const ScanHits& hits) {
  std::vector<SummaryRow> rows = SummaryRows(ordered.store(), hits);
  for (SummaryRow& row : rows) {
    if (ordered.Origin(row.group).order == ByteOrder::Big) row.name += " (big-endian)";
  }
  SortRowsLikeList(rows);
  return rows;
}

}  // namespace vantorel
