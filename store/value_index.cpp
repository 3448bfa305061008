/*
 * Keeps a linear-probing hash table from value to entry number. Rebuild and Insert both make room
 * through Resize, which swaps the old slots out, allocates new ones and places the old entries
 * again, because the mask and shift have changed. A failed allocation ends in Invalidate, after
 * which Insert refuses until a Rebuild succeeds.
 */
#include "store/value_index.h"

#include <new>

namespace vantorel {
namespace {

// Smallest power of two that keeps `count` values at most half the slots (16 at least).
std::size_t SlotCountFor(std::size_t count) {
  std::size_t slots = 16;
  while (slots / 2 < count) slots *= 2;
  return slots;
}

}  // namespace

void ValueIndex::Invalidate() {
  slots_.clear();
  slots_.shrink_to_fit();
  mask_ = 0;
  shift_ = 32;
  used_ = 0;
  valid_ = false;
}

bool ValueIndex::Resize(std::size_t slotCount) {
  std::vector<Slot> old;
  old.swap(slots_);
  try {
    slots_.assign(slotCount, Slot{0, kNoEntry});
  } catch (const std::bad_alloc&) {
    Invalidate();
    return false;
  }
  unsigned bits = 0;
  while ((std::size_t{1} << bits) < slotCount) ++bits;
  mask_ = static_cast<std::uint32_t>(slotCount - 1);
  shift_ = 32 - bits;
  used_ = 0;
  for (const Slot& slot : old) {
    if (slot.entry != kNoEntry) Place(slot.value, slot.entry);
  }
  return true;
}

void ValueIndex::Place(std::uint32_t value, std::uint32_t entry) {
  std::uint32_t at = SlotOf(value);
  while (slots_[at].entry != kNoEntry) at = (at + 1) & mask_;
  slots_[at] = Slot{value, entry};
  ++used_;
}

bool ValueIndex::Rebuild(std::span<const std::uint32_t> values) {
  slots_.clear();
  if (values.size() >= kNoEntry || !Resize(SlotCountFor(values.size()))) {
    Invalidate();
    return false;
  }
  for (std::size_t i = 0; i < values.size(); ++i) Place(values[i], static_cast<std::uint32_t>(i));
  valid_ = true;
  return true;
}

bool ValueIndex::Insert(std::uint32_t value, std::uint32_t entry) {
  if (!valid_) return false;
  // Growth is decided before placing, so an empty slot is left to end each probe: with 16 slots
  // and 8 used, the ninth value gives 18 > 16 and the table grows to 32.
  if ((std::size_t{used_} + 1) * 2 > slots_.size() && !Resize(SlotCountFor(std::size_t{used_} + 1))) {
    return false;
  }
  Place(value, entry);
  return true;
}

}  // namespace vantorel
