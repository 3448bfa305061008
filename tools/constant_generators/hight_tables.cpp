/*
 * Builds both byte tables from one rotate-and-XOR helper, and the key schedule constants by
 * stepping a 7-bit shift register.
 */
#include "tools/constant_generators/hight_tables.h"

namespace vantorel::generators {
namespace {

unsigned RotateByte(unsigned x, unsigned n) { return ((x << n) | (x >> (8 - n))) & 0xFF; }

std::array<std::uint8_t, 256> RotationSum(unsigned a, unsigned b, unsigned c) {
  std::array<std::uint8_t, 256> table{};
  for (unsigned x = 0; x < 256; ++x) {
    // For x = 1, F0 is 0x02 ^ 0x04 ^ 0x80 = 0x86.
    table[x] = static_cast<std::uint8_t>(RotateByte(x, a) ^ RotateByte(x, b) ^ RotateByte(x, c));
  }
  return table;
}

}  // namespace

std::array<std::uint8_t, 256> HightF0() { return RotationSum(1, 2, 7); }
std::array<std::uint8_t, 256> HightF1() { return RotationSum(3, 4, 6); }

std::array<std::uint8_t, 128> HightDelta() {
  std::array<std::uint8_t, 128> delta{};
  unsigned state = 0x5A;  // s[6] .. s[0]
  for (auto& entry : delta) {
    entry = static_cast<std::uint8_t>(state);
    const unsigned next = ((state >> 3) ^ state) & 1;  // s[i+7] = s[i+3] ^ s[i]
    // The oldest bit drops out at the bottom and the new one enters at bit 6: 0x5A becomes 0x2D |
    // 0x40 = 0x6D.
    state = (state >> 1) | (next << 6);
  }
  return delta;
}

}  // namespace vantorel::generators
