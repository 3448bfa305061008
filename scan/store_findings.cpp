#include "scan/store_findings.h"

#include <algorithm>
#include <numeric>
#include <queue>
#include <unordered_map>

#include "platform/text_order.h"

namespace vantorel {
namespace {

struct Member {
  std::uint32_t entry;
  std::uint16_t desc;
};

// Per group, its distinct entries with the description of its first reference to each.
std::vector<std::vector<Member>> MembersByGroup(const ConstantStore& store) {
  std::vector<std::vector<Member>> members(store.groupCount());
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) {
    for (const GroupRef& ref : store.entry(e).refs) {
      if (ref.group >= members.size()) continue;
      std::vector<Member>& list = members[ref.group];
      if (list.empty() || list.back().entry != e) list.push_back({e, ref.desc});
    }
  }
  return members;
}

// Each entry's hits run from the highest offset to the lowest: merging the lists of
// the group's entries by offset gives the group's hits in descending order.
void FeedHits(const ScanHits& scan, const std::vector<Member>& members, GroupHits& hits) {
  struct Head {
    std::uint32_t offset;
    std::uint32_t value;
    const HitNode* node;
    bool operator<(const Head& other) const { return offset < other.offset; }
  };
  std::priority_queue<Head> heads;
  for (std::uint32_t v = 0; v < members.size(); ++v) {
    const HitNode* node = scan.NextHit(members[v].entry, nullptr);
    if (node != nullptr) heads.push({node->item, v, node});
  }
  while (!heads.empty()) {
    Head head = heads.top();
    heads.pop();
    hits.Add(head.offset, head.value);
    const HitNode* next = scan.NextHit(members[head.value].entry, head.node);
    if (next != nullptr) heads.push({next->item, head.value, next});
  }
}

}  // namespace

std::vector<GroupFinding> FindingsFromScan(const OrderedStore& ordered, const ScanHits& scan, std::uint64_t fileSize) {
  const ConstantStore& store = ordered.store();
  const ConstantStore& source = ordered.source();
  const std::vector<std::vector<Member>> members = MembersByGroup(store);
  const std::vector<std::uint16_t>& totals = source.perGroupTotals();
  FindingsBuilder builder(fileSize);
  for (std::size_t g = 0; g < members.size(); ++g) {
    const OrderedGroup origin = ordered.Origin(static_cast<std::uint16_t>(g));
    FindingInput input;
    input.group = origin.source;
    input.order = origin.order;
    std::uint32_t references = 0;
    bool anyHit = false;
    std::unordered_map<std::uint16_t, std::uint16_t> blockOf;  // description -> block
    for (const Member& m : members[g]) {
      const ValueEntry& entry = store.entry(m.entry);
      for (const GroupRef& ref : entry.refs) references += ref.group == g ? 1 : 0;
      const auto [it, added] = blockOf.try_emplace(m.desc, static_cast<std::uint16_t>(input.blocks.size()));
      if (added) input.blocks.push_back(store.description(m.desc));
      const std::uint32_t defined = origin.order == ByteOrder::Big ? SwapBytes(entry.value) : entry.value;
      const std::uint32_t count = scan.HitCount(m.entry);
      input.values.push_back({defined, it->second, count});
      anyHit |= count > 0;
    }
    if (!anyHit) continue;
    // The percentage counts against the group as defined, whatever the order: a value
    // whose swapped form is itself is only read as little-endian.
    input.total = origin.source < totals.size() ? totals[origin.source] : references;
    GroupHits hits = builder.Open(input, HitDirection::Descending);
    FeedHits(scan, members[g], hits);
    builder.Close(std::move(input), std::move(hits));
  }
  return builder.Finish();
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
