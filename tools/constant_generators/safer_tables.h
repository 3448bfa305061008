// SAFER's exponent and logarithm tables (SAFER K-64/K-128/SK and SAFER+ share them):
// exp[x] = 45^x mod 257, with 256 written as 0, and log its inverse. Pure; any thread.
#pragma once

#include <array>
#include <cstdint>

namespace vantorel::generators {

std::array<std::uint8_t, 256> SaferExp();
std::array<std::uint8_t, 256> SaferLog();

}  // namespace vantorel::generators
