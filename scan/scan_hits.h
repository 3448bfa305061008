// The results of one scan: one hit list per entry of the store it scanned, each the
// file offsets at which the scan found the entry's value, newest (highest) first, and
// the pool of 8-byte nodes they live in. The store stays untouched by a scan, so one
// store serves any number of scans, each with its own ScanHits. Entries are named by
// their index in the store as it was when ClearAllHits sized the lists; FollowStore
// carries the lists over to a store that has since gained entries. The entries with
// hits are kept apart as they gain their first, so that clearing for the next scan
// and listing what was found cost in proportion to the hits, not to the store: one
// ScanHits reused from file to file pays for the store's size once. Not thread-safe:
// while a scan records into it nothing else may touch it. No exception leaves it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "scan/hit_pool.h"
#include "store/constant_store.h"

namespace vantorel {

struct HitList {
  std::uint32_t head = kNoNode;  // first node, or kNoNode
  std::uint32_t count = 0;
};

// An entry with at least one hit, and its value when it gained the first.
struct TouchedEntry {
  std::uint32_t entry;
  std::uint32_t value;
};

class ScanHits {
 public:
  // Most hits one scan may hold (see HitPool::kCapacity).
  static constexpr std::uint64_t kCapacity = HitPool::kCapacity;
  static constexpr unsigned kBlockShift = HitPool::kShift;
  static constexpr std::uint32_t kBlockSize = HitPool::kBlockSize;

  ScanHits() = default;
  ScanHits(const ScanHits&) = delete;
  ScanHits& operator=(const ScanHits&) = delete;
  ScanHits(ScanHits&&) noexcept = default;
  ScanHits& operator=(ScanHits&&) noexcept = default;

  // Releases every hit and starts one empty list per entry of `store` (which must be
  // sorted, as a scan needs it, and stay unchanged until the scan has recorded its
  // hits). False when memory ran out for the lists: there are then none, and every
  // entry reads as having no hits.
  bool ClearAllHits(const ConstantStore& store);
  // Pushes the offset at the front of the entry's hit list. False when memory ran out
  // (the list is unchanged).
  bool AddHit(std::uint32_t entry, std::uint32_t offset);
  // 1 if the entry has at least one hit and a reference to the group in `store`, else 0.
  int HasHitInGroup(const ConstantStore& store, std::uint16_t group, std::uint32_t entry) const;
  // The entry's first hit node when `node` is nullptr, else the one after `node`;
  // nullptr at the end, and for an entry these results have no list for.
  const HitNode* NextHit(std::uint32_t entry, const HitNode* node) const;
  // Calls visit(slot, offset) for each hit of the entry, newest first, where `slot` is
  // the hit's place in the pool: hits take slots in the order they were recorded, so a
  // scan on one thread, which records them by ascending offset, leaves them in that
  // order (a split scan's blocks go in by worker, not by offset). Every slot is below
  // slotEnd().
  template <typename Visit>
  void ForEachHit(std::uint32_t entry, Visit&& visit) const {
    if (entry >= lists_.size()) return;
    for (std::uint32_t at = lists_[entry].head; at != kNoNode;) {
      const HitNode& node = pool_.At(at).node;
      visit(at, node.item);
      at = node.next;
    }
  }
  std::uint64_t slotEnd() const { return pool_.end(); }
  // Hits of one entry; 0 for an entry these results have no list for.
  std::uint32_t HitCount(std::uint32_t entry) const { return entry < lists_.size() ? lists_[entry].count : 0; }
  // Total number of hits recorded since the last ClearAllHits.
  std::uint64_t hitTotal() const { return pool_.size(); }
  // Every entry with at least one hit, each once, in the order they gained their
  // first (not sorted).
  std::span<const TouchedEntry> touchedEntries() const { return touched_; }

  // After the store the hits were recorded against has changed its entries while no
  // scan ran (a commit sorted new values in, or read the database again), moves each
  // list to its value's new entry index, so that hits stay with their values and new
  // entries have none. The store must be sorted. False when memory ran out: the results
  // are then cleared.
  bool FollowStore(const ConstantStore& store);

  // For a scan split into ranges. AdoptBlock takes over a block of kBlockSize slots
  // whose first `filled` hold RecordedHits and returns the index of its first slot, or
  // kNoNode when the pool cannot take it. LinkAdopted then turns one such slot into a
  // node at the front of its entry's list, as AddHit would have pushed its offset; call
  // it in ascending offset order.
  std::uint32_t AdoptBlock(std::unique_ptr<HitSlot[]> block, std::uint32_t filled) {
    return pool_.Adopt(std::move(block), filled);
  }
  void LinkAdopted(std::uint32_t slot) {
    HitSlot& at = pool_.At(slot);
    const RecordedHit hit = at.recorded;
    HitList& list = lists_[hit.entry];
    if (list.count == 0) Touch(hit.entry);
    at.node = HitNode{list.head, hit.offset};
    list.head = slot;
    ++list.count;
    pool_.MarkUsed();
  }

 private:
  void Release();
  // Records an entry's first hit. touched_ has room for every entry (ClearAllHits
  // reserves it), so this never allocates.
  void Touch(std::uint32_t entry) { touched_.push_back(TouchedEntry{entry, store_->entry(entry).value}); }

  // Every list not named in touched_ is empty.
  std::vector<HitList> lists_;
  std::vector<TouchedEntry> touched_;
  // The store of the scan being recorded, read for the values of touched entries.
  const ConstantStore* store_ = nullptr;
  HitPool pool_;
};

}  // namespace vantorel
