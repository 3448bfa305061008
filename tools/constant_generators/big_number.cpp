/*
 * Arithmetic on unsigned integers of any length, kept as 32-bit limbs with the lowest first. Zero
 * is an empty limb list and the top limb is otherwise nonzero; comparison, bit length and hex
 * output rely on this, so operations that may leave zeros on top finish with Trim. Sums and
 * products pass through 64-bit intermediates to carry between limbs. Remainder, power and root are
 * built from these basic operations.
 */
#include "tools/constant_generators/big_number.h"

#include <algorithm>
#include <compare>

namespace vantorel::generators {

BigUnsigned::BigUnsigned(std::uint64_t value) {
  // Trim drops the upper half for values below 2^32, and both halves for 0.
  limbs_ = {static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
  Trim();
}

BigUnsigned BigUnsigned::FromHex(std::string_view hex) {
  BigUnsigned result;
  for (char c : hex) {
    unsigned digit = 0;
    if (c >= '0' && c <= '9')
      digit = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<unsigned>(c - 'A' + 10);
    // Shifting zero leaves it empty, so leading zeros add no limbs.
    result <<= 4;
    result += BigUnsigned(digit);
  }
  return result;
}

BigUnsigned BigUnsigned::PowerOfTwo(unsigned exponent) { return BigUnsigned(1) << exponent; }

unsigned BigUnsigned::BitLength() const {
  if (limbs_.empty()) return 0;
  // Limbs below the top count in full: 2^32 is {0, 1}, so 32 + 1 = 33 bits.
  unsigned bits = static_cast<unsigned>(limbs_.size() - 1) * 32;
  for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) ++bits;
  return bits;
}

bool BigUnsigned::Bit(unsigned index) const { return (Limb(index / 32) >> (index % 32)) & 1u; }

std::string BigUnsigned::ToHex() const {
  if (limbs_.empty()) return "0";
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = limbs_.size(); i-- > 0;) {
    for (int shift = 28; shift >= 0; shift -= 4) text += kDigits[(limbs_[i] >> shift) & 0xF];
  }
  // Each limb printed eight digits, so only the top one can have leading zeros; being nonzero, it
  // also guarantees a match.
  const auto first = text.find_first_not_of('0');
  return text.substr(first);
}

std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b) {
  // With no zero limbs on top, the longer number is the larger.
  if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
  for (std::size_t i = a.limbs_.size(); i-- > 0;) {
    if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
  }
  return std::strong_ordering::equal;
}

BigUnsigned& BigUnsigned::operator+=(const BigUnsigned& other) {
  if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    // Limb is asked for positions past other's end here, which must read as 0.
    carry += std::uint64_t{limbs_[i]} + other.Limb(i);
    limbs_[i] = static_cast<std::uint32_t>(carry);
    carry >>= 32;
    // Past other's limbs and with no carry, the rest stays as it is.
    if (carry == 0 && i >= other.limbs_.size()) break;
  }
  if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  return *this;
}

// Requires other to be no greater than *this, because a borrow out of the top limb is discarded.
BigUnsigned& BigUnsigned::operator-=(const BigUnsigned& other) {
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    std::int64_t difference = std::int64_t{limbs_[i]} - other.Limb(i) - borrow;
    borrow = difference < 0 ? 1 : 0;
    // A negative difference borrows 2^32 from the next limb: -1 is stored as 0xFFFFFFFF.
    limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    if (borrow == 0 && i >= other.limbs_.size()) break;
  }
  Trim();
  return *this;
}

