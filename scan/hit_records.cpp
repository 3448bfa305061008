/*
 * Grants hits from a shared atomic counter and adds blocks to a worker's records.
 */
#include "scan/hit_records.h"

namespace vantorel {

std::uint32_t HitBudget::Take() {
  std::uint64_t left = left_.load(std::memory_order_relaxed);
  for (;;) {
    if (left == 0) return 0;
    const std::uint64_t share = left / 64;
    const std::uint64_t granted = share == 0 ? 1 : share > 65536 ? 65536 : share;
    // A failed exchange reloads left, so the grant is worked out afresh: 6400 left grants 100, 63
    // grants 1.
    if (left_.compare_exchange_weak(left, left - granted, std::memory_order_relaxed)) {
      return static_cast<std::uint32_t>(granted);
    }
  }
}

bool HitRecords::Grow() {
  if (!AppendHitBlock(blocks_)) return false;
  fill_ = 0;
  return true;
}

}  // namespace vantorel
