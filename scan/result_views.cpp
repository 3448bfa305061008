#include "scan/result_views.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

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

std::vector<DetailRow> DetailRows(const ConstantStore& store, const ScanHits& hits, std::uint16_t group,
                                  const SectionMap& map) {
  std::vector<DetailRow> rows;
  if (group >= store.groupCount()) return rows;
  const bool pe = map.isPeImage != 0;
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) {
    if (!hits.HasHitInGroup(store, group, e)) continue;
    const std::uint32_t value = store.entry(e).value;
    const std::string valueText = FormatHex8(value);
    const std::string& description = store.DescriptionFor(e, group);
    for (const HitNode* node = hits.NextHit(e, nullptr); node != nullptr; node = hits.NextHit(e, node)) {
      DetailRow row;
      row.entry = e;
      row.offset = node->item;
      row.value = value;
      row.offsetText = FormatHex8(row.offset);
      row.valueText = valueText;
      row.description = description;
      if (pe) {
        row.address = map.TranslateOffset(row.offset, row.section);
        if (row.address != 0) {
          row.addressText = FormatAddress(row.address);
          row.sectionText = map.SectionName(row.section);
        }
      }
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

std::string FormatHex8(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08lX", static_cast<unsigned long>(value));
  return text;
}

void SortRowsLikeList(std::vector<SummaryRow>& rows) {
  SortByFirstColumn(rows, [](const SummaryRow& row) -> const std::string& { return row.name; });
}

void SortRowsLikeList(std::vector<DetailRow>& rows) {
  SortByFirstColumn(rows, [](const DetailRow& row) -> const std::string& { return row.offsetText; });
}

}  // namespace vantorel
