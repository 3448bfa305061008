/*
 * Steps through the powers of 45 modulo 257 to fill a byte table, and inverts that table by index.
 */
#include "tools/constant_generators/safer_tables.h"

namespace vantorel::generators {

std::array<std::uint8_t, 256> SaferExp() {
  std::array<std::uint8_t, 256> table{};
  unsigned power = 1;
  for (unsigned x = 0; x < 256; ++x) {
    table[x] = static_cast<std::uint8_t>(power & 0xFF);  // 45^128 = 256 is stored as 0
    power = power * 45 % 257;
  }
  return table;
}

std::array<std::uint8_t, 256> SaferLog() {
  const auto exp = SaferExp();
  std::array<std::uint8_t, 256> table{};
  // The 256 powers are distinct, so every entry is filled; exp[128] = 0 gives log[0] = 128.
  for (unsigned x = 0; x < 256; ++x) table[exp[x]] = static_cast<std::uint8_t>(x);
  return table;
}

}  // namespace vantorel::generators
