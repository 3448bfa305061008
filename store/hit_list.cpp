#include "store/hit_list.h"

#include <new>

namespace vantorel {

std::uint32_t HitPool::Allocate(std::uint32_t next, std::uint32_t item) {
  if (used_ >= kCapacity) return kNoNode;
  const std::uint64_t index = used_;
  const std::size_t block = static_cast<std::size_t>(index >> kShift);
  if (block == blocks_.size()) {
    // Blocks are never moved, so nodes stay put and growth costs no copy of the hits.
    std::unique_ptr<HitNode[]> fresh(new (std::nothrow) HitNode[kBlockSize]);
    if (!fresh) return kNoNode;
    try {
      blocks_.push_back(std::move(fresh));
    } catch (const std::bad_alloc&) {
      return kNoNode;
    }
  }
  blocks_[block][index & kMask] = HitNode{next, item};
  ++used_;
  return static_cast<std::uint32_t>(index);
}

void HitPool::Clear() {
  blocks_.clear();
  blocks_.shrink_to_fit();
  used_ = 0;
}

}  // namespace vantorel
