// Exact binary expansions of the irrational numbers that constants are cut from: pi,
// e, the golden ratio, roots of small integers and sines of whole numbers. Every
// result is the true floor of the scaled number, computed with big integers, so no
// floating-point rounding can creep in. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace vantorel::generators {

// The first `count` 32-bit words of pi's fractional part in hexadecimal (0x243F6A88,
// 0x85A308D3, ...).
std::vector<std::uint32_t> PiFractionWords(std::size_t count);
// The first `count` 32-bit words of 1/pi's fractional part (0x517CC1B7, 0x27220A94,
// ...), ARIA's key constants.
std::vector<std::uint32_t> InversePiFractionWords(std::size_t count);
// floor((e - 2) * 2^32).
std::uint32_t EFractionWord();
// floor((phi - 1) * 2^32), phi being the golden ratio; also floor(2^32 / phi).
std::uint32_t GoldenRatioFractionWord();
// floor(frac(n^(1/degree)) * 2^bits) for bits <= 64.
std::uint64_t RootFraction(std::uint32_t n, unsigned degree, unsigned bits);
// floor(2^scaleBits * n^(1/degree)) truncated to 32 bits.
std::uint32_t ScaledRoot(std::uint32_t n, unsigned degree, unsigned scaleBits);
// floor(|sin(i)| * 2^32), i in radians.
std::uint32_t SineWord(std::uint32_t i);
// The first `count` primes.
std::vector<std::uint32_t> Primes(std::size_t count);

}  // namespace vantorel::generators
