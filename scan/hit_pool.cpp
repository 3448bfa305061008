/*
 * Hands out slots by a running index whose low 16 bits pick the slot and the rest the block;
 * Allocate fills them singly, Adopt appends a whole block.
 */
#include "scan/hit_pool.h"

#include <new>

namespace vantorel {

bool AppendHitBlock(HitBlocks& blocks) {
  std::unique_ptr<HitSlot[]> fresh(new (std::nothrow) HitSlot[HitPool::kBlockSize]);
  if (!fresh) return false;
  try {
    blocks.push_back(std::move(fresh));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

std::uint32_t HitPool::Allocate(std::uint32_t next, std::uint32_t item) {
  // Both limits are needed: the gaps Adopt leaves push next_ ahead of used_, so indexes can run
  // out before the node count does.
  if (used_ >= kCapacity || next_ >= kNoNode) return kNoNode;
  const std::uint64_t index = next_;
  const std::size_t block = static_cast<std::size_t>(index >> kShift);
  if (block == blocks_.size() && !AppendHitBlock(blocks_)) return kNoNode;
  blocks_[block][index & kMask].node = HitNode{next, item};
  ++next_;
  ++used_;
  return static_cast<std::uint32_t>(index);
}

std::uint32_t HitPool::Adopt(std::unique_ptr<HitSlot[]> block, std::uint32_t filled) {
  // The adopted block goes after the last one; what the last one had left is unused.
  const std::uint64_t first = std::uint64_t{blocks_.size()} << kShift;
  // A block starting at 0xFFFF0000 is refused, as its last slot would have the index kNoNode.
  if (first + kBlockSize > kNoNode) return kNoNode;
  try {
    blocks_.push_back(std::move(block));
  } catch (const std::bad_alloc&) {
    return kNoNode;
  }
  next_ = first + filled;
  return static_cast<std::uint32_t>(first);
}

void HitPool::Clear() {
  blocks_.clear();
  blocks_.shrink_to_fit();
  next_ = 0;
  used_ = 0;
}

}  // namespace vantorel
