// The byte order a 32-bit value was read in. Little is the order the dialog and the
// library scan in; Big is the same four bytes read the other way (the value's
// byte-swapped form looked up).
#pragma once

#include <cstdint>

#include "platform/byte_order.h"

namespace vantorel {

inline const char* ByteOrderName(ByteOrder order) { return order == ByteOrder::Little ? "little" : "big"; }

inline constexpr std::uint32_t SwapBytes(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

// A value whose swapped form is itself (0x12343412): found once, as little-endian.
inline constexpr bool IsByteSwapPalindrome(std::uint32_t v) { return SwapBytes(v) == v; }

}  // namespace vantorel
