// The results of one scan: one hit list per entry of the store it scanned, each the
// file offsets at which the scan found the entry's value, newest (highest) first, and
// the pool of 8-byte nodes they live in. The store stays untouched by a scan, so one
// store serves any number of scans, each with its own ScanHits. Entries are named by
// their index in the store as it was when ClearAllHits sized the lists; FollowStore
// carries the lists over to a store that has since gained entries. Not thread-safe:
// while a scan records into it nothing else may touch it. No exception leaves it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "scan/hit_pool.h"
#include "store/constant_store.h"

namespace vantorel {

struct HitList {
  std::uint32_t head = kNoNode;  // first node, or kNoNode
  std::uint32_t count = 0;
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
  // sorted, as a scan needs it). False when memory ran out for the lists: there are
  // then none, and every entry reads as having no hits.
  bool ClearAllHits(const ConstantStore& store);
  // Pushes the offset at the front of the entry's hit list. False when memory ran out
  // (the list is unchanged).
  bool AddHit(std::uint32_t entry, std::uint32_t offset);
  // 1 if the entry has at least one hit and a reference to the group in `store`, else 0.
  int HasHitInGroup(const ConstantStore& store, std::uint16_t group, std::uint32_t entry) const;
  // The entry's first hit node when `node` is nullptr, else the one after `node`;
  // nullptr at the end, and for an entry these results have no list for.
  const HitNode* NextHit(std::uint32_t entry, const HitNode* node) const;
  // Hits of one entry; 0 for an entry these results have no list for.
  std::uint32_t HitCount(std::uint32_t entry) const { return entry < lists_.size() ? lists_[entry].count : 0; }
  // Total number of hits recorded since the last ClearAllHits.
  std::uint64_t hitTotal() const { return pool_.size(); }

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
    at.node = HitNode{list.head, hit.offset};
    list.head = slot;
    ++list.count;
    pool_.MarkUsed();
  }

 private:
  void Release();

  std::vector<HitList> lists_;
  // The value of each entry when the lists were sized, for FollowStore.
  std::vector<std::uint32_t> values_;
  HitPool pool_;
};

}  // namespace vantorel
