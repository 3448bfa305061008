#include "scan/findings.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "scan/chance_model.h"
#include "scan/finding_thresholds.h"

namespace vantorel {

std::vector<OccurrenceBuilder::Value> FindingsBuilder::Shape(const FindingInput& input) {
  std::vector<OccurrenceBuilder::Value> values;
  values.reserve(input.values.size());
  for (const FindingValue& v : input.values) values.push_back({v.block, IsWeakValue(v.value)});
  return values;
}

namespace {

std::vector<std::uint32_t> BlockValues(const FindingInput& input) {
  std::vector<std::uint32_t> blockValues(input.blocks.size(), 0);
  for (const FindingValue& v : input.values) {
    if (v.block < blockValues.size()) ++blockValues[v.block];
  }
  return blockValues;
}

}  // namespace

void FindingsBuilder::Restart(std::uint64_t fileSize) {
  offsets_ = fileSize >= 4 ? fileSize - 3 : 0;
  findings_.clear();
  blockValues_.clear();
  blockValuesEnd_.assign(1, 0);
  strongInOccurrence_.clear();
  strongInOccurrenceEnd_.assign(1, 0);
}

std::span<const std::uint32_t> FindingsBuilder::BlockValuesOf(std::size_t finding) const {
  return {blockValues_.data() + blockValuesEnd_[finding], blockValuesEnd_[finding + 1] - blockValuesEnd_[finding]};
}

std::span<const std::uint32_t> FindingsBuilder::StrongInOccurrenceOf(std::size_t finding) const {
  return {strongInOccurrence_.data() + strongInOccurrenceEnd_[finding],
          strongInOccurrenceEnd_[finding + 1] - strongInOccurrenceEnd_[finding]};
}

GroupHits FindingsBuilder::Open(const FindingInput& input, HitDirection direction) {
  return OpenFound(Shape(input), BlockValues(input), direction);
}

GroupHits FindingsBuilder::OpenFound(std::span<const OccurrenceBuilder::Value> shape,
                                     std::span<const std::uint32_t> blockValues, HitDirection direction,
                                     bool wholeRuns) {
  std::unique_ptr<OccurrenceBuilder> builder;
  if (spareBuilders_.empty()) {
    builder = std::make_unique<OccurrenceBuilder>();
  } else {
    builder = std::move(spareBuilders_.back());
    spareBuilders_.pop_back();
  }
  const auto blockCount = static_cast<std::uint16_t>(blockValues.size());
  builder->Reset(shape, blockCount, direction, wholeRuns ? blockValues : std::span<const std::uint32_t>());
  return GroupHits(std::move(builder));
}

void FindingsBuilder::Close(FindingInput input, GroupHits hits) {
  // Every value was opened, at its own index.
  std::vector<std::uint32_t> all(input.values.size());
  for (std::uint32_t i = 0; i < all.size(); ++i) all[i] = i;
  std::vector<std::uint32_t> blockValues = BlockValues(input);
  CloseFound(std::move(input), all, blockValues, std::move(hits));
}

namespace {

// The finding's best occurrence, the first of least chance (of more distinct values
// among equals), and whether it is a table.
void JudgeBest(GroupFinding& finding) {
  finding.best = -1;
  for (std::size_t i = 0; i < finding.occurrences.size(); ++i) {
    const Occurrence& o = finding.occurrences[i];
    if (finding.best >= 0) {
      const Occurrence& best = finding.occurrences[static_cast<std::size_t>(finding.best)];
      if (o.chance > best.chance || (o.chance == best.chance && o.distinct <= best.distinct)) continue;
    }
    finding.best = static_cast<int>(i);
  }
  finding.tableLikely = finding.bestChance() < finding_thresholds::kPresentChance;
}

}  // namespace

void FindingsBuilder::CloseFound(FindingInput input, std::span<const std::uint32_t> found,
                                 std::span<const std::uint32_t> blockValues, GroupHits hits) {
  findings_.emplace_back();
  GroupFinding& finding = findings_.back();
  OccurrenceBuilder& builder = *hits.builder_;
  finding.occurrences = builder.Finish();
  // found[i] is the value fed as i.
  const std::vector<OccurrenceBuilder::Value>& shape = builder.values();
  const std::vector<char>& inOccurrence = builder.inOccurrence();
  valueHits_.clear();
  finding.foundValues.reserve(found.size());
  for (std::size_t i = 0; i < found.size() && i < shape.size(); ++i) {
    if (found[i] >= input.values.size()) continue;
    const std::uint32_t fileHits = input.values[found[i]].fileHits;
    if (fileHits == 0) continue;
    valueHits_.push_back({fileHits, shape[i].weak});
    finding.hits += fileHits;
    ++finding.found;
    finding.foundValues.push_back(found[i]);
    if (inOccurrence[i] && !shape[i].weak) strongInOccurrence_.push_back(found[i]);
  }
  ChanceModel& model = model_;
  model.Reset(valueHits_, offsets_);
  // The widest need per window first, so that each window's tail is built once (and
  // none for occurrences the fill bound settles alone, see ChanceModel::Chance).
  for (const Occurrence& o : finding.occurrences) {
    if (model.WithoutCoOccurrence(o) < finding_thresholds::kChanceFloor) continue;
    model.Expect(o.strong, o.span());
  }
  for (Occurrence& o : finding.occurrences) o.chance = model.Chance(o);
  JudgeBest(finding);
  blockValues_.insert(blockValues_.end(), blockValues.begin(), blockValues.end());
  blockValuesEnd_.push_back(blockValues_.size());
  strongInOccurrenceEnd_.push_back(strongInOccurrence_.size());
  finding.input = std::move(input);
  spareBuilders_.push_back(std::move(hits.builder_));
}

namespace {

bool IsTable(const Occurrence& o) { return o.chance < finding_thresholds::kPresentChance; }

// Share of the values of the blocks an occurrence touches that it holds: 1 for a whole
// table, less for a part of a larger one.
double Coverage(const Occurrence& o, std::span<const std::uint32_t> blockValues) {
  std::uint64_t values = 0;
  for (const std::uint16_t b : o.blocks) values += b < blockValues.size() ? blockValues[b] : 0;
  return static_cast<double>(o.distinct) / static_cast<double>(std::max<std::uint64_t>(values, 1));
}

// True when a table occurrence of `other` (a group taken before `finding`) overlaps `o`
// with as many distinct values or more and `o` holds less than kOwnTableShare times the
// share of its blocks that the other's holds of its own.
bool Explains(const GroupFinding& other, std::span<const std::uint32_t> otherBlocks, const Occurrence& o,
              double coverage) {
  const std::vector<Occurrence>& list = other.occurrences;
  // Occurrences of one group are disjoint and ascending: the first that ends at or after
  // o starts is the first that may overlap it.
  auto it = std::lower_bound(list.begin(), list.end(), o.first,
                             [](const Occurrence& x, std::uint32_t first) { return x.last + 3 < first; });
  for (; it != list.end() && it->first <= o.last + 3; ++it) {
    if (!IsTable(*it) || it->distinct < o.distinct) continue;
    if (coverage < finding_thresholds::kOwnTableShare * Coverage(*it, otherBlocks)) return true;
  }
  return false;
}

// The value as the scan read it (little-endian), so that one table read as two groups
// in two orders (a table and its bytes-swapped twin) is one table.
std::uint32_t AsRead(const FindingValue& v, ByteOrder order) {
  return order == ByteOrder::Big ? SwapBytes(v.value) : v.value;
}

}  // namespace

void FindingsBuilder::Holders::Clear() {
  for (const std::uint32_t i : usedSlots_) slots_[i] = Slot{};
  usedSlots_.clear();
  links_.clear();
}

void FindingsBuilder::Holders::Add(std::uint32_t value, std::size_t group) {
  if (2 * (usedSlots_.size() + 1) > slots_.size()) Grow();
  const std::size_t at = SlotOf(value);
  Slot& slot = slots_[at];
  if (slot.head == kNone) {
    slot.value = value;
    usedSlots_.push_back(static_cast<std::uint32_t>(at));
  }
  links_.push_back({group, slot.head});
  slot.head = static_cast<std::uint32_t>(links_.size() - 1);
}

bool FindingsBuilder::Holders::AppendHolders(std::uint32_t value, std::vector<std::size_t>& out) const {
  if (slots_.empty()) return false;
  std::uint32_t at = slots_[SlotOf(value)].head;
  if (at == kNone) return false;
  for (; at != kNone; at = links_[at].next) out.push_back(links_[at].group);
  return true;
}

// The value's slot, or the free slot where it would go (the table is never full).
std::size_t FindingsBuilder::Holders::SlotOf(std::uint32_t value) const {
  const std::size_t mask = slots_.size() - 1;
  // The high bits of the product: its low bits follow the value's low bits only, and
  // tables of small numbers share those.
  std::size_t i = static_cast<std::uint32_t>(value * 0x9E3779B1u) >> shift_;
  while (slots_[i].head != kNone && slots_[i].value != value) i = (i + 1) & mask;
  return i;
}

void FindingsBuilder::Holders::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(std::max<std::size_t>(1024, 2 * old.size()), Slot{});
  shift_ = 32 - std::countr_zero(slots_.size());
  usedSlots_.clear();
  for (const Slot& slot : old) {
    if (slot.head == kNone) continue;
    const std::size_t at = SlotOf(slot.value);
    slots_[at] = slot;
    usedSlots_.push_back(static_cast<std::uint32_t>(at));
  }
}

