#include "tools/constant_generators/irrational_constants.h"

#include "tools/constant_generators/big_number.h"

namespace vantorel::generators {
namespace {

// arctan(1/x) * 2^scaleBits by its alternating series, the positive and negative
// terms summed apart so only unsigned numbers are needed.
BigUnsigned ArctanInverse(std::uint32_t x, unsigned scaleBits) {
  BigUnsigned term = BigUnsigned::PowerOfTwo(scaleBits);
  term.DivideSmall(x);
  const std::uint32_t xSquared = x * x;
  BigUnsigned positive, negative;
  for (std::uint32_t k = 0; !term.IsZero(); ++k) {
    BigUnsigned share = term;
    share.DivideSmall(2 * k + 1);
    (k % 2 == 0 ? positive : negative) += share;
    term.DivideSmall(xSquared);
  }
  return positive - negative;
}

}  // namespace

std::vector<std::uint32_t> PiFractionWords(std::size_t count) {
  // Machin: pi = 16 arctan(1/5) - 4 arctan(1/239). Three guard words absorb the
  // truncation of every series term.
  const unsigned guardBits = 96;
  const unsigned scaleBits = static_cast<unsigned>(32 * count) + guardBits;
  BigUnsigned a5 = ArctanInverse(5, scaleBits);
  BigUnsigned a239 = ArctanInverse(239, scaleBits);
  BigUnsigned pi = a5.MultiplySmall(16) - a239.MultiplySmall(4);
  pi -= BigUnsigned(3) << scaleBits;
  pi >>= guardBits;
  std::vector<std::uint32_t> words(count);
  for (std::size_t j = 0; j < count; ++j) words[j] = pi.Limb(count - 1 - j);
  return words;
}

std::vector<std::uint32_t> InversePiFractionWords(std::size_t count) {
  // floor(2^(f + s) / P) with P = floor(pi * 2^s) and s = f + 64 bits: P's truncation
  // moves the quotient by less than 2^-60 of a unit, far below the last bit kept
  // unless the expansion had a run of 60 equal bits there.
  const unsigned fractionBits = static_cast<unsigned>(32 * count);
  const unsigned scaleBits = fractionBits + 64;
  const auto piWords = PiFractionWords(scaleBits / 32);
  BigUnsigned pi(3);
  for (std::uint32_t word : piWords) pi = (pi << 32) + BigUnsigned(word);
  BigUnsigned remainder = BigUnsigned::PowerOfTwo(fractionBits + scaleBits);
  BigUnsigned quotient;
  for (unsigned bit = fractionBits + 1; bit-- > 0;) {
    const BigUnsigned shifted = pi << bit;
    if (shifted <= remainder) {
      remainder -= shifted;
      quotient += BigUnsigned::PowerOfTwo(bit);
    }
  }
  // 1/pi < 1: the quotient is the fraction alone.
  std::vector<std::uint32_t> words(count);
  for (std::size_t j = 0; j < count; ++j) words[j] = quotient.Limb(count - 1 - j);
  return words;
}

std::uint32_t EFractionWord() {
  const unsigned scaleBits = 128;
  BigUnsigned term = BigUnsigned::PowerOfTwo(scaleBits);
  BigUnsigned sum;
  term.DivideSmall(2);  // 1/2!: the series of e - 2 starts there
  for (std::uint32_t k = 3; !term.IsZero(); ++k) {
    sum += term;
    term.DivideSmall(k);
  }
  return static_cast<std::uint32_t>((sum >> (scaleBits - 32)).Low64());
}

std::uint32_t GoldenRatioFractionWord() {
  // (phi - 1) * 2^32 = (sqrt(5) * 2^32 - 2^32) / 2, and floor commutes with it.
  const BigUnsigned root = IntegerRoot(BigUnsigned(5) << 64, 2);
  return static_cast<std::uint32_t>(((root - BigUnsigned::PowerOfTwo(32)) >> 1).Low64());
}

std::uint64_t RootFraction(std::uint32_t n, unsigned degree, unsigned bits) {
  const BigUnsigned root = IntegerRoot(BigUnsigned(n) << (bits * degree), degree);
  const BigUnsigned whole = IntegerRoot(BigUnsigned(n), degree) << bits;
  const BigUnsigned fraction = root - whole;
  return bits == 64 ? fraction.Low64() : fraction.Low64() & ((std::uint64_t{1} << bits) - 1);
}

std::uint32_t ScaledRoot(std::uint32_t n, unsigned degree, unsigned scaleBits) {
  return static_cast<std::uint32_t>(
      IntegerRoot(BigUnsigned(n) << (scaleBits * degree), degree).Low64());
}

std::uint32_t SineWord(std::uint32_t i) {
  // Taylor series at x = i itself, in fixed point with 256 fraction bits: the terms
  // grow to about e^i (2^92 for i = 64) before they shrink, and the cancellation
  // between them leaves well over 100 exact bits.
  const unsigned scaleBits = 256;
  BigUnsigned term = BigUnsigned(i) << scaleBits;
  BigUnsigned positive, negative;
  for (std::uint32_t k = 0; !term.IsZero(); ++k) {
    (k % 2 == 0 ? positive : negative) += term;
    term.MultiplySmall(i * i);
    term.DivideSmall((2 * k + 2) * (2 * k + 3));
  }
  const BigUnsigned magnitude = positive >= negative ? positive - negative : negative - positive;
  return static_cast<std::uint32_t>((magnitude >> (scaleBits - 32)).Low64());
}

std::vector<std::uint32_t> Primes(std::size_t count) {
  std::vector<std::uint32_t> primes;
  for (std::uint32_t candidate = 2; primes.size() < count; ++candidate) {
    bool prime = true;
    for (std::uint32_t p : primes) {
      if (p * p > candidate) break;
      if (candidate % p == 0) {
        prime = false;
        break;
      }
    }
    if (prime) primes.push_back(candidate);
  }
  return primes;
}

}  // namespace vantorel::generators
