#include "store/constant_store.h"

#include <algorithm>
#include <new>

#include "platform/alert.h"
#include "platform/fault_injection.h"

namespace vantorel {
namespace {

const std::string kEmptyText;

// FindValue's binary search: both ends of the remaining range are compared before it
// is bisected, so a value outside the table's range costs two comparisons.
template <typename ValueAt>
int SearchSorted(std::uint32_t count, std::uint32_t value, std::uint32_t& index, ValueAt at) {
  if (count == 0) return 0;
  std::uint32_t lo = 0;
  std::uint32_t hi = count - 1;
  for (;;) {
    const std::uint32_t low = at(lo);
    if (value == low) return index = lo, 1;
    if (value < low) return 0;
    const std::uint32_t high = at(hi);
    if (value == high) return index = hi, 1;
    if (value > high) return 0;
    const std::uint32_t m = lo + (hi - lo) / 2;
    const std::uint32_t middle = at(m);
    if (value < middle) {
      hi = m - 1;
    } else if (value == middle) {
      return index = m, 1;
    } else {
      lo = m + 1;
    }
    if (lo == hi) return 0;
  }
}

}  // namespace

int ConstantStore::AppendGroup(std::string name) {
  if (groupNames_.size() >= kMaxGroups) return -1;
  try {
    groupNames_.push_back(std::move(name));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return static_cast<int>(groupNames_.size() - 1);
}

int ConstantStore::FindGroup(std::string_view name) const {
  for (std::size_t g = 0; g < groupNames_.size(); ++g) {
    if (groupNames_[g] == name) return static_cast<int>(g);
  }
  return -1;
}

int ConstantStore::HasDescription(std::string_view text) const {
  return std::find(descriptions_.begin(), descriptions_.end(), text) != descriptions_.end() ? 1 : 0;
}

int ConstantStore::FindOrAppendDescription(std::string text) {
  const auto it = std::find(descriptions_.begin(), descriptions_.end(), text);
  if (it != descriptions_.end()) return static_cast<int>(it - descriptions_.begin());
  if (descriptions_.size() >= kMaxDescriptions) return -1;
  try {
    descriptions_.push_back(std::move(text));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return static_cast<int>(descriptions_.size() - 1);
}

bool ConstantStore::AddValue(std::uint32_t value, std::uint16_t group, std::uint16_t desc) {
  // The table may be unsorted here (a commit sorts only after its last value).
  const std::uint32_t found = EntryOf(value);
  const auto it = found == ValueIndex::kNoEntry ? entries_.end() : entries_.begin() + found;
  try {
    if (CheckFault(FaultPoint::Allocate)) throw std::bad_alloc();
    if (it != entries_.end()) {
      if (it->refs.size() >= kMaxRefs) return false;
      it->refs.push_back(GroupRef{group, desc});  // strong guarantee: unchanged on failure
      return true;
    }
    ValueEntry fresh;
    fresh.value = value;
    fresh.refs.push_back(GroupRef{group, desc});
    entries_.push_back(std::move(fresh));
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return false;
  }
  // A failed insert only costs later additions their speed: they walk the table.
  added_.Insert(value, static_cast<std::uint32_t>(entries_.size() - 1));
  return true;
}

std::uint32_t ConstantStore::EntryOf(std::uint32_t value) const {
  std::uint32_t from = 0;
  if (search_ != nullptr) {
    const std::uint32_t e = search_->index().Find(value);
    if (e != ValueIndex::kNoEntry) return e;
    from = search_->size();
  }
  if (added_.valid()) return added_.Find(value);
  for (std::uint32_t e = from; e < entries_.size(); ++e) {
    if (entries_[e].value == value) return e;
  }
  return ValueIndex::kNoEntry;
}

void ConstantStore::SortValues() {
  // Entries hold distinct values, so every sort gives the same order (any stable or
  // unstable algorithm, this one or a quicksort); an entry moves with its references.
  std::sort(entries_.begin(), entries_.end(),
            [](const ValueEntry& a, const ValueEntry& b) { return a.value < b.value; });
  RebuildSearch();
}

void ConstantStore::RebuildSearch() {
  search_.reset();  // released first: the old one and the new one need not fit together
  std::vector<std::uint32_t> values;
  try {
    values.resize(entries_.size());
  } catch (const std::bad_alloc&) {
    values.clear();
  }
  if (values.size() == entries_.size()) {
    for (std::size_t e = 0; e < entries_.size(); ++e) values[e] = entries_[e].value;
    search_ = ValueSearch::Build(std::move(values));
  }
  if (search_ != nullptr) {
    added_.Rebuild({});  // nothing added since
  } else {
    // Without it the search reads the entries themselves, AddValue walks them and the
    // scan takes the plain path.
    added_.Invalidate();
  }
}

void ConstantStore::RecomputeTotals() {
  try {
    perGroupTotals_.assign(groupNames_.size(), 0);
  } catch (const std::bad_alloc&) {
    perGroupTotals_.clear();
    ReportOutOfMemory();
    return;
  }
  for (const std::string& name : groupNames_) {
    maxGroupNameLen_ = std::max(maxGroupNameLen_, static_cast<int>(name.size()));
  }
  for (const ValueEntry& e : entries_) {
    for (const GroupRef& r : e.refs) {
      // A 16-bit total wraps like the counter it is; references to groups that do not
      // exist are never admitted, but are passed over here all the same.
      if (r.group < perGroupTotals_.size()) ++perGroupTotals_[r.group];
    }
  }
}

int ConstantStore::FindValueSorted(std::uint32_t value, std::uint32_t& index) const {
  if (const ValueSearch* fast = search(); fast != nullptr) {
    const std::uint32_t* values = fast->values().data();
    return SearchSorted(entryCount(), value, index, [values](std::uint32_t i) { return values[i]; });
  }
  const ValueEntry* entries = entries_.data();
  return SearchSorted(entryCount(), value, index,
                      [entries](std::uint32_t i) { return entries[i].value; });
}

const std::string& ConstantStore::DescriptionFor(std::uint32_t entry, std::uint16_t group) const {
  const int d = DescriptionIndexFor(entry, group);
  if (d < 0 || static_cast<std::size_t>(d) >= descriptions_.size()) return kEmptyText;
  return descriptions_[static_cast<std::size_t>(d)];
}

int ConstantStore::DescriptionIndexFor(std::uint32_t entry, std::uint16_t group) const {
  if (entry >= entries_.size()) return -1;
  for (const GroupRef& r : entries_[entry].refs) {
    if (r.group == group) return r.desc;
  }
  return -1;
}

}  // namespace vantorel
