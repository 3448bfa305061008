// Storage for the hits of one scan: fixed-size blocks of 8-byte slots, so that a hit is
// a write with no allocation of its own and slots stay put until the pool is cleared.
// A slot holds either a HitNode (a link of a hit list) or, before a split scan's merge,
// a RecordedHit that a range worker wrote into a block the pool later takes over whole.
// Not thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vantorel {

inline constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;

struct HitNode {
  std::uint32_t next;  // pool index of the following node, or kNoNode
  std::uint32_t item;  // a file offset
};

// A hit as a range worker records it, before it is linked into its entry's list.
struct RecordedHit {
  std::uint32_t entry;
  std::uint32_t offset;
};

// The merge reads a slot's RecordedHit and then writes its HitNode over it.
union HitSlot {
  HitNode node;
  RecordedHit recorded;
};
static_assert(sizeof(HitSlot) == 8, "a hit costs 8 bytes");

// Blocks of HitPool::kBlockSize slots, never moved once made, so that slots stay put and
// growth costs no copy of the hits.
using HitBlocks = std::vector<std::unique_ptr<HitSlot[]>>;
// Appends a new block to `blocks`; false, with `blocks` unchanged, when memory ran out.
bool AppendHitBlock(HitBlocks& blocks);

class HitPool {
 public:
  static constexpr unsigned kShift = 16;
  static constexpr std::uint32_t kBlockSize = 1u << kShift;

  // Index of a new node holding (next, item), or kNoNode when memory ran out.
  std::uint32_t Allocate(std::uint32_t next, std::uint32_t item);
  const HitSlot& At(std::uint32_t index) const { return blocks_[index >> kShift][index & kMask]; }
  HitSlot& At(std::uint32_t index) { return blocks_[index >> kShift][index & kMask]; }
  // Takes over a block of kBlockSize slots whose first `filled` were written elsewhere
  // (a range worker's hits), without copying them: returns the index of its first
  // slot, or kNoNode (the block is released) when the index space or memory ran out.
  // The slots count as used only once MarkUsed says so; Allocate goes on after them.
  std::uint32_t Adopt(std::unique_ptr<HitSlot[]> block, std::uint32_t filled);
  void MarkUsed() { ++used_; }
  // Releases every slot at once.
  void Clear();
  std::uint64_t size() const { return used_; }
  // One past the highest index a node may have: the slots fill in order, with a gap
  // after each block whose end an adopted block left unused.
  std::uint64_t end() const { return next_; }
  // Most nodes the pool holds: the 32-bit index space less the terminator, or in a
  // 32-bit process 768 MiB of nodes, so running out of hits leaves the program the
  // address space it needs to go on.
  static constexpr std::uint64_t kCapacity =
      sizeof(void*) == 4 ? (std::uint64_t{96} << 20) : 0xFFFFFFFFull;

 private:
  static constexpr std::uint32_t kMask = kBlockSize - 1;
  HitBlocks blocks_;
  std::uint64_t next_ = 0;  // index the next Allocate fills
  std::uint64_t used_ = 0;  // nodes in use
};

}  // namespace vantorel
