// Hit lists: per value entry, the file offsets at which a scan found the value, newest
// first. All nodes of a store live in one HitPool of fixed-size blocks (8 bytes a node,
// blocks a split scan's workers filled taken over whole), so a hit is a push with no
// allocation of its own and nodes stay put until the pool is cleared. Not thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vantorel {

inline constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;

struct HitNode {
  std::uint32_t next;  // pool index of the following node, or kNoNode
  std::uint32_t item;  // a file offset (or, for other users, any 32-bit number)
};

class HitPool {
 public:
  static constexpr unsigned kShift = 16;
  static constexpr std::uint32_t kBlockSize = 1u << kShift;

  // Index of a new node holding (next, item), or kNoNode when memory ran out.
  std::uint32_t Allocate(std::uint32_t next, std::uint32_t item);
  const HitNode& At(std::uint32_t index) const { return blocks_[index >> kShift][index & kMask]; }
  HitNode& At(std::uint32_t index) { return blocks_[index >> kShift][index & kMask]; }
  // Takes over a block of kBlockSize nodes whose first `filled` were written elsewhere
  // (a range worker's hits), without copying them: returns the index of its first
  // node, or kNoNode (the block is released) when the index space or memory ran out.
  // The nodes count as used only once MarkUsed says so; Allocate goes on after them.
  std::uint32_t Adopt(std::unique_ptr<HitNode[]> block, std::uint32_t filled);
  void MarkUsed() { ++used_; }
  // Releases every node at once.
  void Clear();
  std::uint64_t size() const { return used_; }
  // Most nodes the pool holds: the 32-bit index space less the terminator, or in a
  // 32-bit process 768 MiB of nodes, so running out of hits leaves the program the
  // address space it needs to go on.
  static constexpr std::uint64_t kCapacity =
      sizeof(void*) == 4 ? (std::uint64_t{96} << 20) : 0xFFFFFFFFull;

 private:
  static constexpr std::uint32_t kMask = kBlockSize - 1;
  std::vector<std::unique_ptr<HitNode[]>> blocks_;
  std::uint64_t next_ = 0;  // index the next Allocate fills
  std::uint64_t used_ = 0;  // nodes in use
};

struct HitList {
  std::uint32_t head = kNoNode;  // first node, or kNoNode
  std::uint32_t count = 0;
};

}  // namespace vantorel
