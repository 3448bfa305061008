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
  const std::vector<OccurrenceBuilder::Value>& weakness = hits.builder_.values();
  for (std::size_t i = 0; i < input.values.size(); ++i) {
    const FindingValue& v = input.values[i];
    valueHits.push_back({v.fileHits, i < weakness.size() && weakness[i].weak});
    finding.hits += v.fileHits;
    if (v.fileHits > 0) ++finding.found;
  }
  finding.inOccurrence = hits.builder_.inOccurrence();
  ChanceModel model(std::move(valueHits), offsets_);
  // The widest need per window first, so that each window's tail is built once (and
  // none for occurrences the fill bound settles alone, see ChanceModel::Chance).
  std::map<std::uint64_t, std::uint32_t> widest;
  for (const Occurrence& o : finding.occurrences) {
    if (2.0 * model.Fill(o.distinct, o.span()) < finding_thresholds::kChanceFloor) continue;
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
  finding.blockValues.assign(input.blocks.size(), 0);
  for (const FindingValue& v : input.values) {
    if (v.block < finding.blockValues.size()) ++finding.blockValues[v.block];
  }
  finding.input = std::move(input);
  findings_.push_back(std::move(finding));
}

namespace {

bool IsTable(const Occurrence& o) { return o.chance < finding_thresholds::kPresentChance; }

// Share of the values of the blocks an occurrence touches that it holds: 1 for a whole
// table, less for a part of a larger one.
double Coverage(const Occurrence& o, const GroupFinding& finding) {
  std::uint64_t values = 0;
  for (const std::uint16_t b : o.blocks) values += b < finding.blockValues.size() ? finding.blockValues[b] : 0;
  return static_cast<double>(o.distinct) / static_cast<double>(std::max<std::uint64_t>(values, 1));
}

// True when a table occurrence of `other` (a group taken before `finding`) overlaps `o`
// with as many distinct values or more and `o` holds less than kOwnTableShare times the
// share of its blocks that the other's holds of its own.
bool Explains(const GroupFinding& other, const Occurrence& o, const GroupFinding& finding) {
  const std::vector<Occurrence>& list = other.occurrences;
  // Occurrences of one group are disjoint and ascending: the first that ends at or after
  // o starts is the first that may overlap it.
  auto it = std::lower_bound(list.begin(), list.end(), o.first,
                             [](const Occurrence& x, std::uint32_t first) { return x.last + 3 < first; });
  for (; it != list.end() && it->first <= o.last + 3; ++it) {
    if (!IsTable(*it) || it->distinct < o.distinct) continue;
    if (Coverage(o, finding) < finding_thresholds::kOwnTableShare * Coverage(*it, other)) return true;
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
  // then the larger share of its blocks the best table holds (SHA-256's K before
  // SHA-512's high halves of it), then little-endian first, then in the order closed.
  std::stable_sort(candidates.begin(), candidates.end(), [&](std::size_t a, std::size_t b) {
    const GroupFinding& x = findings_[a];
    const GroupFinding& y = findings_[b];
    if (x.tableLikely != y.tableLikely) return x.tableLikely;
    if (x.found != y.found) return x.found > y.found;
    const double cx = x.best < 0 ? 0.0 : Coverage(x.occurrences[static_cast<std::size_t>(x.best)], x);
    const double cy = y.best < 0 ? 0.0 : Coverage(y.occurrences[static_cast<std::size_t>(y.best)], y);
    if (cx != cy) return cx > cy;
    return x.input.order < y.input.order;
  });
  // value as read -> the taken groups that hold it
  std::unordered_map<std::uint32_t, std::vector<std::size_t>> holders;
  std::vector<std::size_t> taken;
  for (const std::size_t i : candidates) {
    GroupFinding& finding = findings_[i];
    const ByteOrder order = finding.input.order;
    // A group judged a table is another's when each of its tables lies in a table of a
    // group taken before it; a group seen by chance, when groups taken hold each of its
    // values found.
    bool covered = true;
    std::vector<std::size_t> with;
    if (finding.tableLikely) {
      for (const Occurrence& o : finding.occurrences) {
        if (!IsTable(o)) continue;
        bool explained = false;
        for (const std::size_t other : taken) {
          if (Explains(findings_[other], o, finding)) {
            with.push_back(other);
            explained = true;
          }
        }
        if (!explained) {
          covered = false;
          break;
        }
      }
      for (std::size_t k = 0; covered && k < finding.input.values.size(); ++k) {
        const FindingValue& v = finding.input.values[k];
        if (k < finding.inOccurrence.size() && finding.inOccurrence[k] && !IsWeakValue(v.value) &&
            holders.find(AsRead(v, order)) == holders.end()) {
          covered = false;
        }
      }
    } else {
      for (const FindingValue& v : finding.input.values) {
        if (v.fileHits == 0) continue;
        const auto it = holders.find(AsRead(v, order));
        if (it == holders.end()) {
          covered = false;
          break;
        }
        with.insert(with.end(), it->second.begin(), it->second.end());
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
