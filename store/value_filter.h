// A filter in front of the value search: 2^15 32-bit words (128 KiB, resident in the
// second-level cache), where each stored value sets three bits of one word, the word
// and the bits picked by two multiply-add hashes of the whole value. Never gives a
// false "absent". Built on one thread; immutable afterwards, so any number of scan
// threads may read it.
#pragma once

#include <cstdint>
#include <vector>

namespace vantorel {

class ValueFilter {
 public:
  static constexpr unsigned kWordBits = 15;
  static constexpr std::uint32_t kWordCount = 1u << kWordBits;

  // Sets the bits of exactly these values (an empty set turns every value away). Of a
  // few sets of hash constants it keeps the one that lets through the least of the
  // values ordinary files are full of (zero, all ones, single bytes, repeated bytes)
  // when they are not stored themselves. Throws std::bad_alloc, leaving the filter
  // letting everything pass.
  void Build(const std::vector<std::uint32_t>& values);
  // Lets every value through until the next Build (the table changed unsorted).
  void Invalidate() { passAll_ = true; }
  bool passesAll() const { return passAll_; }

  // False only for a value that is not stored.
  bool MayContain(std::uint32_t value) const { return passAll_ || Passes(value); }

  // The pieces the scan's kernels repeat lane by lane. Both hashes are multiply-add, so
  // that zero, which a multiplication alone sends to word 0 and bit 0, goes wherever
  // the chosen constants put it. words() is kWordCount words once Build has run and
  // nullptr before.
  struct Hash {
    std::uint32_t multiplier;
    std::uint32_t addend;
    std::uint32_t operator()(std::uint32_t x) const { return x * multiplier + addend; }
  };
  static std::uint32_t WordOf(std::uint32_t value, Hash hash) { return hash(value) >> (32 - kWordBits); }
  static std::uint32_t BitsOf(std::uint32_t value, Hash hash) {
    const std::uint32_t h = hash(value);
    return 1u << (h >> 27) | 1u << ((h >> 22) & 31) | 1u << ((h >> 17) & 31);
  }
  const std::uint32_t* words() const { return words_.empty() ? nullptr : words_.data(); }
  Hash wordHash() const { return wordHash_; }
  Hash bitHash() const { return bitHash_; }

 private:
  bool Passes(std::uint32_t value) const {
    const std::uint32_t bits = BitsOf(value, bitHash_);
    return (words_[WordOf(value, wordHash_)] & bits) == bits;
  }
  void Fill(const std::vector<std::uint32_t>& values, Hash wordHash, Hash bitHash);

  std::vector<std::uint32_t> words_;
  Hash wordHash_{0, 0};
  Hash bitHash_{0, 0};
  bool passAll_ = true;
};

}  // namespace vantorel
