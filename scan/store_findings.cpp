#include "scan/store_findings.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <span>
#include <utility>

#include "platform/scratch_pool.h"
#include "platform/text_order.h"
#include "scan/finding_thresholds.h"

namespace vantorel {
namespace {

// A group with more hits than this is merged list by list (below) instead of gathered
// and sorted: past the caches the sort's passes cost more than the merge's sifts
// (measured on 579 MiB of Wine DLLs), and a copy of every hit of a file of zeros would
// cost 8 bytes a hit.
constexpr std::uint64_t kGatherLimit = std::uint64_t{1} << 12;

// Each entry's hits run from the highest offset to the lowest: merging the lists of
// the group's entries by offset gives the group's hits in descending order. The heap
// holds one 8-byte key per list, its next offset above the member's index.
template <typename Members>
void MergeHits(const ScanHits& scan, const Members& members, GroupHits& hits) {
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

// Sorts keys (an offset above 32 bits of anything) by offset with a radix sort of the
// offsets' significant bytes, which costs a few passes over the keys where a heap costs
// a sift per hit. The counts of every pass come from one read of the keys, and a pass
// whose byte all keys share is skipped. `spare` is room for the passes.
void SortByOffset(std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& spare, std::uint64_t fileSize) {
  if (keys.size() < 256) {
    std::sort(keys.begin(), keys.end());
    return;
  }
  const int passes = std::min(4, static_cast<int>(std::bit_width(std::max<std::uint64_t>(fileSize, 1)) + 7) / 8);
  std::uint32_t count[4][256] = {};
  for (const std::uint64_t k : keys) {
    for (int p = 0; p < passes; ++p) ++count[p][(k >> (32 + 8 * p)) & 0xFF];
  }
  spare.resize(keys.size());
  for (int p = 0; p < passes; ++p) {
    const unsigned shift = 32 + 8 * static_cast<unsigned>(p);
    if (count[p][(keys[0] >> shift) & 0xFF] == keys.size()) continue;
    std::uint32_t at = 0;
    for (std::uint32_t& c : count[p]) at += std::exchange(c, at);
    for (const std::uint64_t k : keys) spare[count[p][(k >> shift) & 0xFF]++] = k;
    keys.swap(spare);
  }
}

// One group's hits in descending offset order, fed as the member's index: a group of one
// value has them so already; others are gathered as keys (offset above the member's
// index) and sorted. A group holds each value once, so no two of its hits share an
// offset and the order is the heap's.
template <typename Members>
void SortHits(const ScanHits& scan, const Members& members, std::uint64_t fileSize, std::vector<std::uint64_t>& keys,
              std::vector<std::uint64_t>& spare, GroupHits& hits) {
  if (members.size() == 1) {
    for (const HitNode* node = scan.NextHit(members[0].entry, nullptr); node != nullptr;
         node = scan.NextHit(members[0].entry, node)) {
      hits.Add(node->item, 0);
    }
    return;
  }
  keys.clear();
  for (std::uint32_t v = 0; v < members.size(); ++v) {
    for (const HitNode* node = scan.NextHit(members[v].entry, nullptr); node != nullptr;
         node = scan.NextHit(members[v].entry, node)) {
      keys.push_back(std::uint64_t{node->item} << 32 | v);
    }
  }
  SortByOffset(keys, spare, fileSize);
  hits.AddFromLast(keys);
}

// Every hit of `entries` as a key, its offset above the entry's index in `entries`, in
// ascending offset order. The pool holds a scan's hits in the order they were recorded,
// which for a scan on one thread is by offset: placing each hit at its slot puts them in
// order with no sort. That order is checked, and the keys sorted where it does not hold
// (a split scan's blocks go in by worker).
void HitsInOrder(const ScanHits& scan, std::span<const std::uint32_t> entries, std::uint64_t fileSize,
                 std::vector<std::uint64_t>& bySlot, std::vector<std::uint64_t>& keys,
                 std::vector<std::uint64_t>& spare) {
  keys.clear();
  const std::uint64_t end = scan.slotEnd();
  if (end <= 2 * scan.hitTotal() + ScanHits::kBlockSize) {
    constexpr std::uint64_t kEmpty = ~std::uint64_t{0};  // no hit is at offset 2^32 - 1
    bySlot.assign(static_cast<std::size_t>(end), kEmpty);
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
      scan.ForEachHit(entries[i], [&](std::uint32_t slot, std::uint32_t offset) {
        bySlot[slot] = std::uint64_t{offset} << 32 | i;
      });
    }
    for (const std::uint64_t k : bySlot) {
      if (k != kEmpty) keys.push_back(k);
    }
  } else {
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
      scan.ForEachHit(entries[i], [&](std::uint32_t, std::uint32_t offset) {
        keys.push_back(std::uint64_t{offset} << 32 | i);
      });
    }
  }
  if (!std::is_sorted(keys.begin(), keys.end())) SortByOffset(keys, spare, fileSize);
}

}  // namespace