BigUnsigned& BigUnsigned::operator<<=(unsigned bits) {
  if (limbs_.empty()) return *this;
  const unsigned whole = bits / 32, part = bits % 32;
  // Whole-limb shifts skip this, as shifting a limb by 32 - 0 is undefined.
  if (part != 0) {
    std::uint32_t carry = 0;
    for (auto& limb : limbs_) {
      const std::uint32_t next = limb >> (32 - part);
      limb = (limb << part) | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }
  // Whole limbs of shift become zeros at the low end. The early return keeps them out of an empty
  // number, which would no longer look like zero.
  limbs_.insert(limbs_.begin(), whole, 0);
  return *this;
}

BigUnsigned& BigUnsigned::operator>>=(unsigned bits) {
  const unsigned whole = bits / 32, part = bits % 32;
  if (whole >= limbs_.size()) {
    limbs_.clear();
    return *this;
  }
  limbs_.erase(limbs_.begin(), limbs_.begin() + whole);
  if (part != 0) {
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      // Going upward, limb i + 1 is still unshifted when its low bits are taken.
      const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << (32 - part) : 0;
      limbs_[i] = (limbs_[i] >> part) | high;
    }
  }
  Trim();
  return *this;
}

BigUnsigned& BigUnsigned::MultiplySmall(std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (auto& limb : limbs_) {
    carry += std::uint64_t{limb} * factor;
    limb = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
  if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  // Needed for factor 0, which clears every limb.
  Trim();
  return *this;
}

std::uint32_t BigUnsigned::DivideSmall(std::uint32_t divisor) {
  std::uint64_t remainder = 0;
  // Long division from the top limb down; divisor must not be 0. The remainder stays below the
  // divisor, so each quotient fits a limb. 2^32 / 10 leaves 0 in the top limb, then 429496729 with
  // remainder 6.
  for (std::size_t i = limbs_.size(); i-- > 0;) {
    const std::uint64_t current = (remainder << 32) | limbs_[i];
    limbs_[i] = static_cast<std::uint32_t>(current / divisor);
    remainder = current % divisor;
  }
  Trim();
  return static_cast<std::uint32_t>(remainder);
}

BigUnsigned operator*(const BigUnsigned& a, const BigUnsigned& b) {
  BigUnsigned product;
  if (a.IsZero() || b.IsZero()) return product;
  product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
  for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
      // Product, old limb and carry together reach at most 2^64 - 1, so this cannot overflow.
      carry += std::uint64_t{a.limbs_[i]} * b.limbs_[j] + product.limbs_[i + j];
      product.limbs_[i + j] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    // Earlier rows never reached this limb, so the carry is assigned, not added.
    product.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
  }
  product.Trim();
  return product;
}

BigUnsigned operator%(const BigUnsigned& a, const BigUnsigned& m) {
  if (a < m) return a;
  // Shift-and-subtract, the shifted modulus moved right in place one bit a step.
  BigUnsigned remainder = a;
  // Not negative, since a >= m here. For 13 % 3 the shift is 2: 13 - 12 leaves 1, and neither 6
  // nor 3 fits into it.
  unsigned shift = a.BitLength() - m.BitLength();
  BigUnsigned shifted = m << shift;
  for (;;) {
    if (remainder >= shifted) remainder -= shifted;
    // Tested before the decrement, so the round with the unshifted modulus still runs.
    if (shift-- == 0) break;
    shifted >>= 1;
  }
  return remainder;
}

void BigUnsigned::Trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

// Takes one multiplication per exponent step; exponent 0 gives 1 for any base.
BigUnsigned Power(const BigUnsigned& base, unsigned exponent) {
  BigUnsigned result(1);
  for (unsigned i = 0; i < exponent; ++i) result = result * base;
  return result;
}

BigUnsigned IntegerRoot(const BigUnsigned& value, unsigned degree) {
  // Bit by bit from the top: the root of an n-bit number has at most n/degree + 1 bits.
  BigUnsigned root;
  // The degree must not be 0. The result is rounded down: for the cube root of 30, two bits are
  // tried, 2 stays as 8 <= 30, then 3 as 27 <= 30.
  for (unsigned bit = value.BitLength() / degree + 1; bit-- > 0;) {
    const BigUnsigned candidate = root + BigUnsigned::PowerOfTwo(bit);
    if (Power(candidate, degree) <= value) root = candidate;
  }
  return root;
}

}  // namespace vantorel::generators