// An occurrence that lies over a table of another group in the same order, reaching at
// most kLendReach bytes past it, with as many strong values or more, takes that table's
// chance when it is less than its own: those bytes are no chance either way. It needs
// more distinct values than the table (SHA-1's five initial words hold MD5's four: each
// group judged alone, MD5's four words, rare in the file, came out a table and SHA-1's
// five, beside round constants found all over the code, did not), or as many when its
// group is a table elsewhere and holds every value the other group found (MD5, a table
// by its sines, over MD4 found only by MD5's initial words). As many values are not
// enough otherwise: BLAKE2b's initial words are SHA-512's, and where BLAKE2b found its
// permutation bytes too, those words tell nothing of whose they are. Which group the
// table then is belongs to the sharing below. Only tables judged on their own lend
// their chance.
namespace {

// Whether `holder` holds, as read, every value `other` found.
bool HoldsFoundValues(const GroupFinding& holder, const GroupFinding& other) {
  std::vector<std::uint32_t> held;
  held.reserve(holder.input.values.size());
  for (const FindingValue& v : holder.input.values) held.push_back(AsRead(v, holder.input.order));
  std::sort(held.begin(), held.end());
  for (const std::uint32_t k : other.foundValues) {
    if (!std::binary_search(held.begin(), held.end(), AsRead(other.input.values[k], other.input.order))) return false;
  }
  return true;
}

}  // namespace