FindingsPlan::FindingsPlan(const OrderedStore& ordered) {
  const ConstantStore& store = ordered.store();
  const std::vector<std::uint16_t>& totals = ordered.source().perGroupTotals();
  groups_.resize(store.groupCount());
  std::vector<std::uint32_t> references(store.groupCount(), 0);
  // Room for each group's values, from its references counted when the store was built.
  const std::vector<std::uint16_t>& counted = store.perGroupTotals();
  if (counted.size() == groups_.size()) {
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      groups_[g].input.values.reserve(counted[g]);
      groups_[g].members.reserve(counted[g]);
    }
  }
  std::vector<ByteOrder> orderOf(store.groupCount());
  for (std::size_t g = 0; g < orderOf.size(); ++g) orderOf[g] = ordered.Origin(static_cast<std::uint16_t>(g)).order;
  // Per group, its distinct entries, each with the description of its first reference to
  // it held where its block goes until the blocks are numbered below.
  std::size_t descriptions = store.descriptions().size();
  // Each entry's references lie in a list of their own: asking for a later entry's ahead
  // keeps the walk from waiting on memory at every entry.
  constexpr std::uint32_t kAhead = 16;
  referenceStart_.assign(std::size_t{store.entryCount()} + 1, 0);
  references_.reserve(store.entryCount());
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) {
    const ValueEntry& entry = store.entry(e);
    if (e + kAhead < store.entryCount()) __builtin_prefetch(store.entry(e + kAhead).refs.data());
    for (const GroupRef& ref : entry.refs) {
      if (ref.group >= groups_.size()) continue;
      ++references[ref.group];
      Group& group = groups_[ref.group];
      if (!group.members.empty() && group.members.back().entry == e) continue;
      const std::uint32_t defined = orderOf[ref.group] == ByteOrder::Big ? SwapBytes(entry.value) : entry.value;
      group.input.values.push_back({defined, ref.desc, 0});
      group.members.push_back({e});
      references_.push_back({ref.group, static_cast<std::uint32_t>(group.members.size() - 1)});
      descriptions = std::max<std::size_t>(descriptions, std::size_t{ref.desc} + 1);
    }
    referenceStart_[e + 1] = static_cast<std::uint32_t>(references_.size());
  }
  // A group's blocks are its descriptions in the order its values first name them: a
  // description's block in the group it was last met in, one group at a time.
  constexpr std::uint32_t kNoGroup = 0xFFFFFFFFu;
  std::vector<std::uint32_t> namedIn(descriptions, kNoGroup);
  std::vector<std::uint16_t> blockOf(descriptions, 0);
  std::vector<std::vector<std::string>> blockNames(store.groupCount());
  for (std::uint32_t g = 0; g < groups_.size(); ++g) {
    for (FindingValue& v : groups_[g].input.values) {
      const std::uint16_t desc = v.block;
      if (namedIn[desc] != g) {
        namedIn[desc] = g;
        blockOf[desc] = static_cast<std::uint16_t>(blockNames[g].size());
        blockNames[g].push_back(desc < store.descriptions().size() ? store.description(desc) : std::string());
      }
      v.block = blockOf[desc];
    }
  }
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    const OrderedGroup origin = ordered.Origin(static_cast<std::uint16_t>(g));
    FindingInput& input = groups_[g].input;
    input.blocks = BlockNames(std::move(blockNames[g]));
    input.group = origin.source;
    input.order = origin.order;
    // The percentage counts against the group as defined, whatever the order: a value
    // whose swapped form is itself is only read as little-endian.
    input.total = origin.source < totals.size() ? totals[origin.source] : references[g];
    groups_[g].shape = FindingsBuilder::Shape(input);
    groups_[g].blockValues.assign(input.blocks.size(), 0);
    for (const FindingValue& v : input.values) ++groups_[g].blockValues[v.block];
  }
}

