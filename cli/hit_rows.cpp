#include "cli/hit_rows.h"

#include <algorithm>
#include <vector>

namespace vantorel::cli {

std::uint64_t ForEachHitRow(const ConstantStore& store, const ScanHits& hits, std::uint16_t group, const SectionMap& map,
                            const std::function<void(const DetailRow&)>& each) {
  if (group >= store.groupCount()) return 0;
  // One offset holds one value, and a value is one entry: offsets never repeat within
  // a group, so ordering by offset alone is the list's order of its fixed-width hex text.
  struct Hit {
    std::uint32_t offset;
    std::uint32_t entry;
  };
  std::vector<Hit> found;
  // Only entries with hits can hold the group's: a pass over those, not the database.
  for (const TouchedEntry& touched : hits.touchedEntries()) {
    const std::uint32_t e = touched.entry;
    if (!hits.HasHitInGroup(store, group, e)) continue;
    for (const HitNode* node = hits.NextHit(e, nullptr); node != nullptr; node = hits.NextHit(e, node)) {
      found.push_back({node->item, e});
    }
  }
  std::sort(found.begin(), found.end(), [](const Hit& a, const Hit& b) { return a.offset < b.offset; });
  const bool pe = map.isPeImage != 0;
  DetailRow row;
  for (const Hit& hit : found) {
    row.entry = hit.entry;
    row.offset = hit.offset;
    row.value = store.entry(hit.entry).value;
    row.offsetText = FormatHex8(row.offset);
    row.valueText = FormatHex8(row.value);
    row.description = store.DescriptionFor(hit.entry, group);
    row.section = -1;
    row.address = 0;
    row.addressText.clear();
    row.sectionText.clear();
    if (pe) {
      row.address = map.TranslateOffset(row.offset, row.section);
      if (row.address != 0) {
        row.addressText = FormatAddress(row.address);
        row.sectionText = map.SectionName(row.section);
      }
    }
    each(row);
  }
  return found.size();
}

}  // namespace vantorel::cli
