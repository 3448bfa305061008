// Hit lists: per value entry, the file offsets at which a scan found the value, walked
// newest first. All nodes of a store live in one HitPool of fixed-size blocks, 8 bytes
// a node, so recording a hit is a push at the front with no heap allocation of its own
// and node addresses stay valid until the pool is cleared. Not thread-safe.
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
  // Index of a new node holding (next, item), or kNoNode when memory ran out.
  std::uint32_t Allocate(std::uint32_t next, std::uint32_t item);
  const HitNode& At(std::uint32_t index) const { return blocks_[index >> kShift][index & kMask]; }
  // Releases every node at once.
  void Clear();
  std::uint64_t size() const { return used_; }
  // Most nodes the pool holds: the 32-bit index space less the terminator, or in a
  // 32-bit process 768 MiB of nodes, so running out of hits leaves the program the
  // address space it needs to go on.
  static constexpr std::uint64_t kCapacity =
      sizeof(void*) == 4 ? (std::uint64_t{96} << 20) : 0xFFFFFFFFull;

 private:
  static constexpr unsigned kShift = 16;
  static constexpr std::uint32_t kBlockSize = 1u << kShift;
  static constexpr std::uint32_t kMask = kBlockSize - 1;
  std::vector<std::unique_ptr<HitNode[]>> blocks_;
  std::uint64_t used_ = 0;
};

struct HitList {
  std::uint32_t head = kNoNode;  // first node, or kNoNode
  std::uint32_t count = 0;
};

}  // namespace vantorel
