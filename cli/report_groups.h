// What every report against one database needs about its groups, prepared once and
// then only read, so any number of workers may share it: the groups in the list's order
// (by name, as the dialog sorts them), each group's place in that order, and each
// group's JSON object for a file without hits of it (docs/json.md), already written,
// and the percentage table of a file without hits. Most groups have no hits in most
// files, so a report copies these instead of converting, escaping, formatting and
// sorting the same text for every file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scan/findings_orders.h"
#include "scan/result_views.h"
#include "scan/scan_hits.h"

namespace vantorel::cli {

class ReportGroups {
 public:
  // `ordered` must outlive this and not change.
  explicit ReportGroups(const OrderedStore& ordered);

  const OrderedStore& ordered() const { return ordered_; }
  // The source database's groups in the list's order.
  const std::vector<std::uint16_t>& byName() const { return byName_; }
  // The place of source group `group` in byName().
  std::uint32_t Rank(std::uint16_t group) const { return rank_[group]; }
  // The objects of byName()[first .. last) without hits, each in the first byte order
  // read, comma-separated: one JSON text to copy as it is.
  std::string_view EmptyObjects(std::size_t first, std::size_t last) const;
  // The summary rows of `hits`, a scan of ordered().store(), as OrderedSummaryRows
  // gives them: one per group of the ordered store, in the list's order. Reads only the
  // entries with hits. Throws std::bad_alloc when memory runs out.
  std::vector<SummaryRow> SummaryRows(const ScanHits& hits) const;

 private:
  const OrderedStore& ordered_;
  std::vector<std::uint16_t> byName_;
  std::vector<std::uint32_t> rank_;
  std::string empty_;                  // the objects in byName() order, comma-separated
  std::vector<std::size_t> starts_;    // object i is empty_[starts_[i] .. starts_[i + 1] - 1)
  std::vector<SummaryRow> emptyRows_;  // the summary rows of a scan without hits
  std::vector<std::uint32_t> rowOf_;   // the row of each group of the ordered store
};

}  // namespace vantorel::cli
