/*
 * Implements modular addition, subtraction, multiplication, powers and inverses on BigUnsigned,
 * and converts such numbers to and from vectors of 32-bit words. ModInverse runs on ModPow, which
 * runs on ModMul, so an inverse costs a full exponentiation.
 */
#include "tools/constant_generators/modular_arithmetic.h"

namespace vantorel::generators {

BigUnsigned ModAdd(const BigUnsigned& a, const BigUnsigned& b, const BigUnsigned& m) {
  BigUnsigned sum = a + b;
  // One subtraction is enough, because two reduced operands sum to less than 2m.
  if (sum >= m) sum -= m;
  return sum;
}

BigUnsigned ModSub(const BigUnsigned& a, const BigUnsigned& b, const BigUnsigned& m) {
  // Adding m first keeps the unsigned difference from going below zero: 2 - 5 modulo 7 becomes (2
  // + 7) - 5 = 4.
  return a >= b ? a - b : (a + m) - b;
}

BigUnsigned ModMul(const BigUnsigned& a, const BigUnsigned& b, const BigUnsigned& m) {
  return (a * b) % m;
}

BigUnsigned ModPow(BigUnsigned base, const BigUnsigned& exponent, const BigUnsigned& m) {
  BigUnsigned result(1);
  base = base % m;
  // Square-and-multiply from the top bit down: exponent 5 (binary 101) yields base, base^2, then
  // base^4 * base.
  for (unsigned bit = exponent.BitLength(); bit-- > 0;) {
    result = ModMul(result, result, m);
    if (exponent.Bit(bit)) result = ModMul(result, base, m);
  }
  return result % m;
}

BigUnsigned ModInverse(const BigUnsigned& a, const BigUnsigned& m) {
  return ModPow(a, m - BigUnsigned(2), m);
}

std::vector<std::uint32_t> Limbs(const BigUnsigned& value, std::size_t count) {
  std::vector<std::uint32_t> limbs;
  for (std::size_t i = 0; i < count; ++i) limbs.push_back(value.Limb(i));
  return limbs;
}

std::vector<std::uint32_t> BigEndianByteWords(const BigUnsigned& value, std::size_t count) {
  std::vector<std::uint32_t> words;
  for (std::size_t i = count; i-- > 0;) {
    const std::uint32_t limb = value.Limb(i);
    words.push_back((limb >> 24) | ((limb >> 8) & 0xFF00) | ((limb << 8) & 0xFF0000) |
                    (limb << 24));
  }
  return words;
}

BigUnsigned FromLimbs(const std::vector<std::uint32_t>& limbs) {
  BigUnsigned value;
  for (std::size_t i = limbs.size(); i-- > 0;) {
    value <<= 32;
    value += BigUnsigned(limbs[i]);
  }
  return value;
}

}  // namespace vantorel::generators