void FindingsBuilder::LendTableChances() {
  std::vector<Lender>& tables = lenders_;
  tables.clear();
  for (std::size_t i = 0; i < findings_.size(); ++i) {
    for (const Occurrence& o : findings_[i].occurrences) {
      if (IsTable(o)) tables.push_back({o.first, o.last, o.distinct, o.strong, o.chance, i});
    }
  }
  if (tables.empty()) return;
  std::sort(tables.begin(), tables.end(), [](const Lender& a, const Lender& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < findings_.size(); ++i) {
    GroupFinding& finding = findings_[i];
    // A group judged a table elsewhere may take a table of no fewer values when it holds
    // every value the other group found, as MD5 does MD4's initial words (BLAKE2b's
    // initial words are SHA-512's, but its permutation bytes are not).
    const bool elsewhere = finding.tableLikely;
    bool lent = false;
    for (Occurrence& o : finding.occurrences) {
      if (IsTable(o)) continue;
      auto it = std::lower_bound(tables.begin(), tables.end(), o.first,
                                 [](const Lender& t, std::uint32_t first) { return t.first < first; });
      for (; it != tables.end() && it->first <= o.last; ++it) {
        const GroupFinding& other = findings_[it->finding];
        if (it->finding == i || other.input.order != finding.input.order || it->last > o.last) continue;
        if (o.last - o.first > it->last - it->first + finding_thresholds::kLendReach) continue;
        if (o.distinct < it->distinct || o.strong < it->strong || it->chance >= o.chance) continue;
        if (o.distinct == it->distinct && !(elsewhere && HoldsFoundValues(finding, other))) continue;
        o.chance = it->chance;
        lent = true;
      }
    }
    if (lent) JudgeBest(finding);
  }
}

std::vector<GroupFinding> FindingsBuilder::Finish() {
  LendTableChances();
  std::vector<std::size_t>& candidates = candidates_;
  candidates.clear();
  coverage_.assign(findings_.size(), 0.0);
  for (std::size_t i = 0; i < findings_.size(); ++i) {
    const GroupFinding& f = findings_[i];
    if (f.found == 0) continue;
    candidates.push_back(i);
    if (f.best >= 0) coverage_[i] = Coverage(f.occurrences[static_cast<std::size_t>(f.best)], BlockValuesOf(i));
  }
  // Tables first, then the groups seen by chance; within each, most values found first,
  // then the larger share of its blocks the best table holds (SHA-256's K before
  // SHA-512's high halves of it), then little-endian first, then in the order closed.
  std::sort(candidates.begin(), candidates.end(), [&](std::size_t a, std::size_t b) {
    const GroupFinding& x = findings_[a];
    const GroupFinding& y = findings_[b];
    if (x.tableLikely != y.tableLikely) return x.tableLikely;
    if (x.found != y.found) return x.found > y.found;
    if (coverage_[a] != coverage_[b]) return coverage_[a] > coverage_[b];
    if (x.input.order != y.input.order) return x.input.order < y.input.order;
    return a < b;
  });
  Holders& holders = holders_;  // value as read -> the taken groups that hold it
  holders.Clear();
  std::vector<std::size_t>& taken = taken_;
  taken.clear();
  for (const std::size_t i : candidates) {
    GroupFinding& finding = findings_[i];
    const ByteOrder order = finding.input.order;
    // A group judged a table is another's when each of its tables lies in a table of a
    // group taken before it; a group seen by chance, when groups taken hold each of its
    // values found.
    bool covered = true;
    std::vector<std::size_t> with;
    if (finding.tableLikely) {
      // Set while every table so far lies in a table of this group read in the other
      // order: a misaligned or bytes-swapped reading of that table, no evidence of its
      // own, whose words as read need not be the values the other order found.
      bool onlyInTwin = true;
      for (const Occurrence& o : finding.occurrences) {
        if (!IsTable(o)) continue;
        bool explained = false;
        bool byTwin = false;
        const double coverage = Coverage(o, BlockValuesOf(i));
        for (const std::size_t other : taken) {
          if (Explains(findings_[other], BlockValuesOf(other), o, coverage)) {
            with.push_back(other);
            explained = true;
            byTwin |= findings_[other].input.group == finding.input.group;
          }
        }
        onlyInTwin &= byTwin;
        if (!explained) {
          covered = false;
          break;
        }
      }
      const std::span<const std::uint32_t> strong = StrongInOccurrenceOf(i);
      for (std::size_t k = 0; covered && !onlyInTwin && k < strong.size(); ++k) {
        if (!holders.Holds(AsRead(finding.input.values[strong[k]], order))) covered = false;
      }
    } else {
      for (const std::uint32_t k : finding.foundValues) {
        if (!holders.AppendHolders(AsRead(finding.input.values[k], order), with)) {
          covered = false;
          break;
        }
      }
    }
    if (covered) {
      std::sort(with.begin(), with.end());
      with.erase(std::unique(with.begin(), with.end()), with.end());
      finding.sharedWith = std::move(with);
      continue;
    }
    if (!finding.tableLikely) continue;
    taken.push_back(i);
    // Only values with hits are ever asked for: a value as read is one word of the file,
    // found in every group that holds it or in none.
    for (const std::uint32_t k : finding.foundValues) holders.Add(AsRead(finding.input.values[k], order), i);
  }
  return std::move(findings_);
}

std::string FormatChance(double chance) {
  if (chance < finding_thresholds::kChanceFloor) return "< 1e-12";
  if (chance >= 1.0) return "1";
  char text[32];
  std::snprintf(text, sizeof text, chance >= 0.01 ? "%.2g" : "%.1e", chance);
  return text;
}

}  // namespace vantorel
