#include "scan/scan_hits.h"

#include <algorithm>
#include <new>

namespace vantorel {

void ScanHits::Release() {
  lists_.clear();
  lists_.shrink_to_fit();
  values_.clear();
  values_.shrink_to_fit();
  pool_.Clear();
}

bool ScanHits::ClearAllHits(const ConstantStore& store) {
  pool_.Clear();
  try {
    lists_.assign(store.entryCount(), HitList{});
    values_.resize(store.entryCount());
  } catch (const std::bad_alloc&) {
    Release();
    return false;
  }
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) values_[e] = store.entry(e).value;
  return true;
}

bool ScanHits::AddHit(std::uint32_t entry, std::uint32_t offset) {
  HitList& list = lists_[entry];
  const std::uint32_t node = pool_.Allocate(list.head, offset);
  if (node == kNoNode) return false;
  list.head = node;
  ++list.count;
  return true;
}

int ScanHits::HasHitInGroup(const ConstantStore& store, std::uint16_t group, std::uint32_t entry) const {
  if (HitCount(entry) == 0) return 0;
  for (const GroupRef& r : store.entry(entry).refs) {
    if (r.group == group) return 1;
  }
  return 0;
}

const HitNode* ScanHits::NextHit(std::uint32_t entry, const HitNode* node) const {
  std::uint32_t next = kNoNode;
  if (node != nullptr) {
    next = node->next;
  } else if (entry < lists_.size()) {
    next = lists_[entry].head;
  }
  return next == kNoNode ? nullptr : &pool_.At(next).node;
}

bool ScanHits::FollowStore(const ConstantStore& store) {
  const std::uint32_t count = store.entryCount();
  if (values_.empty()) return true;  // no lists to move
  bool same = count == values_.size();
  for (std::uint32_t e = 0; same && e < count; ++e) same = store.entry(e).value == values_[e];
  if (same) return true;  // no entry moved
  try {
    std::vector<HitList> lists(count);
    std::vector<std::uint32_t> values(count);
    // Both tables are sorted by value: one merge walk finds each old entry's new index.
    // A value the store no longer holds (a database read again that lacks it) takes
    // its hits with it; they stay in the pool, counted in the total, but unlisted.
    std::uint32_t old = 0;
    for (std::uint32_t e = 0; e < count; ++e) {
      values[e] = store.entry(e).value;
      while (old < values_.size() && values_[old] < values[e]) ++old;
      if (old < values_.size() && values_[old] == values[e]) lists[e] = lists_[old];
    }
    lists_ = std::move(lists);
    values_ = std::move(values);
  } catch (const std::bad_alloc&) {
    Release();
    return false;
  }
  return true;
}

}  // namespace vantorel
