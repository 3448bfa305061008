#include "scan/findings.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "scan/chance_model.h"
#include "scan/finding_thresholds.h"

namespace vantorel {

GroupHits FindingsBuilder::Open(const FindingInput& input, HitDirection direction) const {
  std::vector<OccurrenceBuilder::Value> values;
  values.reserve(input.values.size());
  for (const FindingValue& v : input.values) values.push_back({v.block, IsWeakValue(v.value)});
  return GroupHits(OccurrenceBuilder(std::move(values), static_cast<std::uint16_t>(input.blocks.size()),
                                     direction));
}

void FindingsBuilder::Close(FindingInput input, GroupHits hits) {
  GroupFinding finding;
  finding.occurrences = hits.builder_.Finish();
  std::vector<ChanceModel::Value> valueHits;
  valueHits.reserve(input.values.size());
  for (const FindingValue& v : input.values) {
    valueHits.push_back({v.fileHits, IsWeakValue(v.value)});
    finding.hits += v.fileHits;
    if (v.fileHits > 0) ++finding.found;
  }
  ChanceModel model(std::move(valueHits), offsets_);
  // The widest need per window first, so that each window's tail is built once.
  std::map<std::uint64_t, std::uint32_t> widest;
  for (const Occurrence& o : finding.occurrences) {
    std::uint32_t& most = widest[ChanceModel::WindowFor(o.span())];
    most = std::max(most, o.strong);
  }
  for (const auto& [window, strong] : widest) model.CoOccurrence(strong, static_cast<std::uint32_t>(window));
  for (std::size_t i = 0; i < finding.occurrences.size(); ++i) {
    Occurrence& o = finding.occurrences[i];
    o.chance = model.Chance(o);
    if (finding.best < 0) {
      finding.best = static_cast<int>(i);
      continue;
    }
    const Occurrence& best = finding.occurrences[static_cast<std::size_t>(finding.best)];
    if (o.chance < best.chance || (o.chance == best.chance && o.distinct > best.distinct)) {
      finding.best = static_cast<int>(i);
    }
  }
  finding.tableLikely = finding.bestChance() < finding_thresholds::kPresentChance;
  finding.input = std::move(input);
  findings_.push_back(std::move(finding));
}

namespace {

bool IsTable(const Occurrence& o) { return o.chance < finding_thresholds::kPresentChance; }

// Share of its group's values an occurrence holds.
double Coverage(const Occurrence& o, const GroupFinding& finding) {
  return static_cast<double>(o.distinct) / static_cast<double>(std::max<std::size_t>(finding.input.values.size(), 1));
}

// True when a table occurrence of `other` (a group taken before `finding`) overlaps `o`
// and accounts for as much: more distinct values, or as many and a larger share of its
// group, or as many and an equal share (the group taken first keeps the table).
bool Explains(const GroupFinding& other, const Occurrence& o, const GroupFinding& finding) {
  const std::vector<Occurrence>& list = other.occurrences;
  // Occurrences of one group are disjoint and ascending: the first that ends at or after
  // o starts is the first that may overlap it.
  auto it = std::lower_bound(list.begin(), list.end(), o.first,
                             [](const Occurrence& x, std::uint32_t first) { return x.last + 3 < first; });
  for (; it != list.end() && it->first <= o.last + 3; ++it) {
    if (!IsTable(*it)) continue;
    if (it->distinct > o.distinct) return true;
    if (it->distinct == o.distinct && Coverage(*it, other) >= Coverage(o, finding)) return true;
  }
  return false;
}

// The value as the scan read it (little-endian), so that one table read as two groups
// in two orders (a table and its bytes-swapped twin) is one table.
std::uint32_t AsRead(const FindingValue& v, ByteOrder order) {
  return order == ByteOrder::Big ? SwapBytes(v.value) : v.value;
}

}  // namespace

std::vector<GroupFinding> FindingsBuilder::Finish() {
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < findings_.size(); ++i) {
    if (findings_[i].found > 0) candidates.push_back(i);
  }
  // Tables first, then the groups seen by chance; within each, most values found first,
  // then little-endian first, then in the order closed.
  std::stable_sort(candidates.begin(), candidates.end(), [&](std::size_t a, std::size_t b) {
    const GroupFinding& x = findings_[a];
    const GroupFinding& y = findings_[b];
    if (x.tableLikely != y.tableLikely) return x.tableLikely;
    if (x.found != y.found) return x.found > y.found;
    return x.input.order < y.input.order;
  });
  // value as read -> the taken groups that hold it
  std::unordered_map<std::uint32_t, std::vector<std::size_t>> holders;
  for (const std::size_t i : candidates) {
    GroupFinding& finding = findings_[i];
    const ByteOrder order = finding.input.order;
    bool covered = true;
    std::vector<std::size_t> with;
    for (const FindingValue& v : finding.input.values) {
      if (v.fileHits == 0) continue;
      const auto it = holders.find(AsRead(v, order));
      if (it == holders.end()) {
        covered = false;
        break;
      }
      with.insert(with.end(), it->second.begin(), it->second.end());
    }
    std::sort(with.begin(), with.end());
    with.erase(std::unique(with.begin(), with.end()), with.end());
    // A table of its own, even of values others hold, keeps the group present (SHA-256's
    // K beside SHA-512's): every table of it must lie in a larger one of those groups.
    if (covered && finding.tableLikely) {
      for (const Occurrence& o : finding.occurrences) {
        if (!IsTable(o)) continue;
        const bool explained = std::any_of(with.begin(), with.end(),
                                           [&](std::size_t other) { return Explains(findings_[other], o, finding); });
        if (!explained) {
          covered = false;
          break;
        }
      }
    }
    if (covered) {
      finding.sharedWith = std::move(with);
      continue;
    }
    if (!finding.tableLikely) continue;
    for (const FindingValue& v : finding.input.values) holders[AsRead(v, order)].push_back(i);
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
