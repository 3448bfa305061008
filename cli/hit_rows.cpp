/*
 * Turns a scan's hits into display rows for one group, lowest offset first. GroupHitEntries
 * indexes the touched entries by group in two passes, one that counts and one that fills.
 * ForEachHitRow then takes the group's entries from that index, walks each entry's hits, sorts
 * small offset and entry pairs, and formats one row at a time for the callback.
 */
#include "cli/hit_rows.h"

#include <algorithm>
#include <vector>

namespace vantorel::cli {

namespace {

// Calls `use` with each group `entry` refers to, once.
template <typename Use>
void ForEachGroupOf(const ConstantStore& store, std::uint32_t entry, Use use) {
  // An entry may refer to a group more than once: references to groups 5, 2, 5 call `use` with 5,
  // then 2. Groups at or past groupCount() are dropped, which keeps the constructor's indexing
  // inside start_.
  const std::vector<GroupRef>& refs = store.entry(entry).refs;
  for (std::size_t i = 0; i < refs.size(); ++i) {
    bool seen = false;
    for (std::size_t j = 0; j < i && !seen; ++j) seen = refs[j].group == refs[i].group;
    if (!seen && refs[i].group < store.groupCount()) use(refs[i].group);
  }
}

}  // namespace

GroupHitEntries::GroupHitEntries(const ConstantStore& store, const ScanHits& hits) {
  start_.assign(static_cast<std::size_t>(store.groupCount()) + 1, 0);
  for (const TouchedEntry& touched : hits.touchedEntries()) {
    ForEachGroupOf(store, touched.entry, [&](std::uint16_t g) { ++start_[g + 1]; });
  }
  // Counts sit one slot up, so this running sum turns them into starts. With 3 groups, entry 7 in
  // groups 0 and 2, and entry 9 in group 2, {0,1,0,2} becomes {0,1,1,3} and entries_ ends as
  // {7,7,9}.
  for (std::size_t g = 1; g < start_.size(); ++g) start_[g] += start_[g - 1];
  entries_.resize(start_.back());
  std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
  for (const TouchedEntry& touched : hits.touchedEntries()) {
    ForEachGroupOf(store, touched.entry, [&](std::uint16_t g) { entries_[next[g]++] = touched.entry; });
  }
}

std::span<const std::uint32_t> GroupHitEntries::Of(std::uint16_t group) const {
  if (static_cast<std::size_t>(group) + 1 >= start_.size()) return {};
  return std::span<const std::uint32_t>(entries_).subspan(start_[group], start_[group + 1] - start_[group]);
}

std::uint64_t ForEachHitRow(const ConstantStore& store, const ScanHits& hits, const GroupHitEntries& entries,
                            std::uint16_t group, const SectionMap& map, const std::function<void(const DetailRow&)>& each) {
  if (group >= store.groupCount()) return 0;
  // One offset holds one value, and a value is one entry: offsets never repeat within
  // a group, so ordering by offset alone is the list's order of its fixed-width hex text.
  struct Hit {
    std::uint32_t offset;
    std::uint32_t entry;
  };
  std::vector<Hit> found;
  for (const std::uint32_t e : entries.Of(group)) {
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
    // Reset because `row` is reused: a hit without an address would otherwise show the previous
    // hit's.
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
