/*
 * Generates Tiger's S-boxes by running Tiger's compression function over a fixed text while the
 * tables it reads are still being shuffled. TigerSboxes drives the shuffle; TigerCompress makes
 * three passes of eight rounds with a KeySchedule between passes. Each compression sees the swaps
 * made so far, so changing the order of the loops changes the resulting tables.
 */
#include "tools/constant_generators/tiger_sboxes.h"

#include <cstring>
#include <utility>

namespace vantorel::generators {
namespace {

constexpr TigerState kTigerInitial = {0x0123456789ABCDEFull, 0xFEDCBA9876543210ull,
                                      0xF096A5B4C3B2E187ull};

unsigned ByteOf(std::uint64_t word, unsigned index) {
  return static_cast<unsigned>(word >> (8 * index)) & 0xFF;
}

// Once x is mixed in, c alone selects the table entries: its even bytes index t1 to t4 for a, its
// odd bytes t4 down to t1 for b. The arithmetic wraps modulo 2^64.
void Round(const std::uint64_t* t, std::uint64_t& a, std::uint64_t& b, std::uint64_t& c,
           std::uint64_t x, std::uint64_t multiplier) {
  const std::uint64_t* t1 = t;
  const std::uint64_t* t2 = t + 256;
  const std::uint64_t* t3 = t + 512;
  const std::uint64_t* t4 = t + 768;
  c ^= x;
  a -= t1[ByteOf(c, 0)] ^ t2[ByteOf(c, 2)] ^ t3[ByteOf(c, 4)] ^ t4[ByteOf(c, 6)];
  b += t4[ByteOf(c, 1)] ^ t3[ByteOf(c, 3)] ^ t2[ByteOf(c, 5)] ^ t1[ByteOf(c, 7)];
  b *= multiplier;
}

void Pass(const std::uint64_t* t, std::uint64_t& a, std::uint64_t& b, std::uint64_t& c,
          const std::uint64_t x[8], std::uint64_t multiplier) {
  Round(t, a, b, c, x[0], multiplier);
  Round(t, b, c, a, x[1], multiplier);
  Round(t, c, a, b, x[2], multiplier);
  Round(t, a, b, c, x[3], multiplier);
  Round(t, b, c, a, x[4], multiplier);
  Round(t, c, a, b, x[5], multiplier);
  Round(t, a, b, c, x[6], multiplier);
  Round(t, b, c, a, x[7], multiplier);
}

// Works in place, with each line reading words changed by the lines above it, so the statements
// cannot be reordered.
void KeySchedule(std::uint64_t x[8]) {
  x[0] -= x[7] ^ 0xA5A5A5A5A5A5A5A5ull;
  x[1] ^= x[0];
  x[2] += x[1];
  x[3] -= x[2] ^ ((~x[1]) << 19);
  x[4] ^= x[3];
  x[5] += x[4];
  x[6] -= x[5] ^ ((~x[4]) >> 23);
  x[7] ^= x[6];
  x[0] += x[7];
  x[1] -= x[0] ^ ((~x[7]) << 19);
  x[2] ^= x[1];
  x[3] += x[2];
  x[4] -= x[3] ^ ((~x[2]) >> 23);
  x[5] ^= x[4];
  x[6] += x[5];
  x[7] -= x[6] ^ 0x0123456789ABCDEFull;
}

unsigned ByteAt(const std::vector<std::uint64_t>& table, unsigned row, unsigned column) {
  return ByteOf(table[row], column);
}

void SetByte(std::vector<std::uint64_t>& table, unsigned row, unsigned column, unsigned value) {
  const std::uint64_t mask = std::uint64_t{0xFF} << (8 * column);
  table[row] = (table[row] & ~mask) | (std::uint64_t{value} << (8 * column));
}

}  // namespace

void TigerCompress(const std::uint64_t* tables, const std::uint64_t block[8], TigerState& state) {
  std::uint64_t x[8];
  // KeySchedule overwrites the words, and TigerSboxes passes the same block to every compression,
  // so the work is done on a copy.
  std::memcpy(x, block, sizeof x);
  std::uint64_t a = state[0], b = state[1], c = state[2];
  Pass(tables, a, b, c, x, 5);
  KeySchedule(x);
  // The roles of a, b and c move one place each round. Eight rounds leave that rotation at c, a,
  // b, and sixteen leave it at b, c, a, which is where the next passes pick it up.
  Pass(tables, c, a, b, x, 7);
  KeySchedule(x);
  Pass(tables, b, c, a, x, 9);
  state[0] ^= a;
  state[1] = b - state[1];
  state[2] = c + state[2];
}

TigerState TigerInitialState() { return kTigerInitial; }

std::vector<std::uint64_t> TigerSboxes() {
  // Every column of every table starts as the identity 0..255. Each step takes one
  // of the three state words (a new compression of the fixed text every third step)
  // and, for each of the eight columns, swaps the current row's byte with the byte of
  // the row that the state word's byte of that column names.
  static const char kText[] = "Tiger - A Fast New Hash Function, by Ross Anderson and Eli Biham";
  // The 65 are 64 characters and the terminating zero, which the loop below does not read.
  static_assert(sizeof kText == 65, "the text fills one 64-byte block");
  std::uint64_t block[8];
  for (unsigned w = 0; w < 8; ++w) {
    block[w] = 0;
    for (unsigned k = 0; k < 8; ++k) {
      block[w] |= std::uint64_t{static_cast<unsigned char>(kText[8 * w + k])} << (8 * k);
    }
  }
  std::vector<std::uint64_t> table(1024);
  // The multiplication copies the row number into all eight bytes: row 0x102 becomes 0x02 in every
  // column.
  for (unsigned i = 0; i < 1024; ++i) table[i] = (i & 0xFF) * 0x0101010101010101ull;
  TigerState state = TigerInitialState();
  // Starting at 2 makes the first increment reach 3, so a compression runs before any state word
  // is used.
  unsigned which = 2;
  for (int pass = 0; pass < 5; ++pass) {
    for (unsigned i = 0; i < 256; ++i) {
      for (unsigned sb = 0; sb < 1024; sb += 256) {
        if (++which == 3) {
          which = 0;
          TigerCompress(table.data(), block, state);
        }
        for (unsigned column = 0; column < 8; ++column) {
          // The partner row lies in the same table, and bytes are only swapped within a column, so
          // each column stays a permutation of 0..255.
          const unsigned other = sb + ByteOf(state[which], column);
          const unsigned mine = ByteAt(table, sb + i, column);
          SetByte(table, sb + i, column, ByteAt(table, other, column));
          SetByte(table, other, column, mine);
        }
      }
    }
  }
  return table;
}

}  // namespace vantorel::generators
