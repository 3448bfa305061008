#include "scan/store_findings.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "platform/text_order.h"

namespace vantorel {
namespace {

// Each entry's hits run from the highest offset to the lowest: merging the lists of
// the group's entries by offset gives the group's hits in descending order. The heap
// holds one 8-byte key per list, its next offset above the member's index.
template <typename Members>
void FeedHits(const ScanHits& scan, const Members& members, GroupHits& hits) {
  std::vector<const HitNode*> at(members.size(), nullptr);
  std::vector<std::uint64_t> heap;
  for (std::uint32_t v = 0; v < members.size(); ++v) {
    at[v] = scan.NextHit(members[v].entry, nullptr);
    if (at[v] != nullptr) heap.push_back(std::uint64_t{at[v]->item} << 32 | v);
  }
  std::make_heap(heap.begin(), heap.end());
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end());
    const std::uint32_t v = static_cast<std::uint32_t>(heap.back());
    hits.Add(static_cast<std::uint32_t>(heap.back() >> 32), v);
    at[v] = scan.NextHit(members[v].entry, at[v]);
    if (at[v] == nullptr) {
      heap.pop_back();
      continue;
    }
    heap.back() = std::uint64_t{at[v]->item} << 32 | v;
    std::push_heap(heap.begin(), heap.end());
  }
}

}  // namespace

FindingsPlan::FindingsPlan(const OrderedStore& ordered) {
  const ConstantStore& store = ordered.store();
  const std::vector<std::uint16_t>& totals = ordered.source().perGroupTotals();
  groups_.resize(store.groupCount());
  std::vector<std::uint32_t> references(store.groupCount(), 0);
  // Per group, its distinct entries with the description of its first reference to each.
  std::vector<std::unordered_map<std::uint16_t, std::uint16_t>> blockOf(store.groupCount());  // desc -> block
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) {
    const ValueEntry& entry = store.entry(e);
    for (const GroupRef& ref : entry.refs) {
      if (ref.group >= groups_.size()) continue;
      ++references[ref.group];
      Group& group = groups_[ref.group];
      if (!group.members.empty() && group.members.back().entry == e) continue;
      const OrderedGroup origin = ordered.Origin(ref.group);
      const auto [it, added] =
          blockOf[ref.group].try_emplace(ref.desc, static_cast<std::uint16_t>(group.input.blocks.size()));
      if (added) group.input.blocks.push_back(store.description(ref.desc));
      const std::uint32_t defined = origin.order == ByteOrder::Big ? SwapBytes(entry.value) : entry.value;
      group.input.values.push_back({defined, it->second, 0});
      group.members.push_back({e});
    }
  }
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    const OrderedGroup origin = ordered.Origin(static_cast<std::uint16_t>(g));
    FindingInput& input = groups_[g].input;
    input.group = origin.source;
    input.order = origin.order;
    // The percentage counts against the group as defined, whatever the order: a value
    // whose swapped form is itself is only read as little-endian.
    input.total = origin.source < totals.size() ? totals[origin.source] : references[g];
  }
}

std::vector<GroupFinding> FindingsPlan::Build(const ScanHits& scan, std::uint64_t fileSize) const {
  FindingsBuilder builder(fileSize);
  for (const Group& group : groups_) {
    bool anyHit = false;
    for (const Member& m : group.members) anyHit |= scan.HitCount(m.entry) > 0;
    if (!anyHit) continue;
    FindingInput input = group.input;
    for (std::size_t i = 0; i < group.members.size(); ++i) input.values[i].fileHits = scan.HitCount(group.members[i].entry);
    GroupHits hits = builder.Open(input, HitDirection::Descending);
    FeedHits(scan, group.members, hits);
    builder.Close(std::move(input), std::move(hits));
  }
  return builder.Finish();
}

std::vector<GroupFinding> FindingsFromScan(const OrderedStore& ordered, const ScanHits& hits, std::uint64_t fileSize) {
  return FindingsPlan(ordered).Build(hits, fileSize);
}

std::vector<ReportedGroup> GroupsInReportOrder(const OrderedStore& ordered, const std::vector<GroupFinding>& findings) {
  const ConstantStore& source = ordered.source();
  std::vector<std::uint16_t> groups(source.groupCount());
  std::iota(groups.begin(), groups.end(), std::uint16_t{0});
  std::stable_sort(groups.begin(), groups.end(), [&](std::uint16_t a, std::uint16_t b) {
    return CompareTextOrder(source.groupName(a).c_str(), source.groupName(b).c_str()) < 0;
  });
  std::vector<const GroupFinding*> byGroup(2 * static_cast<std::size_t>(source.groupCount()), nullptr);
  for (const GroupFinding& f : findings) {
    byGroup[2 * static_cast<std::size_t>(f.input.group) + (f.input.order == ByteOrder::Big ? 1 : 0)] = &f;
  }
  std::vector<ReportedGroup> listed;
  listed.reserve(groups.size());
  for (const std::uint16_t g : groups) {
    bool written = false;
    for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
      if (!ordered.reads(order)) continue;
      const GroupFinding* finding = byGroup[2 * static_cast<std::size_t>(g) + (order == ByteOrder::Big ? 1 : 0)];
      if (finding == nullptr && written) continue;
      listed.push_back({g, order, finding});
      written = true;
    }
  }
  return listed;
}

}  // namespace vantorel
