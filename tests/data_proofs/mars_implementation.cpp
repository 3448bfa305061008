#include "tests/data_proofs/mars_implementation.h"

#include <array>

#include "tests/data_proofs/byte_order.h"

namespace vantorel::data_proofs {
namespace {

std::uint32_t Rotl(std::uint32_t x, unsigned n) {
  n %= 32;
  return n == 0 ? x : (x << n) | (x >> (32 - n));
}
std::uint32_t Rotr(std::uint32_t x, unsigned n) { return Rotl(x, 32 - n % 32); }

unsigned Byte(std::uint32_t x, unsigned k) { return (x >> (8 * k)) & 0xFF; }

// The bits of w that lie inside a run of at least ten equal bits, not at either end of
// the run, and between bits 2 and 30.
std::uint32_t LongRunMask(std::uint32_t w) {
  std::uint32_t mask = 0;
  unsigned start = 0;
  for (unsigned end = 1; end <= 32; ++end) {
    if (end < 32 && ((w >> end) & 1) == ((w >> start) & 1)) continue;
    if (end - start >= 10) {
      for (unsigned bit = start + 1; bit + 1 < end; ++bit) {
        if (bit >= 2 && bit <= 30) mask |= 1u << bit;
      }
    }
    start = end;
  }
  return mask;
}

std::array<std::uint32_t, 40> ExpandKey(std::span<const std::uint32_t> s, const Bytes& key) {
  const unsigned n = static_cast<unsigned>(key.size() / 4);
  std::array<std::uint32_t, 15> t{};
  for (unsigned i = 0; i < n; ++i) t[i] = LoadLittleEndian32(key.data() + 4 * i);
  t[n] = n;
  std::array<std::uint32_t, 40> k{};
  for (unsigned j = 0; j < 4; ++j) {
    for (unsigned i = 0; i < 15; ++i)
      t[i] ^= Rotl(t[(i + 8) % 15] ^ t[(i + 13) % 15], 3) ^ (4 * i + j);
    for (unsigned stir = 0; stir < 4; ++stir) {
      for (unsigned i = 0; i < 15; ++i) t[i] = Rotl(t[i] + s[t[(i + 14) % 15] & 0x1FF], 9);
    }
    for (unsigned i = 0; i < 10; ++i) k[10 * j + i] = t[(4 * i) % 15];
  }
  // The multiplication keys get their two low bits set, and their long runs of equal
  // bits broken with a pattern from S[265..268].
  for (unsigned i = 5; i <= 35; i += 2) {
    const std::uint32_t w = k[i] | 3;
    const std::uint32_t pattern = Rotl(s[265 + (k[i] & 3)], k[i - 1] & 31);
    k[i] = w ^ (pattern & LongRunMask(w));
  }
  return k;
}

}  // namespace

Bytes MarsEncrypt(std::span<const std::uint32_t> s, const Bytes& key, const Bytes& block) {
  const auto k = ExpandKey(s, key);
  std::array<std::uint32_t, 4> d{};
  for (unsigned i = 0; i < 4; ++i) d[i] = LoadLittleEndian32(block.data() + 4 * i) + k[i];
  auto s0 = [&](unsigned x) { return s[x]; };
  auto s1 = [&](unsigned x) { return s[256 + x]; };
  auto turn = [&](std::uint32_t newLast) { d = {d[1], d[2], d[3], newLast}; };
  // Forward mixing: the bytes of d[0] through S0 and S1 into the other words.
  for (unsigned round = 0; round < 8; ++round) {
    const std::uint32_t a = d[0];
    d[1] = (d[1] ^ s0(Byte(a, 0))) + s1(Byte(a, 1));
    d[2] += s0(Byte(a, 2));
    d[3] ^= s1(Byte(a, 3));
    std::uint32_t next = Rotr(a, 24);
    if (round == 0 || round == 4) next += d[3];
    if (round == 1 || round == 5) next += d[1];
    turn(next);
  }
  // The keyed core: the E-function of d[0] and two key words gives L, M and R.
  for (unsigned round = 0; round < 16; ++round) {
    const std::uint32_t a = d[0];
    std::uint32_t m = a + k[2 * round + 4];
    std::uint32_t r = Rotl(a, 13) * k[2 * round + 5];
    std::uint32_t l = s[m & 0x1FF];
    r = Rotl(r, 5);
    m = Rotl(m, r & 31);
    l ^= r;
    r = Rotl(r, 5);
    l ^= r;
    l = Rotl(l, r & 31);
    d[2] += m;
    if (round < 8) {
      d[1] += l;
      d[3] ^= r;
    } else {
      d[3] += l;
      d[1] ^= r;
    }
    turn(Rotl(a, 13));
  }
  // Backward mixing, S1 and S0 again, the words subtracted.
  for (unsigned round = 0; round < 8; ++round) {
    std::uint32_t a = d[0];
    if (round == 2 || round == 6) a -= d[3];
    if (round == 3 || round == 7) a -= d[1];
    d[1] ^= s1(Byte(a, 0));
    d[2] -= s0(Byte(a, 3));
    d[3] = (d[3] - s1(Byte(a, 2))) ^ s0(Byte(a, 1));
    turn(Rotl(a, 24));
  }
  Bytes out;
  for (unsigned i = 0; i < 4; ++i) AppendLittleEndian(out, d[i] - k[36 + i], 4);
  return out;
}

}  // namespace vantorel::data_proofs
