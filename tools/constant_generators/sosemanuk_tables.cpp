#include "tools/constant_generators/sosemanuk_tables.h"

#include "tools/constant_generators/aes_tables.h"

namespace vantorel::generators {
namespace {

constexpr unsigned kBetaField = 0x1A9;  // X^8 + X^7 + X^5 + X^3 + 1

std::uint8_t BetaPower(unsigned exponent) {
  std::uint8_t value = 1;
  for (unsigned i = 0; i < exponent % 255; ++i) value = GfMultiply(value, 2, kBetaField);
  return value;
}

// x times the four coefficients (from a^3's down to a^0's) packed big-endian.
std::vector<std::uint32_t> ScaledCoefficients(const unsigned (&exponents)[4]) {
  std::vector<std::uint32_t> table;
  for (unsigned x = 0; x < 256; ++x) {
    std::uint32_t word = 0;
    for (unsigned e : exponents) {
      word = (word << 8) | GfMultiply(static_cast<std::uint8_t>(x), BetaPower(e), kBetaField);
    }
    table.push_back(word);
  }
  return table;
}

}  // namespace

std::vector<std::uint32_t> SosemanukMulA() {
  // w * a = w3 a^4 + w2 a^3 + w1 a^2 + w0 a, and a^4 = b^23 a^3 + b^245 a^2 + b^48 a + b^239.
  static const unsigned kP[4] = {23, 245, 48, 239};
  return ScaledCoefficients(kP);
}

std::vector<std::uint32_t> SosemanukDivA() {
  // a^-1 = b^-239 (a^3 + b^23 a^2 + b^245 a + b^48), and b^-239 = b^16.
  static const unsigned kInverse[4] = {16, 16 + 23, 16 + 245, 16 + 48};
  return ScaledCoefficients(kInverse);
}

}  // namespace vantorel::generators
