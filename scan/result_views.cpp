#include "scan/result_views.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "platform/hex_text.h"
#include "platform/text_order.h"

namespace vantorel {
namespace {

template <typename Row, typename Key>
void SortByFirstColumn(std::vector<Row>& rows, Key key) {
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    return CompareTextOrder(key(a).c_str(), key(b).c_str()) < 0;
  });
}

}  // namespace

// The digits are defined by double arithmetic, each step rounded to double: the x87's
// wider registers would round 3 of 125 up to 2.40%, so x86 builds use SSE2.
static_assert(FLT_EVAL_METHOD == 0, "percentages need plain double arithmetic (-mfpmath=sse on x86)");

std::string FormatPercentNumber(std::uint32_t found, std::uint32_t total) {
  if (total == 0) return "0.00";
  const double x = static_cast<double>(std::uint64_t{found} * 100) / static_cast<double>(total);
  const double whole = std::trunc(x);
  const auto hundredths = static_cast<unsigned>(std::trunc((x - whole) * 100.0));
  std::string text = std::to_string(static_cast<unsigned long long>(whole)) + ".";
  text.push_back(static_cast<char>('0' + hundredths / 10));
  text.push_back(static_cast<char>('0' + hundredths % 10));
  return text;
}

std::string FormatPercent(std::uint32_t found, std::uint32_t total) {
  return FormatPercentNumber(found, total) + "%";
}

std::vector<SummaryRow> SummaryRows(const ConstantStore& store, const ScanHits& hits) {
  const std::size_t groups = store.groupCount();
  std::vector<std::uint32_t> found(groups, 0);
  std::vector<std::uint32_t> counted(groups, 0);
  // The entry that last added to a group's `found`, so that a value listed twice in a
  // group counts once: one pass over the entries instead of one per group.
  constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  std::vector<std::uint32_t> lastEntry(groups, kNone);
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) {
    const bool hit = hits.HitCount(e) != 0;
    for (const GroupRef& ref : store.entry(e).refs) {
      if (ref.group >= groups) continue;
      ++counted[ref.group];
      if (hit && lastEntry[ref.group] != e) {
        lastEntry[ref.group] = e;
        ++found[ref.group];
      }
    }
  }
  const std::vector<std::uint16_t>& totals = store.perGroupTotals();
  std::vector<SummaryRow> rows;
  rows.reserve(groups);
  for (std::size_t g = 0; g < groups; ++g) {
    SummaryRow row;
    row.group = static_cast<std::uint16_t>(g);
    row.name = store.groupName(g);
    row.found = found[g];
    row.total = totals.size() == groups ? totals[g] : counted[g];
    row.percent = FormatPercent(row.found, row.total);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> DetailRow::Cells(bool pe) const {
  if (pe) return {offsetText, addressText, sectionText, valueText, description};
  return {offsetText, valueText, description};
}

namespace {

// The hits of `group` in the store's order (ascending value, each value's hits newest
// first), with one record per value that has any.
template <typename Value, typename Hit>
void CollectHits(const ConstantStore& store, const ScanHits& hits, std::uint16_t group, std::vector<Value>& values,
                 std::vector<Hit>& out) {
  if (group >= store.groupCount()) return;
  std::size_t count = 0;
  for (std::uint32_t e = 0; e < store.entryCount(); ++e)
    if (hits.HasHitInGroup(store, group, e)) count += hits.HitCount(e);
  out.reserve(count);
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) {
    if (!hits.HasHitInGroup(store, group, e)) continue;
    const auto index = static_cast<std::uint32_t>(values.size());
    values.push_back({e, store.entry(e).value, store.DescriptionFor(e, group)});
    for (const HitNode* node = hits.NextHit(e, nullptr); node != nullptr; node = hits.NextHit(e, node))
      out.push_back({node->item, index});
  }
}

}  // namespace

DetailView::DetailView(const ConstantStore& store, const ScanHits& hits, std::uint16_t group, const SectionMap& map)
    : map_(map) {
  CollectHits(store, hits, group, values_, hits_);
  // Offsets are unique within a group (one value at an offset) and their texts have
  // 8 digits, so the text order is the number order. Each value's hits come newest
  // first, which for a scan from the start is highest offset first: turned round, a
  // group of one value (the biggest views are made so) is sorted in one pass.
  for (auto run = hits_.begin(); run != hits_.end();) {
    auto end = std::find_if(run, hits_.end(), [&](const Hit& hit) { return hit.value != run->value; });
    std::reverse(run, end);
    run = end;
  }
  const auto byOffset = [](const Hit& a, const Hit& b) { return a.offset < b.offset; };
  if (!std::is_sorted(hits_.begin(), hits_.end(), byOffset)) std::sort(hits_.begin(), hits_.end(), byOffset);
}

DetailRow DetailView::Row(std::size_t i) const {
  const Hit& hit = hits_[i];
  const Value& value = values_[hit.value];
  DetailRow row;
  row.entry = value.entry;
  row.offset = hit.offset;
  row.value = value.value;
  row.offsetText = FormatHex8(row.offset);
  row.valueText = FormatHex8(row.value);
  row.description = value.description;
  if (pe()) {
    row.address = map_.TranslateOffset(row.offset, row.section);
    if (row.address != 0) {
      row.addressText = FormatAddress(row.address);
      row.sectionText = map_.SectionName(row.section);
    }
  }
  return row;
}

std::pair<std::size_t, std::size_t> DetailView::RowsOfOffsets(std::uint64_t first, std::uint64_t last) const {
  const auto below = [](const Hit& hit, std::uint64_t offset) { return hit.offset < offset; };
  const auto begin = std::lower_bound(hits_.begin(), hits_.end(), first, below);
  const auto end = std::lower_bound(begin, hits_.end(), last, below);
  return {static_cast<std::size_t>(begin - hits_.begin()), static_cast<std::size_t>(end - hits_.begin())};
}

std::vector<DetailRow> DetailRows(const ConstantStore& store, const ScanHits& hits, std::uint16_t group,
                                  const SectionMap& map) {
  DetailView view;
  view.map_ = map;
  CollectHits(store, hits, group, view.values_, view.hits_);
  std::vector<DetailRow> rows;
  rows.reserve(view.size());
  for (std::size_t i = 0; i < view.size(); ++i) rows.push_back(view.Row(i));
  return rows;
}

std::string FormatHex8(std::uint32_t value) {
  std::string text;
  AppendHex(text, value, 8);
  return text;
}

void SortRowsLikeList(std::vector<SummaryRow>& rows) {
  SortByFirstColumn(rows, [](const SummaryRow& row) -> const std::string& { return row.name; });
}

void SortRowsLikeList(std::vector<DetailRow>& rows) {
  SortByFirstColumn(rows, [](const DetailRow& row) -> const std::string& { return row.offsetText; });
}

}  // namespace vantorel
