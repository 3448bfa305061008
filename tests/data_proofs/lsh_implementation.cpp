/*
 * Computes LSH digests of both word widths with one template, whose Shape argument supplies the
 * word type, step count and rotations. Digest pads the message, Compress folds each block into the
 * chaining value cv_, and the two halves of cv_ are XORed into the result. Digest leaves cv_
 * changed, so an object serves one message; Lsh256 and Lsh512 build a new one per call.
 */
#include "tests/data_proofs/lsh_implementation.h"

#include <array>

#include "tests/data_proofs/byte_order.h"

namespace vantorel::data_proofs {
namespace {

// What tells the two widths apart: steps, rotations and the message block.
struct Lsh256Shape {
  using Word = std::uint32_t;
  static constexpr unsigned kSteps = 26;
  static constexpr unsigned kEven[2] = {29, 1}, kOdd[2] = {5, 17};
  static constexpr unsigned kGamma[8] = {0, 8, 16, 24, 24, 16, 8, 0};
};
struct Lsh512Shape {
  using Word = std::uint64_t;
  static constexpr unsigned kSteps = 28;
  static constexpr unsigned kEven[2] = {23, 59}, kOdd[2] = {7, 3};
  static constexpr unsigned kGamma[8] = {0, 16, 32, 48, 8, 24, 40, 56};
};

template <typename Word>
Word Rotl(Word x, unsigned n) {
  constexpr unsigned kBits = 8 * sizeof(Word);
  n %= kBits;
  // Zero is handled apart because shifting by the full word width is undefined, and kGamma does
  // contain zeros.
  return n == 0 ? x : static_cast<Word>((x << n) | (x >> (kBits - n)));
}

template <typename Shape>
class Lsh {
 public:
  using Word = typename Shape::Word;
  using Half = std::array<Word, 16>;  // the left eight words, then the right eight

  // `iv` must hold 16 words. The step constants are only viewed, so the caller's array has to
  // outlive the object.
  Lsh(std::span<const Word> iv, std::span<const Word> stepConstants) : sc_(stepConstants) {
    for (unsigned i = 0; i < 16; ++i) cv_[i] = iv[i];
  }

  Bytes Digest(const Bytes& message, std::size_t digestBytes) {
    constexpr std::size_t kBlock = 32 * sizeof(Word);
    // The message, a 0x80 byte and zeros to a whole number of blocks.
    Bytes padded = message;
    // With 128-byte blocks, 127 bytes become exactly one block, while 128 become 129 and are
    // filled up to 256.
    padded.push_back(0x80);
    while (padded.size() % kBlock != 0) padded.push_back(0);
    for (std::size_t at = 0; at < padded.size(); at += kBlock) Compress(padded.data() + at);
    Bytes digest;
    for (unsigned i = 0; i < 8; ++i) AppendLittleEndian(digest, cv_[i] ^ cv_[8 + i], sizeof(Word));
    // Cuts the 32 or 64 bytes to the length asked for; a greater length would be filled with
    // zeros.
    digest.resize(digestBytes);
    return digest;
  }

 private:
  // One step: the message words XORed in, the mixing with step constant `sc`, and the
  // word permutation.
  void Step(const Half& message, const Word* sc, const unsigned (&rotations)[2]) {
    constexpr unsigned kPermutation[16] = {6, 4, 5, 7, 12, 15, 14, 13, 2, 0, 1, 3, 8, 11, 10, 9};
    for (unsigned i = 0; i < 16; ++i) cv_[i] ^= message[i];
    for (unsigned i = 0; i < 8; ++i) {
      Word l = cv_[i], r = cv_[8 + i];
      l = Rotl<Word>(l + r, rotations[0]) ^ sc[i];
      r = Rotl<Word>(r + l, rotations[1]);
      cv_[i] = l + r;
      cv_[8 + i] = Rotl<Word>(r, Shape::kGamma[i]);
    }
    // The copy is needed because the permutation would otherwise read words it had already
    // overwritten.
    const Half before = cv_;
    for (unsigned i = 0; i < 16; ++i) cv_[i] = before[kPermutation[i]];
  }

  // The next message of the expansion: M_j[i] = M_(j-1)[i] + M_(j-2)[tau(i)], in each
  // half.
  static Half Expand(const Half& previous, const Half& beforeThat) {
    constexpr unsigned kTau[8] = {3, 2, 0, 1, 7, 4, 5, 6};
    Half next{};
    // The tau index stays within its half: word 9 adds beforeThat[8 + kTau[1]], which is word 10.
    for (unsigned i = 0; i < 16; ++i) next[i] = previous[i] + beforeThat[(i / 8) * 8 + kTau[i % 8]];
    return next;
  }

  void Compress(const std::uint8_t* block) {
    Half even{}, odd{};
    for (unsigned i = 0; i < 16; ++i) {
      even[i] = static_cast<Word>(LoadLittleEndian(block + sizeof(Word) * i, sizeof(Word)));
      odd[i] = static_cast<Word>(LoadLittleEndian(block + sizeof(Word) * (16 + i), sizeof(Word)));
    }
    for (unsigned step = 0; step < Shape::kSteps; ++step) {
      if (step % 2 == 0) {
        // `even` holds M_(step-2) and `odd` M_(step-1), so the older message is replaced by the
        // new one.
        if (step >= 2) even = Expand(odd, even);
        Step(even, sc_.data() + 8 * step, Shape::kEven);
      } else {
        if (step >= 2) odd = Expand(even, odd);
        Step(odd, sc_.data() + 8 * step, Shape::kOdd);
      }
    }
    // The step count is even, so `odd` holds the last message used and this yields one more, XORed
    // in after the final step.
    even = Expand(odd, even);
    for (unsigned i = 0; i < 16; ++i) cv_[i] ^= even[i];
  }

  std::span<const Word> sc_;
  Half cv_{};
};

}  // namespace

Bytes Lsh256(std::span<const std::uint32_t> iv, std::span<const std::uint32_t> stepConstants,
             const Bytes& message, std::size_t digestBytes) {
  return Lsh<Lsh256Shape>(iv, stepConstants).Digest(message, digestBytes);
}

Bytes Lsh512(std::span<const std::uint64_t> iv, std::span<const std::uint64_t> stepConstants,
             const Bytes& message, std::size_t digestBytes) {
  return Lsh<Lsh512Shape>(iv, stepConstants).Digest(message, digestBytes);
}

}  // namespace vantorel::data_proofs
