// An exact hash of the store's values: value -> entry index, open addressing with
// linear probing, never more than half full. It answers what a walk or a binary search
// of the entries would (values are distinct), in one or two probes. Owned by the store,
// changed on its thread; while nothing inserts, any number of scan threads may read it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vantorel {

class ValueIndex {
 public:
  static constexpr std::uint32_t kNoEntry = 0xFFFFFFFFu;

  // Indexes values[i] as entry i; the values must be distinct. False when memory ran
  // out: the index is then invalid until the next successful Rebuild.
  bool Rebuild(std::span<const std::uint32_t> values);
  // Adds one value that is not indexed yet as `entry`, doubling the table when it
  // would pass half full. False when memory ran out; the index is then invalid.
  bool Insert(std::uint32_t value, std::uint32_t entry);
  void Invalidate();
  bool valid() const { return valid_; }

  // The entry of `value`, or kNoEntry. Needs a valid index.
  std::uint32_t Find(std::uint32_t value) const {
    if (slots_.empty()) return kNoEntry;
    for (std::uint32_t at = SlotOf(value);; at = (at + 1) & mask_) {
      const Slot& slot = slots_[at];
      if (slot.entry == kNoEntry || slot.value == value) return slot.entry;
    }
  }

 private:
  struct Slot {
    std::uint32_t value;
    std::uint32_t entry;
  };
  std::uint32_t SlotOf(std::uint32_t value) const { return (value * 0x9E3779B1u) >> shift_; }
  bool Resize(std::size_t slotCount);
  void Place(std::uint32_t value, std::uint32_t entry);

  std::vector<Slot> slots_;
  std::uint32_t mask_ = 0;
  unsigned shift_ = 32;
  std::uint32_t used_ = 0;
  bool valid_ = true;  // an empty index of an empty store is exact
};

}  // namespace vantorel
