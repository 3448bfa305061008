// Exact unsigned integers of any size, just enough to compute constants from their
// definitions (roots of primes, digits of pi and e, sines in fixed point, curve
// arithmetic) with no rounding. Plain values; any thread may use its own.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel::generators {

class BigUnsigned {
 public:
  BigUnsigned() = default;
  explicit BigUnsigned(std::uint64_t value);
  // Parses hexadecimal digits (no prefix, no blanks); an empty text is 0.
  static BigUnsigned FromHex(std::string_view hex);
  static BigUnsigned PowerOfTwo(unsigned exponent);

  bool IsZero() const { return limbs_.empty(); }
  bool IsOdd() const { return !limbs_.empty() && (limbs_[0] & 1u); }
  unsigned BitLength() const;
  bool Bit(unsigned index) const;
  // 32-bit limb `index`, least significant first; 0 past the top.
  std::uint32_t Limb(std::size_t index) const { return index < limbs_.size() ? limbs_[index] : 0; }
  // The low 64 bits.
  std::uint64_t Low64() const { return (std::uint64_t{Limb(1)} << 32) | Limb(0); }
  std::string ToHex() const;

  friend bool operator==(const BigUnsigned&, const BigUnsigned&) = default;
  friend std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b);

  BigUnsigned& operator+=(const BigUnsigned& other);
  // Precondition: *this >= other.
  BigUnsigned& operator-=(const BigUnsigned& other);
  BigUnsigned& operator<<=(unsigned bits);
  BigUnsigned& operator>>=(unsigned bits);
  BigUnsigned& MultiplySmall(std::uint32_t factor);
  // Divides in place and returns the remainder. Precondition: divisor != 0.
  std::uint32_t DivideSmall(std::uint32_t divisor);

  friend BigUnsigned operator+(BigUnsigned a, const BigUnsigned& b) { return a += b; }
  friend BigUnsigned operator-(BigUnsigned a, const BigUnsigned& b) { return a -= b; }
  friend BigUnsigned operator<<(BigUnsigned a, unsigned bits) { return a <<= bits; }
  friend BigUnsigned operator>>(BigUnsigned a, unsigned bits) { return a >>= bits; }
  friend BigUnsigned operator*(const BigUnsigned& a, const BigUnsigned& b);
  // Remainder of a / m by shift-and-subtract. Precondition: m != 0.
  friend BigUnsigned operator%(const BigUnsigned& a, const BigUnsigned& m);

 private:
  void Trim();
  std::vector<std::uint32_t> limbs_;  // least significant first, no leading zero limbs
};

// floor(value^(1/degree)) for degree >= 1.
BigUnsigned IntegerRoot(const BigUnsigned& value, unsigned degree);
BigUnsigned Power(const BigUnsigned& base, unsigned exponent);

}  // namespace vantorel::generators
