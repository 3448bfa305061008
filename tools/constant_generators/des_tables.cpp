/*
 * Stores the DES tables that have no short rule and derives the rest. The stored ones come back as
 * references to function-local statics, which are built on the first call and live until the
 * program ends; the derived ones are computed afresh on every call and returned by value.
 * DesSpTables() combines the S-boxes with P, and DesFinalPermutation() inverts
 * DesInitialPermutation(). Index bases differ: P, IP and FP count bits from 1, the two permuted
 * choices from 0, so code that combines them must convert.
 */
#include "tools/constant_generators/des_tables.h"

namespace vantorel::generators {

const std::array<std::array<std::uint8_t, 64>, 8>& DesSboxes() {
  static const std::array<std::array<std::uint8_t, 64>, 8> kSboxes = {{
      {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
       13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
       3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
      {15, 1,  8,  14, 6,  11, 3,  4, 9,  7,  2, 13, 12, 0,  5,  10, 3,  13, 4,  7, 15, 2,
       8,  14, 12, 0,  1,  10, 6,  9, 11, 5,  0, 14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,
       9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
      {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
       6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
       5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
      {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
       0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
       5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
      {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
       13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
       6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
      {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
       9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
       1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
      {4, 11, 2,  14, 15, 0,  8,  13, 3, 12, 9,  7, 5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
       1, 10, 14, 3,  5,  12, 2,  15, 8, 6,  1,  4, 11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
       0, 5,  9,  2,  6,  11, 13, 8,  1, 4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12},
      {13, 2, 8,  4, 6, 15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8, 10, 3,
       7,  4, 12, 5, 6, 11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6, 10, 13,
       15, 3, 5,  8, 2, 1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11},
  }};
  return kSboxes;
}

const std::array<std::uint8_t, 32>& DesPermutation() {
  static const std::array<std::uint8_t, 32> kP = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23,
                                                  26, 5, 18, 31, 10, 2,  8,  24, 14, 32, 27,
                                                  3,  9, 19, 13, 30, 6,  22, 11, 4,  25};
  return kP;
}

// Appends box after box, x ascending, so SPi[x] sits at index 64 * (i - 1) + x. Worked through for
// SP1[0]: S1 gives 14, placed as 0xE0000000; P moves its three set bits to make 0x00808200; the
// rotation gives 0x01010400.
std::vector<std::uint32_t> DesSpTables() {
  const auto& sboxes = DesSboxes();
  const auto& p = DesPermutation();
  std::vector<std::uint32_t> tables;
  for (unsigned box = 0; box < 8; ++box) {
    for (unsigned x = 0; x < 64; ++x) {
      // The outer two bits of x choose the row and the middle four the column: x = 33 (100001)
      // gives row 3, column 0, entry 48.
      const unsigned row = ((x >> 4) & 2) | (x & 1), column = (x >> 1) & 0xF;
      // The first box fills the top four bits and the eighth the lowest four, the places their
      // outputs have in P's input.
      const std::uint32_t value = std::uint32_t{sboxes[box][row * 16 + column]} << (28 - 4 * box);
      std::uint32_t permuted = 0;
      for (unsigned k = 0; k < 32; ++k) {
        // P's entries run from 1 to 32, so the shift stays within 31..0; an entry counted from 0
        // would shift by 32, which is undefined.
        if ((value >> (32 - p[k])) & 1) permuted |= std::uint32_t{1} << (31 - k);
      }
      tables.push_back((permuted << 1) | (permuted >> 31));
    }
  }
  return tables;
}

const std::array<std::uint8_t, 56>& DesPermutedChoice1() {
  // The first 28 entries fill one half of the key state and the last 28 the other. Positions 7,
  // 15, ... 63, the parity bit of each key byte, do not occur.
  static const std::array<std::uint8_t, 56> kTable = {
      56, 48, 40, 32, 24, 16, 8,  0,  57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42,
      34, 26, 18, 10, 2,  59, 51, 43, 35, 62, 54, 46, 38, 30, 22, 14, 6,  61, 53,
      45, 37, 29, 21, 13, 5,  60, 52, 44, 36, 28, 20, 12, 4,  27, 19, 11, 3};
  return kTable;
}

const std::array<std::uint8_t, 48>& DesPermutedChoice2() {
  // The first 24 entries are all below 28 and the last 24 all 28 or above, so each half of a round
  // key draws on one half of the state only.
  static const std::array<std::uint8_t, 48> kTable = {
      13, 16, 10, 23, 0,  4,  2,  27, 14, 5,  20, 9,  22, 18, 11, 3,  25, 7,  15, 6,  26, 19, 12, 1,
      40, 51, 30, 36, 46, 54, 29, 39, 50, 44, 32, 47, 43, 48, 38, 55, 33, 52, 45, 41, 49, 35, 28, 31};
  return kTable;
}

std::array<std::uint8_t, 64> DesInitialPermutation() {
  static constexpr std::uint8_t kRowStart[8] = {58, 60, 62, 64, 57, 59, 61, 63};
  std::array<std::uint8_t, 64> table{};
  for (unsigned r = 0; r < 8; ++r) {
    // The smallest result is 57 - 56 = 1, so the subtraction stays positive and the table holds 1
    // to 64.
    for (unsigned c = 0; c < 8; ++c) table[8 * r + c] = static_cast<std::uint8_t>(kRowStart[r] - 8 * c);
  }
  return table;
}

std::array<std::uint8_t, 64> DesFinalPermutation() {
  const auto ip = DesInitialPermutation();
  std::array<std::uint8_t, 64> table{};
  // Entry i of IP names the input bit that lands at place i + 1, so that place is stored under the
  // bit's number: ip[39] = 1 makes table[0] = 40. IP holds each of 1 to 64 once, so no slot stays
  // zero.
  for (unsigned i = 0; i < 64; ++i) table[ip[i] - 1] = static_cast<std::uint8_t>(i + 1);
  return table;
}

}  // namespace vantorel::generators
