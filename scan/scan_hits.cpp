#include "scan/scan_hits.h"

#include <algorithm>
#include <new>

namespace vantorel {

void ScanHits::Release() {
  lists_.clear();
  lists_.shrink_to_fit();
  touched_.clear();
  touched_.shrink_to_fit();
  store_ = nullptr;
  pool_.Clear();
}

bool ScanHits::ClearAllHits(const ConstantStore& store) {
  pool_.Clear();
  for (const TouchedEntry& t : touched_) lists_[t.entry] = HitList{};
  touched_.clear();
  const std::uint32_t count = store.entryCount();
  try {
    // Growing the lists adds empty ones; shrinking drops only empty ones.
    if (lists_.size() != count) lists_.resize(count);
    touched_.reserve(count);
  } catch (const std::bad_alloc&) {
    Release();
    return false;
  }
  store_ = &store;
  return true;
}

bool ScanHits::AddHit(std::uint32_t entry, std::uint32_t offset) {
  HitList& list = lists_[entry];
  const std::uint32_t node = pool_.Allocate(list.head, offset);
  if (node == kNoNode) return false;
  if (list.count == 0) Touch(entry);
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
  bool same = count == lists_.size();
  for (const TouchedEntry& t : touched_) same = same && store.entry(t.entry).value == t.value;
  if (same) return true;  // no entry with hits moved
  try {
    std::vector<HitList> lists(count);
    std::vector<TouchedEntry> touched;
    touched.reserve(count);
    // A value the store no longer holds (a database read again that lacks it) takes
    // its hits with it; they stay in the pool, counted in the total, but unlisted.
    for (const TouchedEntry& t : touched_) {
      std::uint32_t moved = 0;
      if (store.FindValueSorted(t.value, moved) == 0) continue;
      lists[moved] = lists_[t.entry];
      touched.push_back(TouchedEntry{moved, t.value});
    }
    lists_ = std::move(lists);
    touched_ = std::move(touched);
  } catch (const std::bad_alloc&) {
    Release();
    return false;
  }
  store_ = &store;
  return true;
}

}  // namespace vantorel
