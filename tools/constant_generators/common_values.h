// Which 32-bit values are too common in ordinary files to tell anything, and so are
// left out of every shipped group (they would only lower its total). Pure; any thread.
#pragma once

#include <cstdint>

namespace vantorel::generators {

// True for: values below 0x100 and from 0xFFFFFF00 up (small numbers and small
// negative ones, 0 and 0xFFFFFFFF among them); single bits (0x80000000); low-bit
// masks 2^k - 1 (0x0000FFFF, 0x7FFFFFFF), high-bit masks (0xFFFF0000) and byte masks
// (every byte 00 or FF, as 0x00FF00FF); words of four equal bytes (0x20202020,
// 0xCCCCCCCC), which any run of one byte value produces.
bool IsTriviallyCommon(std::uint32_t value);

}  // namespace vantorel::generators
