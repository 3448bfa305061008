#include "tests/data_proofs/lsh_implementation.h"

#include <array>

#include "tests/data_proofs/byte_order.h"

namespace vantorel::data_proofs {
namespace {

using Half = std::array<std::uint32_t, 16>;  // the left eight words, then the right eight

std::uint32_t Rotl(std::uint32_t x, unsigned n) {
  n %= 32;
  return n == 0 ? x : (x << n) | (x >> (32 - n));
}

// One step: the message words XORed in, the mixing with step constant `sc`, and the
// word permutation.
void Step(Half& cv, const Half& message, const std::uint32_t* sc, unsigned alpha, unsigned beta) {
  constexpr unsigned kGamma[8] = {0, 8, 16, 24, 24, 16, 8, 0};
  constexpr unsigned kPermutation[16] = {6, 4, 5, 7, 12, 15, 14, 13, 2, 0, 1, 3, 8, 11, 10, 9};
  for (unsigned i = 0; i < 16; ++i) cv[i] ^= message[i];
  for (unsigned i = 0; i < 8; ++i) {
    std::uint32_t l = cv[i], r = cv[8 + i];
    l = Rotl(l + r, alpha) ^ sc[i];
    r = Rotl(r + l, beta);
    cv[i] = l + r;
    cv[8 + i] = Rotl(r, kGamma[i]);
  }
  const Half before = cv;
  for (unsigned i = 0; i < 16; ++i) cv[i] = before[kPermutation[i]];
}

// The next message of the expansion: M_j[i] = M_(j-1)[i] + M_(j-2)[tau(i)], in each half.
Half Expand(const Half& previous, const Half& beforeThat) {
  constexpr unsigned kTau[8] = {3, 2, 0, 1, 7, 4, 5, 6};
  Half next{};
  for (unsigned i = 0; i < 16; ++i) next[i] = previous[i] + beforeThat[(i / 8) * 8 + kTau[i % 8]];
  return next;
}

void Compress(Half& cv, std::span<const std::uint32_t> sc, const std::uint8_t* block) {
  Half even{}, odd{};
  for (unsigned i = 0; i < 16; ++i) {
    even[i] = LoadLittleEndian32(block + 4 * i);
    odd[i] = LoadLittleEndian32(block + 64 + 4 * i);
  }
  for (unsigned step = 0; step < 26; ++step) {
    if (step >= 2) {
      if (step % 2 == 0) {
        even = Expand(odd, even);
      } else {
        odd = Expand(even, odd);
      }
    }
    if (step % 2 == 0) {
      Step(cv, even, sc.data() + 8 * step, 29, 1);
    } else {
      Step(cv, odd, sc.data() + 8 * step, 5, 17);
    }
  }
  even = Expand(odd, even);
  for (unsigned i = 0; i < 16; ++i) cv[i] ^= even[i];
}

}  // namespace

Bytes Lsh256(std::span<const std::uint32_t> iv, std::span<const std::uint32_t> stepConstants,
             const Bytes& message, std::size_t digestBytes) {
  Half cv{};
  for (unsigned i = 0; i < 16; ++i) cv[i] = iv[i];
  // The message, a 0x80 byte and zeros to a whole number of 128-byte blocks.
  Bytes padded = message;
  padded.push_back(0x80);
  while (padded.size() % 128 != 0) padded.push_back(0);
  for (std::size_t at = 0; at < padded.size(); at += 128)
    Compress(cv, stepConstants, padded.data() + at);
  Bytes digest;
  for (unsigned i = 0; i < 8; ++i) AppendLittleEndian(digest, cv[i] ^ cv[8 + i], 4);
  digest.resize(digestBytes);
  return digest;
}

}  // namespace vantorel::data_proofs
