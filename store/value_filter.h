// A filter in front of the value search, 256 KiB of 32-bit words: each stored value
// sets three bits (from a hash of it) in the word of its upper three bytes and in that
// of its lower three, so offsets o (even) and o + 1 share a word. Never a false
// "absent". Built on one thread; immutable afterwards, so scan threads may share it.
#pragma once

#include <cstdint>
#include <vector>

namespace vantorel {

class ValueFilter {
 public:
  static constexpr unsigned kWordBits = 16;
  static constexpr std::uint32_t kWordCount = 1u << kWordBits;

  // Sets the bits of exactly these values (an empty set turns every value away). Of a
  // few hash pairs it keeps the one that lets through the fewest of the values ordinary
  // files are full of (zero, all ones, single bytes, repeated bytes) when they are not
  // stored themselves. Throws std::bad_alloc, leaving the filter letting everything pass.
  void Build(const std::vector<std::uint32_t>& values);

  // False only for a value that is not stored: tested in both of its words.
  bool MayContain(std::uint32_t value) const { return passAll_ || BothWordsHold(value); }
  // MayContain for a filter that Build has filled, with no branch.
  bool BothWordsHold(std::uint32_t value) const {
    // Both tests always run (no branch between them): & of their 0/1 values.
    return (static_cast<unsigned>(Passes(value, UpperKey(value))) &
            static_cast<unsigned>(Passes(value, LowerKey(value)))) != 0;
  }
  // The test the scan applies at `offset`: through the upper three bytes at even
  // offsets, the lower three at odd ones. The kernels find exactly these offsets.
  bool MayContainAt(std::uint32_t value, std::uint32_t offset) const {
    return passAll_ || Passes(value, offset & 1 ? LowerKey(value) : UpperKey(value));
  }

  // The pieces the scan's kernels repeat lane by lane. Both hashes are multiply-add, so
  // that zero, which a multiplication alone sends to word 0 and bit 0, goes wherever
  // the chosen constants put it. words() is kWordCount words once Build has run and
  // nullptr before.
  struct Hash {
    std::uint32_t multiplier;
    std::uint32_t addend;
    std::uint32_t operator()(std::uint32_t x) const { return x * multiplier + addend; }
  };
  static std::uint32_t UpperKey(std::uint32_t value) { return value >> 8; }
  static std::uint32_t LowerKey(std::uint32_t value) { return value & 0xFFFFFFu; }
  static std::uint32_t WordOf(std::uint32_t key, Hash hash) { return hash(key) >> (32 - kWordBits); }
  static std::uint32_t BitsOf(std::uint32_t value, Hash hash) {
    const std::uint32_t h = hash(value);
    return 1u << (h >> 27) | 1u << ((h >> 22) & 31) | 1u << ((h >> 17) & 31);
  }
  const std::uint32_t* words() const { return words_.empty() ? nullptr : words_.data(); }
  Hash wordHash() const { return wordHash_; }
  Hash bitHash() const { return bitHash_; }

 private:
  bool Passes(std::uint32_t value, std::uint32_t key) const {
    const std::uint32_t bits = BitsOf(value, bitHash_);
    return (words_[WordOf(key, wordHash_)] & bits) == bits;
  }
  void Fill(const std::vector<std::uint32_t>& values, Hash wordHash, Hash bitHash);

  std::vector<std::uint32_t> words_;
  Hash wordHash_{0, 0};
  Hash bitHash_{0, 0};
  bool passAll_ = true;
};

}  // namespace vantorel
