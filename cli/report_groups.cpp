/*
 * Does the per-database work in the constructor, so that a report only copies and patches the
 * results. Groups are sorted and ranked by name, their hitless objects are written into one
 * string, and an empty scan supplies template rows. Source group numbers index rank_ while
 * ordered-store numbers index rowOf_, and the two must not be mixed.
 */
#include "cli/report_groups.h"

#include <algorithm>
#include <numeric>

#include "cli/findings_json.h"
#include "cli/output.h"
#include "platform/text_order.h"
#include "scan/ordered_rows.h"

namespace vantorel::cli {

ReportGroups::ReportGroups(const OrderedStore& ordered) : ordered_(ordered) {
  const ConstantStore& source = ordered.source();
  byName_.resize(source.groupCount());
  std::iota(byName_.begin(), byName_.end(), std::uint16_t{0});
  // A stable sort keeps groups with equal names in database order.
  std::stable_sort(byName_.begin(), byName_.end(), [&](std::uint16_t a, std::uint16_t b) {
    return CompareTextOrder(source.groupName(a).c_str(), source.groupName(b).c_str()) < 0;
  });
  rank_.resize(byName_.size());
  // The inverse of byName_: {2, 0, 1} gives ranks {1, 2, 0}.
  for (std::size_t i = 0; i < byName_.size(); ++i) rank_[byName_[i]] = static_cast<std::uint32_t>(i);
  const ByteOrder first = ordered.reads(ByteOrder::Little) ? ByteOrder::Little : ByteOrder::Big;
  StringSink text;
  starts_.reserve(byName_.size() + 1);
  {
    JsonWriter json(text);
    json.BeginArray();
    for (const std::uint16_t g : byName_) {
      // Text still held by the writer would make the sink's length, and so the start noted next,
      // too small.
      json.Flush();
      starts_.push_back(text.text().size() + (starts_.empty() ? 0 : 1));  // past the ',' that comes first
      WriteEmptyGroupJson(ordered, g, first, json);
    }
    json.EndArray();
  }
  // "[A,B,C]": object i runs from starts_[i] to the separator before starts_[i + 1].
  empty_ = std::move(text.text());
  starts_.push_back(empty_.size());
  // The rows' order depends on their names alone, so a scan without hits gives it.
  emptyRows_ = OrderedSummaryRows(ordered, ScanHits{});
  rowOf_.assign(ordered.store().groupCount(), 0);
  for (std::size_t i = 0; i < emptyRows_.size(); ++i) rowOf_[emptyRows_[i].group] = static_cast<std::uint32_t>(i);
}

std::vector<SummaryRow> ReportGroups::SummaryRows(const ScanHits& hits) const {
  std::vector<SummaryRow> rows = emptyRows_;
  const ConstantStore& store = ordered_.store();
  for (const TouchedEntry& touched : hits.touchedEntries()) {
    // An entry shared by several groups adds to the row of each one.
    const std::vector<GroupRef>& refs = store.entry(touched.entry).refs;
    for (std::size_t i = 0; i < refs.size(); ++i) {
      if (refs[i].group >= rowOf_.size()) continue;
      // A value listed twice in a group counts once.
      bool seen = false;
      for (std::size_t j = 0; j < i && !seen; ++j) seen = refs[j].group == refs[i].group;
      if (!seen) ++rows[rowOf_[refs[i].group]].found;
    }
  }
  for (SummaryRow& row : rows) {
    if (row.found != 0) row.percent = FormatPercent(row.found, row.total);
  }
  return rows;
}

std::string_view ReportGroups::EmptyObjects(std::size_t first, std::size_t last) const {
  if (first >= last) return {};
  // With one-byte objects "[A,B,C]" has starts 1, 3, 5, 7, so (0, 2) takes 3 bytes from 1: "A,B".
  return std::string_view(empty_).substr(starts_[first], starts_[last] - 1 - starts_[first]);
}

}  // namespace vantorel::cli
