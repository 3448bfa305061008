/*
 * Computes message digests with caller-supplied initial states, round constants and tables, so a
 * wrong constant shows up as a wrong digest. The usual path pads the message to whole blocks,
 * loads each block as words in the hash's byte order, mixes them into a working copy of the state,
 * folds that copy back and writes the state out as bytes. The SHA-3 and BLAKE2 code pads in its
 * own way instead of going through the common helper. Nothing mutable outlives a call, so calls
 * may come in any order. Apart from the two-line RIPEMD function, the code indexes its spans
 * without checking their length, so callers must pass complete tables.
 */
#include "tests/data_proofs/hash_implementations.h"

#include <array>
#include <cstring>
#include <utility>

#include "tests/data_proofs/byte_order.h"
#include "tools/constant_generators/tiger_sboxes.h"

namespace vantorel::data_proofs {
namespace {

std::uint32_t Rotl(std::uint32_t x, unsigned n) {
  // The count is reduced first and zero handled apart, because shifting a 32-bit value by 32 is
  // undefined in C++. SM3 relies on the reduction: it passes step numbers up to 63, and a count of
  // 40 rotates by 8.
  n %= 32;
  return n == 0 ? x : (x << n) | (x >> (32 - n));
}
// A right rotation by 7 becomes a left one by 25. A count that is a multiple of 32 yields 32 here,
// which Rotl reduces to 0.
std::uint32_t Rotr(std::uint32_t x, unsigned n) { return Rotl(x, 32 - n % 32); }
std::uint64_t Rotl64(std::uint64_t x, unsigned n) {
  n %= 64;
  return n == 0 ? x : (x << n) | (x >> (64 - n));
}
std::uint64_t Rotr64(std::uint64_t x, unsigned n) { return Rotl64(x, 64 - n % 64); }

// Merkle-Damgard padding: 0x80 (or `marker`), zeros, the bit length in
// `lengthBytes` bytes, big- or little-endian, up to a whole number of blocks.
Bytes Padded(const Bytes& message, std::size_t blockSize, std::size_t lengthBytes, bool bigEndian,
             std::uint8_t marker = 0x80) {
  // With 64-byte blocks and an 8-byte length, 55 message bytes fill one block exactly (55 + 1 +
  // 8). One byte more forces a second block: 56 + 1, then zeros up to 120, then the length, 128 in
  // total.
  Bytes padded = message;
  padded.push_back(marker);
  while ((padded.size() + lengthBytes) % blockSize != 0) padded.push_back(0);
  const std::uint64_t bits = std::uint64_t{message.size()} * 8;
  for (std::size_t i = 0; i < lengthBytes; ++i) {
    const std::size_t shift = bigEndian ? (lengthBytes - 1 - i) * 8 : i * 8;
    // Length fields of 16 or 32 bytes are wider than the 64-bit count, so their upper bytes are
    // written as zero, and the test also avoids an undefined shift by 64 or more. For a 16-byte
    // big-endian field, byte 0 has shift 120 and becomes 0, while byte 8 has shift 56 and takes
    // the top byte of the count.
    padded.push_back(shift < 64 ? static_cast<std::uint8_t>(bits >> shift) : 0);
  }
  return padded;
}

// Only cuts when `size` is at most the digest's length; a larger size would append zero bytes
// instead of failing.
Bytes Truncated(Bytes digest, std::size_t size) {
  digest.resize(size);
  return digest;
}

// RIPEMD's message word order and rotations, left line and right line, 16 steps a
// round; RIPEMD-128 and RIPEMD-256 run the first four rounds of them.
const unsigned kR[80] = {0, 1,  2,  3,  4,  5,  6,  7,  8,  9, 10, 11, 12, 13, 14, 15,
                         7, 4,  13, 1,  10, 6,  15, 3,  12, 0, 9,  5,  2,  14, 11, 8,
                         3, 10, 14, 4,  9,  15, 8,  1,  2,  7, 0,  6,  13, 11, 5,  12,
                         1, 9,  11, 10, 0,  8,  12, 4,  13, 3, 7,  15, 14, 5,  6,  2,
                         4, 0,  5,  9,  7,  12, 2,  10, 14, 1, 3,  8,  11, 6,  15, 13};
const unsigned kRr[80] = {5,  14, 7,  0, 9, 2,  11, 4,  13, 6,  15, 8,  1,  10, 3,  12,
                          6,  11, 3,  7, 0, 13, 5,  10, 14, 15, 8,  12, 4,  9,  1,  2,
                          15, 5,  1,  3, 7, 14, 6,  9,  11, 8,  12, 2,  10, 0,  4,  13,
                          8,  6,  4,  1, 3, 11, 15, 0,  5,  12, 2,  13, 9,  7,  10, 14,
                          12, 15, 10, 4, 1, 5,  8,  7,  6,  2,  13, 14, 0,  3,  9,  11};
const unsigned kS[80] = {11, 14, 15, 12, 5,  8,  7,  9,  11, 13, 14, 15, 6,  7,  9,  8,
                         7,  6,  8,  13, 11, 9,  7,  15, 7,  12, 15, 9,  11, 7,  13, 12,
                         11, 13, 6,  7,  14, 9,  13, 15, 14, 8,  13, 6,  5,  12, 7,  5,
                         11, 12, 14, 15, 14, 15, 9,  8,  9,  14, 5,  6,  8,  6,  5,  12,
                         9,  15, 5,  11, 6,  8,  13, 12, 5,  12, 13, 14, 11, 8,  5,  6};
const unsigned kSr[80] = {8,  9,  9,  11, 13, 15, 15, 5,  7,  7,  8,  11, 14, 14, 12, 6,
                          9,  13, 15, 7,  12, 8,  9,  11, 7,  7,  12, 7,  6,  15, 13, 11,
                          9,  7,  15, 11, 8,  6,  6,  14, 12, 13, 5,  14, 13, 13, 7,  5,
                          15, 5,  8,  11, 14, 14, 6,  14, 6,  9,  12, 9,  12, 5,  15, 8,
                          8,  5,  12, 9,  12, 5,  14, 6,  8,  13, 6,  5,  15, 13, 11, 11};

// The five boolean functions, f1..f5, by round.
std::uint32_t RipemdF(unsigned round, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  // Rounds count from 0, and the default branch serves round 4. The right-hand lines pass their
  // round numbers in descending order, so both lines share this one function.
  switch (round) {
    case 0:
      return x ^ y ^ z;
    case 1:
      return (x & y) | (~x & z);
    case 2:
      return (x | ~y) ^ z;
    case 3:
      return (x & z) | (y & ~z);
    default:
      return x ^ (y | ~z);
  }
}

}  // namespace

// Runs 48 steps a block in three rounds of 16; the first round adds no constant, which is why only
// two are passed in. `init` must hold at least four words.
Bytes Md4(Words init, std::uint32_t round2, std::uint32_t round3, const Bytes& message) {
  std::uint32_t h[4] = {init[0], init[1], init[2], init[3]};
  const Bytes padded = Padded(message, 64, 8, false);
  static const unsigned kS1[4] = {3, 7, 11, 19}, kS2[4] = {3, 5, 9, 13}, kS3[4] = {3, 9, 11, 15};
  // Each entry is its index with the four bits reversed: index 1 (0001) gives 8 (1000), index 3
  // (0011) gives 12 (1100).
  static const unsigned kOrder3[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
  for (std::size_t offset = 0; offset < padded.size(); offset += 64) {
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLittleEndian32(&padded[offset + 4 * i]);
    std::uint32_t v[4] = {h[0], h[1], h[2], h[3]};
    for (unsigned i = 0; i < 48; ++i) {
      // Instead of moving four values every step, the roles rotate over a fixed array: at step 0
      // `a` is v[0], at step 1 v[3], at step 2 v[2]. Past step 16 the unsigned subtraction wraps,
      // which is harmless because 2^32 is a multiple of 4: step 17 still gives index 3.
      std::uint32_t& a = v[(16 - i) % 4];
      const std::uint32_t b = v[(17 - i) % 4], c = v[(18 - i) % 4], d = v[(19 - i) % 4];
      if (i < 16) {
        a = Rotl(a + ((b & c) | (~b & d)) + x[i], kS1[i % 4]);
      } else if (i < 32) {
        // Walks the 4x4 arrangement of message words by columns: step 16 reads word 0, step 17
        // word 4, step 18 word 8, and step 20 starts the next column at word 1.
        const unsigned k = (i % 4) * 4 + (i - 16) / 4;
        a = Rotl(a + ((b & c) | (b & d) | (c & d)) + x[k] + round2, kS2[i % 4]);
      } else {
        a = Rotl(a + (b ^ c ^ d) + x[kOrder3[i - 32]] + round3, kS3[i % 4]);
      }
    }
    // 48 steps are a whole number of role rotations, so v[0..3] line up with h[0..3] again and can
    // be added directly.
    for (int i = 0; i < 4; ++i) h[i] += v[i];
  }
  Bytes digest;
  for (std::uint32_t w : h) AppendLittleEndian(digest, w, 4);
  return digest;
}

// Each of the 64 steps takes its own entry of `sineTable`, so that span needs 64 words and `init`
// four. The rounds differ in boolean function, shift row and message order.
Bytes Md5(Words init, Words sineTable, const Bytes& message) {
  static const unsigned kShifts[4][4] = {
      {7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
  std::uint32_t h[4] = {init[0], init[1], init[2], init[3]};
  const Bytes padded = Padded(message, 64, 8, false);
  for (std::size_t offset = 0; offset < padded.size(); offset += 64) {
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLittleEndian32(&padded[offset + 4 * i]);
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    for (unsigned i = 0; i < 64; ++i) {
      std::uint32_t f;
      unsigned g;
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        // Message words are picked by a stride that visits each of the 16 once a round. Here step
        // 16 reads word 1 and step 17 word 6; the next round starts at word 5 with stride 3, the
        // last at word 0 with stride 7.
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      // Computed before the registers move, since it needs the old `a` and `b`; the old `a` is
      // then dropped.
      const std::uint32_t next = b + Rotl(a + f + sineTable[i] + x[g], kShifts[i / 16][i % 4]);
      a = d;
      d = c;
      c = b;
      b = next;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
  }
  Bytes digest;
  for (std::uint32_t w : h) AppendLittleEndian(digest, w, 4);
  return digest;
}

// Needs five initial words and four round constants, one for each run of 20 steps: step 39 still
// uses constant 1, step 40 moves to constant 2.
Bytes Sha1(Words init, Words roundConstants, const Bytes& message) {
  std::uint32_t h[5] = {init[0], init[1], init[2], init[3], init[4]};
  const Bytes padded = Padded(message, 64, 8, true);
  for (std::size_t offset = 0; offset < padded.size(); offset += 64) {
    std::uint32_t w[80];
    for (int i = 0; i < 16; ++i) w[i] = LoadBigEndian32(&padded[offset + 4 * i]);
    // Each word depends on earlier ones, the nearest three places back, so the expansion has to
    // run in ascending order.
    for (int i = 16; i < 80; ++i) w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
      std::uint32_t f;
      if (i < 20)
        f = (b & c) | (~b & d);
      else if (i < 40)
        f = b ^ c ^ d;
      else if (i < 60)
        f = (b & c) | (b & d) | (c & d);
      else
        f = b ^ c ^ d;
      const std::uint32_t t = Rotl(a, 5) + f + e + roundConstants[i / 20] + w[i];
      e = d;
      d = c;
      c = Rotl(b, 30);
      b = a;
      a = t;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
  }
  Bytes digest;
  for (std::uint32_t v : h) AppendBigEndian(digest, v, 4);
  return digest;
}

// The two variants differ only in `init` and `digestBytes`; the compression is identical. The
// round constants must number 64, and `digestBytes` should not exceed the 32 bytes of state.
Bytes Sha256Family(Words init, Words roundConstants, const Bytes& message,
                   std::size_t digestBytes) {
  std::uint32_t h[8];
  for (int i = 0; i < 8; ++i) h[i] = init[i];
  const Bytes padded = Padded(message, 64, 8, true);
  for (std::size_t offset = 0; offset < padded.size(); offset += 64) {
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i) w[i] = LoadBigEndian32(&padded[offset + 4 * i]);
    for (int i = 16; i < 64; ++i) {
      const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t v[8];
    std::memcpy(v, h, sizeof v);
    for (int i = 0; i < 64; ++i) {
      const std::uint32_t s1 = Rotr(v[4], 6) ^ Rotr(v[4], 11) ^ Rotr(v[4], 25);
      const std::uint32_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
      const std::uint32_t t1 = v[7] + s1 + ch + roundConstants[i] + w[i];
      const std::uint32_t s0 = Rotr(v[0], 2) ^ Rotr(v[0], 13) ^ Rotr(v[0], 22);
      const std::uint32_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
      // The registers a..h live in v[0..7] and move down one place, from the top so that none is
      // overwritten before it is copied. After the move v[4] holds the old d, which is why `t1` is
      // added there. `t1`, `s0` and `maj` must be computed before this loop, as they read the old
      // positions.
      for (int k = 7; k > 0; --k) v[k] = v[k - 1];
      v[4] += t1;
      v[0] = t1 + s0 + maj;
    }
    for (int i = 0; i < 8; ++i) h[i] += v[i];
  }
  Bytes digest;
  for (std::uint32_t x : h) AppendBigEndian(digest, x, 4);
  return Truncated(digest, digestBytes);
}

// Same structure as Sha256Family on 64-bit words, with 80 rounds, 128-byte blocks and a 16-byte
// length field. A message of 111 bytes therefore still fits one block (111 + 1 + 16), and 112
// bytes need two.
Bytes Sha512Family(Words64 init, Words64 roundConstants, const Bytes& message,
                   std::size_t digestBytes) {
  std::uint64_t h[8];
  for (int i = 0; i < 8; ++i) h[i] = init[i];
  const Bytes padded = Padded(message, 128, 16, true);
  for (std::size_t offset = 0; offset < padded.size(); offset += 128) {
    std::uint64_t w[80];
    for (int i = 0; i < 16; ++i) w[i] = LoadBigEndian64(&padded[offset + 8 * i]);
    for (int i = 16; i < 80; ++i) {
      const std::uint64_t s0 = Rotr64(w[i - 15], 1) ^ Rotr64(w[i - 15], 8) ^ (w[i - 15] >> 7);
      const std::uint64_t s1 = Rotr64(w[i - 2], 19) ^ Rotr64(w[i - 2], 61) ^ (w[i - 2] >> 6);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint64_t v[8];
    std::memcpy(v, h, sizeof v);
    for (int i = 0; i < 80; ++i) {
      const std::uint64_t s1 = Rotr64(v[4], 14) ^ Rotr64(v[4], 18) ^ Rotr64(v[4], 41);
      const std::uint64_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
      const std::uint64_t t1 = v[7] + s1 + ch + roundConstants[i] + w[i];
      const std::uint64_t s0 = Rotr64(v[0], 28) ^ Rotr64(v[0], 34) ^ Rotr64(v[0], 39);
      const std::uint64_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
      for (int k = 7; k > 0; --k) v[k] = v[k - 1];
      v[4] += t1;
      v[0] = t1 + s0 + maj;
    }
    for (int i = 0; i < 8; ++i) h[i] += v[i];
  }
  Bytes digest;
  for (std::uint64_t x : h) AppendBigEndian(digest, x, 8);
  return Truncated(digest, digestBytes);
}

// Two independent lines of 80 steps start from the same state and read the same block in different
// orders; they meet only when the block ends. Each side needs four constants, and the missing
// fifth round value is the zero filled in below.
Bytes Ripemd160(Words init, Words leftConstants, Words rightConstants, const Bytes& message) {
  // The left line adds 0 in its first round, the right line in its last.
  const std::uint32_t kLeft[5] = {0, leftConstants[0], leftConstants[1], leftConstants[2],
                                  leftConstants[3]};
  const std::uint32_t kRight[5] = {rightConstants[0], rightConstants[1], rightConstants[2],
                                   rightConstants[3], 0};
  std::uint32_t h[5] = {init[0], init[1], init[2], init[3], init[4]};
  const Bytes padded = Padded(message, 64, 8, false);
  for (std::size_t offset = 0; offset < padded.size(); offset += 64) {
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLittleEndian32(&padded[offset + 4 * i]);
    std::uint32_t al = h[0], bl = h[1], cl = h[2], dl = h[3], el = h[4];
    std::uint32_t ar = h[0], br = h[1], cr = h[2], dr = h[3], er = h[4];
    for (unsigned j = 0; j < 80; ++j) {
      std::uint32_t t = Rotl(al + RipemdF(j / 16, bl, cl, dl) + x[kR[j]] + kLeft[j / 16], kS[j]) + el;
      al = el;
      el = dl;
      dl = Rotl(cl, 10);
      cl = bl;
      bl = t;
      // The right line uses the boolean functions in reverse: its first 16 steps take function
      // index 4, its last 16 index 0, while its constants and rotations still advance with `j`.
      t = Rotl(ar + RipemdF(4 - j / 16, br, cr, dr) + x[kRr[j]] + kRight[j / 16], kSr[j]) + er;
      ar = er;
      er = dr;
      dr = Rotl(cr, 10);
      cr = br;
      br = t;
    }
    // Each new state word mixes a neighbouring old word with one register from each line. The
    // first sum is held in `t` because h[0] is still needed for h[4]; the other words are
    // overwritten only after their old value has been read.
    const std::uint32_t t = h[1] + cl + dr;
    h[1] = h[2] + dl + er;
    h[2] = h[3] + el + ar;
    h[3] = h[4] + al + br;
    h[4] = h[0] + bl + cr;
    h[0] = t;
  }
  Bytes digest;
  for (std::uint32_t v : h) AppendLittleEndian(digest, v, 4);
  return digest;
}

Bytes RipemdTwoLines(Words leftInit, Words rightInit, Words leftConstants, Words rightConstants,
                     const Bytes& message) {
  // Four words a line (RIPEMD-256: RIPEMD-128's steps) or five (RIPEMD-320: RIPEMD-160's),
  // as many rounds as words. After each round one register changes lines: A, B, C, D in
  // RIPEMD-256; B, D, A, C, E in RIPEMD-320.
  const std::size_t n = leftInit.size();
  // Besides rejecting unknown sizes, this keeps the five- and ten-word arrays below in bounds.
  // With five words a line, four constants pass and three fail (3 + 1 < 5); surplus constants are
  // ignored.
  if ((n != 4 && n != 5) || rightInit.size() != n || leftConstants.size() + 1 < n || rightConstants.size() + 1 < n) {
    return {};  // no such hash: an empty digest matches no vector
  }
  static const unsigned kExchange256[4] = {0, 1, 2, 3};
  static const unsigned kExchange320[5] = {1, 3, 0, 2, 4};
  const unsigned* exchange = n == 4 ? kExchange256 : kExchange320;
  std::uint32_t kLeft[5] = {0, 0, 0, 0, 0};
  std::uint32_t kRight[5] = {0, 0, 0, 0, 0};
  // Slot 0 stays zero on the left, and slot n - 1 stays zero on the right, so both lines can index
  // by round number without a special case.
  for (std::size_t r = 1; r < n; ++r) kLeft[r] = leftConstants[r - 1];
  for (std::size_t r = 0; r + 1 < n; ++r) kRight[r] = rightConstants[r];
  std::uint32_t h[10];
  for (std::size_t i = 0; i < n; ++i) {
    h[i] = leftInit[i];
    h[n + i] = rightInit[i];
  }
  // One step on a line held as v[0..n-1] = A, B, C, D (, E).
  auto step = [n](std::uint32_t* v, std::uint32_t f, std::uint32_t x, std::uint32_t k, unsigned s) {
    if (n == 4) {
      const std::uint32_t t = Rotl(v[0] + f + x + k, s);
      v[0] = v[3];
      v[3] = v[2];
      v[2] = v[1];
      v[1] = t;
    } else {
      // The old E is added before the registers shift, and C is rotated by 10 on its way to D. The
      // four-word branch has neither of these.
      const std::uint32_t t = Rotl(v[0] + f + x + k, s) + v[4];
      v[0] = v[4];
      v[4] = v[3];
      v[3] = Rotl(v[2], 10);
      v[2] = v[1];
      v[1] = t;
    }
  };
  const Bytes padded = Padded(message, 64, 8, false);
  for (std::size_t offset = 0; offset < padded.size(); offset += 64) {
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLittleEndian32(&padded[offset + 4 * i]);
    std::uint32_t l[5], r[5];
    for (std::size_t i = 0; i < n; ++i) {
      l[i] = h[i];
      r[i] = h[n + i];
    }
    for (unsigned j = 0; j < 16 * n; ++j) {
      const unsigned round = j / 16;
      step(l, RipemdF(round, l[1], l[2], l[3]), x[kR[j]], kLeft[round], kS[j]);
      // Counts down from n - 1, so the right line reverses just the functions in use: with four
      // words it starts at index 3, with five at index 4.
      step(r, RipemdF(static_cast<unsigned>(n) - 1 - round, r[1], r[2], r[3]), x[kRr[j]], kRight[round], kSr[j]);
      // Runs after steps 15, 31, 47 and so on, once both lines have finished the round. In the
      // five-word form the first swap is of index 1, the B registers.
      if (j % 16 == 15) std::swap(l[exchange[round]], r[exchange[round]]);
    }
    for (std::size_t i = 0; i < n; ++i) {
      // The lines are added back separately, unlike in Ripemd160, so the digest keeps both halves:
      // 32 bytes for four words a line, 40 for five.
      h[i] += l[i];
      h[n + i] += r[i];
    }
  }
  Bytes digest;
  for (std::size_t i = 0; i < 2 * n; ++i) AppendLittleEndian(digest, h[i], 4);
  return digest;
}

// Absorbs the message into a 25-word state, 136 bytes at a time, running 24 rounds after each
// block, so 24 constants are needed. Word (x, y) of the 5x5 state is stored at index x + 5 * y.
Bytes Sha3_256(Words64 roundConstants, const Bytes& message) {
  static const unsigned kRotation[25] = {0,  1,  62, 28, 27, 36, 44, 6,  55, 20, 3,  10, 43,
                                         25, 39, 41, 45, 15, 21, 8,  18, 2,  61, 56, 14};
  const std::size_t rate = 136;
  Bytes padded = message;
  padded.push_back(0x06);
  while (padded.size() % rate != 0) padded.push_back(0);
  // The end bit is ORed in rather than appended, because it may share a byte with the marker: a
  // 135-byte message gets a single padding byte, 0x06 | 0x80 = 0x86. A 136-byte message gets a
  // whole further block.
  padded.back() |= 0x80;
  std::uint64_t a[25] = {};
  for (std::size_t offset = 0; offset < padded.size(); offset += rate) {
    // Only the first 17 words take input; the other eight change through the rounds alone.
    for (std::size_t i = 0; i < rate / 8; ++i) a[i] ^= LoadLittleEndian(&padded[offset + 8 * i], 8);
    for (int round = 0; round < 24; ++round) {
      std::uint64_t c[5], d[5], b[25];
      for (int x = 0; x < 5; ++x) c[x] = a[x] ^ a[x + 5] ^ a[x + 10] ^ a[x + 15] ^ a[x + 20];
      // The parities in `c` must be complete before any word changes, so the corrections are
      // collected in `d` and applied afterwards. Index `i % 5` below recovers the column x.
      for (int x = 0; x < 5; ++x) d[x] = c[(x + 4) % 5] ^ Rotl64(c[(x + 1) % 5], 1);
      for (int i = 0; i < 25; ++i) a[i] ^= d[i % 5];
      for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
          // Moves and rotates at once, into a second array because moving in place would overwrite
          // words not yet read. For example, a[1] (x = 1, y = 0) is rotated by 1 and lands in
          // b[10].
          b[y + 5 * ((2 * x + 3 * y) % 5)] = Rotl64(a[x + 5 * y], kRotation[x + 5 * y]);
        }
      }
      for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
          a[x + 5 * y] = b[x + 5 * y] ^ (~b[(x + 1) % 5 + 5 * y] & b[(x + 2) % 5 + 5 * y]);
        }
      }
      a[0] ^= roundConstants[round];
    }
  }
  Bytes digest;
  // Four words make the 32-byte digest; that is less than one 136-byte block, so no further
  // permutation is needed to produce output.
  for (int i = 0; i < 4; ++i) AppendLittleEndian(digest, a[i], 8);
  return digest;
}

namespace {

// BLAKE2 over words of type W: `rounds` rounds, rotations r[0..3], blocks of 16 words;
// round r permutes the message by row r of sigma (a row of 16 entries a round, packed
// four a little-endian word).
template <typename W, typename Load, typename Rot>
Bytes Blake2(std::span<const W> iv, Words sigma, const Bytes& message, std::size_t digestBytes,
             int rounds,
             const unsigned (&r)[4], Load load, Rot rotr) {
  constexpr std::size_t kBlock = 16 * sizeof(W);
  std::array<W, 8> h;
  for (int i = 0; i < 8; ++i) h[i] = iv[i];
  // Mixes the requested length into the state, so a shorter digest is not a prefix of a longer
  // one. A 32-byte digest gives 0x01010020. The length must fit the low byte, or it would spill
  // into the next field.
  h[0] ^= static_cast<W>(0x01010000u | digestBytes);
  std::uint64_t counter = 0;
  std::size_t offset = 0;
  do {
    // The comparison includes equality, so a message that ends on a block boundary has its last
    // full block marked final and no empty block follows. With 64-byte blocks, 64 bytes take one
    // pass and 65 take two. An empty message still gets one pass over a zero block.
    const bool last = message.size() - offset <= kBlock;
    std::uint8_t block[kBlock] = {};
    const std::size_t take = last ? message.size() - offset : kBlock;
    // Skipped for an empty message, whose data() may be null; memcpy must not receive a null
    // pointer even for zero bytes.
    if (take) std::memcpy(block, message.data() + offset, take);
    // Counts message bytes only, not the zero fill: a final block holding 3 bytes after one of 64
    // gives 67. This is what separates a short message from the same one with trailing zeros.
    counter += take;
    W m[16], v[16];
    for (int i = 0; i < 16; ++i) m[i] = load(block + i * sizeof(W));
    for (int i = 0; i < 8; ++i) {
      v[i] = h[i];
      v[i + 8] = iv[i];
    }
    v[12] ^= static_cast<W>(counter);
    // A 32-bit word holds only half of the counter, so the upper half goes into the next word.
    // With 64-bit words the whole counter already fits in v[12].
    if constexpr (sizeof(W) == 4) v[13] ^= static_cast<W>(counter >> 32);
    if (last) v[14] = ~v[14];
    auto g = [&](int a, int b, int c, int d, W x, W y) {
      v[a] = v[a] + v[b] + x;
      v[d] = rotr(v[d] ^ v[a], r[0]);
      v[c] = v[c] + v[d];
      v[b] = rotr(v[b] ^ v[c], r[1]);
      v[a] = v[a] + v[b] + y;
      v[d] = rotr(v[d] ^ v[a], r[2]);
      v[c] = v[c] + v[d];
      v[b] = rotr(v[b] ^ v[c], r[3]);
    };
    for (int round = 0; round < rounds; ++round) {
      unsigned s[16];
      // Unpacks one row, lowest byte first. In round 1, entry 5 comes from sigma[5], shifted right
      // by 8. The span must hold four words for every round.
      for (int k = 0; k < 16; ++k) s[k] = (sigma[4 * round + k / 4] >> (8 * (k % 4))) & 0xFF;
      // The first four calls mix the columns of the 4x4 state, the next four its diagonals. Calls
      // within a group touch separate words, but the groups must stay in this order.
      g(0, 4, 8, 12, m[s[0]], m[s[1]]);
      g(1, 5, 9, 13, m[s[2]], m[s[3]]);
      g(2, 6, 10, 14, m[s[4]], m[s[5]]);
      g(3, 7, 11, 15, m[s[6]], m[s[7]]);
      g(0, 5, 10, 15, m[s[8]], m[s[9]]);
      g(1, 6, 11, 12, m[s[10]], m[s[11]]);
      g(2, 7, 8, 13, m[s[12]], m[s[13]]);
      g(3, 4, 9, 14, m[s[14]], m[s[15]]);
    }
    for (int i = 0; i < 8; ++i) h[i] ^= v[i] ^ v[i + 8];
    offset += take;
    if (last) break;
  } while (true);
  Bytes digest;
  for (W w : h) {
    if constexpr (sizeof(W) == 4) AppendLittleEndian(digest, w, 4);
    else AppendLittleEndian(digest, w, 8);
  }
  return Truncated(digest, digestBytes);
}

}  // namespace

// Ten rounds on 64-byte blocks; the state offers at most 32 digest bytes.
Bytes Blake2s(Words iv, Words sigma, const Bytes& message, std::size_t digestBytes) {
  static const unsigned kR[4] = {16, 12, 8, 7};
  return Blake2<std::uint32_t>(iv, sigma, message, digestBytes, 10, kR, &LoadLittleEndian32,
                               [](std::uint32_t x, unsigned n) { return Rotr(x, n); });
}

// Twelve rounds on 128-byte blocks, with up to 64 digest bytes.
Bytes Blake2b(Words64 iv, Words sigma, const Bytes& message, std::size_t digestBytes) {
  static const unsigned kR[4] = {32, 24, 16, 63};
  return Blake2<std::uint64_t>(
      iv, sigma, message, digestBytes, 12, kR,
      [](const std::uint8_t* p) { return LoadLittleEndian(p, 8); },
      [](std::uint64_t x, unsigned n) { return Rotr64(x, n); });
}

namespace {

// The compression shared by both SM3 entry points. They differ only in `roundConstant`, which
// returns the already rotated constant for step j; a plain function pointer suffices because the
// lambdas passed in capture nothing.
Bytes Sm3Core(Words init, const Bytes& message, std::uint32_t (*roundConstant)(unsigned, Words),
              Words constants) {
  auto p0 = [](std::uint32_t x) { return x ^ Rotl(x, 9) ^ Rotl(x, 17); };
  auto p1 = [](std::uint32_t x) { return x ^ Rotl(x, 15) ^ Rotl(x, 23); };
  std::uint32_t h[8];
  for (int i = 0; i < 8; ++i) h[i] = init[i];
  const Bytes padded = Padded(message, 64, 8, true);
  for (std::size_t offset = 0; offset < padded.size(); offset += 64) {
    // Four words more than there are steps, because `w1` pairs each word with the one four places
    // later: the last pair is w[63] and w[67].
    std::uint32_t w[68], w1[64];
    for (int i = 0; i < 16; ++i) w[i] = LoadBigEndian32(&padded[offset + 4 * i]);
    for (int i = 16; i < 68; ++i) {
      w[i] = p1(w[i - 16] ^ w[i - 9] ^ Rotl(w[i - 3], 15)) ^ Rotl(w[i - 13], 7) ^ w[i - 6];
    }
    for (int i = 0; i < 64; ++i) w1[i] = w[i] ^ w[i + 4];
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
    for (unsigned j = 0; j < 64; ++j) {
      const std::uint32_t ss1 = Rotl(Rotl(a, 12) + e + roundConstant(j, constants), 7);
      const std::uint32_t ss2 = ss1 ^ Rotl(a, 12);
      const std::uint32_t ff = j < 16 ? a ^ b ^ c : (a & b) | (a & c) | (b & c);
      const std::uint32_t gg = j < 16 ? e ^ f ^ g : (e & f) | (~e & g);
      // Both sums read the old d and hh, so they come before the registers move.
      const std::uint32_t tt1 = ff + d + ss2 + w1[j];
      const std::uint32_t tt2 = gg + hh + ss1 + w[j];
      d = c;
      c = Rotl(b, 9);
      b = a;
      a = tt1;
      hh = g;
      g = Rotl(f, 19);
      f = e;
      e = p0(tt2);
    }
    const std::uint32_t v[8] = {a, b, c, d, e, f, g, hh};
    // The old state is folded in with XOR, not with addition as in the SHA-2 functions.
    for (int i = 0; i < 8; ++i) h[i] ^= v[i];
  }
  Bytes digest;
  for (std::uint32_t x : h) AppendBigEndian(digest, x, 4);
  return digest;
}

}  // namespace

// Takes just two constants, one for steps 0 to 15 and one for the rest, and rotates them by the
// step number. Step 33 uses t[1] rotated by 1, since Rotl reduces the count.
Bytes Sm3(Words init, Words roundConstants, const Bytes& message) {
  return Sm3Core(
      init, message, [](unsigned j, Words t) { return Rotl(j < 16 ? t[0] : t[1], j); },
      roundConstants);
}

// Needs 64 entries, each already rotated by its own index. Given a table derived from the same two
// constants, the digest equals that of Sm3.
Bytes Sm3WithTable(Words init, Words rotatedConstants, const Bytes& message) {
  return Sm3Core(
      init, message, [](unsigned j, Words t) { return t[j]; }, rotatedConstants);
}

Bytes Tiger(Words64 init, Words64 tables, const Bytes& message) {
  generators::TigerState state = {init[0], init[1], init[2]};
  const Bytes padded = Padded(message, 64, 8, false, 0x01);
  for (std::size_t offset = 0; offset < padded.size(); offset += 64) {
    std::uint64_t block[8];
    for (int i = 0; i < 8; ++i) block[i] = LoadLittleEndian(&padded[offset + 8 * i], 8);
    // Receives a bare pointer, so the table's size is not checked on this side. `state` is the
    // only value carried from block to block and is written out directly after the last call, so
    // any chaining with the previous state has to happen inside this call.
    generators::TigerCompress(tables.data(), block, state);
  }
  Bytes digest;
  for (std::uint64_t w : state) AppendLittleEndian(digest, w, 8);
  return digest;
}

Bytes Whirlpool(Words64 tables, Words64 roundConstants, const Bytes& message) {
  // The state is 8 rows of 8 bytes, each row a big-endian 64-bit word; a round is
  // L[i] = XOR over k of C_k[byte k of row (i - k) mod 8].
  auto round = [&](const std::uint64_t in[8], const std::uint64_t key[8], std::uint64_t out[8]) {
    for (int i = 0; i < 8; ++i) {
      std::uint64_t v = key[i];
      for (int k = 0; k < 8; ++k) {
        // Adding 8 keeps the row index from going negative: i = 0, k = 1 reads row 7. Byte 0 is
        // the most significant, so k = 0 shifts by 56 and k = 7 by 0.
        const unsigned byte = static_cast<unsigned>(in[(i - k + 8) % 8] >> (56 - 8 * k)) & 0xFF;
        v ^= tables[256 * k + byte];
      }
      out[i] = v;
    }
  };
  // The chaining state starts at zero, so this function takes no initial values.
  std::uint64_t h[8] = {};
  // The 32-byte length field leaves less room than in the other hashes here: 31 message bytes fit
  // one block, 32 need two.
  const Bytes padded = Padded(message, 64, 32, true);
  for (std::size_t offset = 0; offset < padded.size(); offset += 64) {
    std::uint64_t m[8], k[8], s[8], t[8];
    for (int i = 0; i < 8; ++i) {
      m[i] = LoadBigEndian64(&padded[offset + 8 * i]);
      k[i] = h[i];
      s[i] = m[i] ^ k[i];
    }
    for (int r = 0; r < 10; ++r) {
      std::uint64_t rc[8] = {roundConstants[r], 0, 0, 0, 0, 0, 0, 0};
      std::uint64_t nextKey[8];
      // The key goes through the same round function, with the round constant as its key in row 0
      // only. It must be advanced first, because the state's round uses the new key. Both results
      // go to separate buffers, as each output row reads all eight input rows.
      round(k, rc, nextKey);
      std::memcpy(k, nextKey, sizeof k);
      round(s, k, t);
      std::memcpy(s, t, sizeof s);
    }
    // Folds in both the cipher output and the message block, on top of the old state, which also
    // served as the first key.
    for (int i = 0; i < 8; ++i) h[i] ^= s[i] ^ m[i];
  }
  Bytes digest;
  for (std::uint64_t w : h) AppendBigEndian(digest, w, 8);
  return digest;
}

}  // namespace vantorel::data_proofs
