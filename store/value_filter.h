// A bitmap in front of the value search: one bit per hash bucket of a 32-bit value,
// set for every stored value, so most absent values are turned away with one load and
// no branch into the binary search. Never gives a false "absent". Immutable during a
// scan, so any number of threads may read it.
#pragma once

#include <cstdint>
#include <vector>

namespace vantorel {

class ValueFilter {
 public:
  static constexpr unsigned kBits = 20;  // 128 KiB: stays in the second-level cache

  // Sets the bits of exactly these values; an empty set turns every value away.
  void Build(const std::vector<std::uint32_t>& values);
  // Lets every value through until the next Build (the table changed unsorted).
  void Invalidate() { passAll_ = true; }
  static std::uint32_t Bucket(std::uint32_t value) {
    return (value * 0x9E3779B1u) >> (32 - kBits);
  }
  bool MayContain(std::uint32_t value) const {
    if (passAll_) return true;
    if (words_.empty()) return false;
    const std::uint32_t b = Bucket(value);
    return (words_[b >> 6] >> (b & 63)) & 1u;
  }
  const std::uint64_t* words() const { return words_.data(); }

 private:
  std::vector<std::uint64_t> words_;
  bool passAll_ = false;
};

}  // namespace vantorel