namespace {

// What a build of findings leaves for the next one, from a pool shared by the threads
// that build them: a corpus's files are judged one after another on each worker, and
// most of the work of a small file would otherwise be allocating.
struct BuildScratch {
  FindingsBuilder builder{0};
  std::vector<std::uint64_t> touched;
  std::vector<std::uint32_t> hitEntries, foundStart, found, foundHits, next, foundInBlock;
  std::vector<std::uint64_t> keys, spare, bySlot, dealt, dealtStart, cursor;
  // For each entry with hits (in the order of hitEntries), its references as the group
  // and the value's place among the group's found values, at [refStart[i], refStart[i + 1]).
  std::vector<std::uint32_t> refStart;
  struct FoundRef {
    std::uint32_t group, position;
  };
  std::vector<FoundRef> refs;
  std::vector<FindingsPlan::Member> members;
  std::vector<OccurrenceBuilder::Value> shape;
};

}  // namespace

std::vector<GroupFinding> FindingsPlan::Build(const ScanHits& scan, std::uint64_t fileSize) const {
  const ScratchPool<BuildScratch>::Lease lease = ScratchPool<BuildScratch>::Shared().Take();
  BuildScratch& scratch = *lease;
  // Which values of which groups have hits, from the entries the scan touched: the work
  // goes with the values found, not with the size of the store or of the groups.
  std::vector<std::uint32_t>& foundStart = scratch.foundStart;
  foundStart.assign(groups_.size() + 1, 0);
  // The touched entries in ascending order, read off a bitmap of the store's entries: a
  // bit per entry costs less to sweep than the entries cost to sort.
  const std::size_t entries = referenceStart_.size() - 1;
  std::vector<std::uint64_t>& touched = scratch.touched;
  touched.assign((entries + 63) / 64, 0);
  for (const TouchedEntry& t : scan.touchedEntries()) {
    if (t.entry < entries) touched[t.entry / 64] |= std::uint64_t{1} << (t.entry % 64);
  }
  std::vector<std::uint32_t>& hitEntries = scratch.hitEntries;
  hitEntries.clear();
  for (std::size_t w = 0; w < touched.size(); ++w) {
    for (std::uint64_t bits = touched[w]; bits != 0; bits &= bits - 1) {
      hitEntries.push_back(static_cast<std::uint32_t>(64 * w + static_cast<std::size_t>(std::countr_zero(bits))));
    }
  }
  for (const std::uint32_t e : hitEntries) {
    for (std::uint32_t r = referenceStart_[e]; r < referenceStart_[e + 1]; ++r) ++foundStart[references_[r].group + 1];
  }
  std::size_t groupsFound = 0;
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    groupsFound += foundStart[g + 1] != 0 ? 1 : 0;
    foundStart[g + 1] += foundStart[g];
  }
  // Entries come in ascending order, and so do a group's members: each group's found
  // values come out ascending.
  // Their hit counts alongside, read in the order of the entries.
  std::vector<std::uint32_t>& found = scratch.found;
  std::vector<std::uint32_t>& foundHits = scratch.foundHits;
  found.resize(foundStart.back());
  foundHits.resize(foundStart.back());
  std::vector<std::uint32_t>& refStart = scratch.refStart;
  std::vector<BuildScratch::FoundRef>& refs = scratch.refs;
  refStart.assign(1, 0);
  refs.clear();
  {
    std::vector<std::uint32_t>& next = scratch.next;
    next.assign(foundStart.begin(), foundStart.end() - 1);
    for (const std::uint32_t e : hitEntries) {
      const std::uint32_t count = scan.HitCount(e);
      for (std::uint32_t r = referenceStart_[e]; r < referenceStart_[e + 1]; ++r) {
        const std::uint32_t group = references_[r].group;
        const std::uint32_t at = next[group]++;
        found[at] = references_[r].value;
        foundHits[at] = count;
        refs.push_back({group, at - foundStart[group]});
      }
      refStart.push_back(static_cast<std::uint32_t>(refs.size()));
    }
  }
  // Each group's hits, dealt from the file's in offset order, at [dealtStart[g],
  // dealtStart[g + 1]) as keys (the offset above the value's place among the found).
  std::vector<std::uint64_t>& dealtStart = scratch.dealtStart;
  dealtStart.assign(groups_.size() + 1, 0);
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    std::uint64_t groupHits = 0;
    for (std::uint32_t at = foundStart[g]; at < foundStart[g + 1]; ++at) groupHits += foundHits[at];
    dealtStart[g + 1] = dealtStart[g] + groupHits;
  }
  // Putting all the hits in order at once is one pass over them, where putting each
  // group's in order costs a walk of its lists and a sort.
  const bool deal = dealtStart.back() <= kInOrderLimit && scan.hitTotal() <= kInOrderLimit;
  std::vector<std::uint64_t>& dealt = scratch.dealt;
  if (deal) {
    std::vector<std::uint64_t>& keys = scratch.keys;
    HitsInOrder(scan, hitEntries, fileSize, scratch.bySlot, keys, scratch.spare);
    dealt.resize(static_cast<std::size_t>(dealtStart.back()));
    std::vector<std::uint64_t>& cursor = scratch.cursor;
    cursor.assign(dealtStart.begin(), dealtStart.end() - 1);
    for (const std::uint64_t k : keys) {
      const std::uint32_t i = static_cast<std::uint32_t>(k);
      const std::uint64_t offset = k & ~std::uint64_t{0xFFFFFFFFu};
      for (std::uint32_t r = refStart[i]; r < refStart[i + 1]; ++r) dealt[cursor[refs[r].group]++] = offset | refs[r].position;
    }
  }
  FindingsBuilder& builder = scratch.builder;
  builder.Restart(fileSize);
  builder.Reserve(groupsFound);
  std::vector<std::uint64_t>& keys = scratch.keys;
  std::vector<Member>& members = scratch.members;
  std::vector<OccurrenceBuilder::Value>& shape = scratch.shape;
  std::vector<std::uint32_t>& foundInBlock = scratch.foundInBlock;
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    if (foundStart[g] == foundStart[g + 1]) continue;
    const Group& group = groups_[g];
    const std::span<const std::uint32_t> values(found.data() + foundStart[g], foundStart[g + 1] - foundStart[g]);
    FindingInput input = group.input;
    members.clear();
    shape.clear();
    foundInBlock.assign(group.blockValues.size(), 0);
    std::uint64_t groupHits = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::uint32_t v = values[i];
      const std::uint32_t count = foundHits[foundStart[g] + i];
      input.values[v].fileHits = count;
      groupHits += count;
      members.push_back(group.members[v]);
      shape.push_back(group.shape[v]);
      ++foundInBlock[group.shape[v].block];
    }
    // A run can be whole only over blocks whose every value has hits.
    std::uint32_t wholeBlocksValues = 0;
    for (std::size_t b = 0; b < foundInBlock.size(); ++b) {
      if (foundInBlock[b] == group.blockValues[b]) wholeBlocksValues += foundInBlock[b];
    }
    const bool wholeRuns = wholeBlocksValues >= finding_thresholds::kMinWholeValues;
    GroupHits hits = builder.OpenFound(shape, group.blockValues, HitDirection::Descending, wholeRuns);
    if (deal) {
      hits.AddFromLast(std::span<const std::uint64_t>(dealt.data() + dealtStart[g], dealt.data() + dealtStart[g + 1]));
    } else if (groupHits > kGatherLimit) {
      MergeHits(scan, members, hits);
    } else {
      SortHits(scan, members, fileSize, keys, scratch.spare, hits);
    }
    builder.CloseFound(std::move(input), values, group.blockValues, std::move(hits));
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
