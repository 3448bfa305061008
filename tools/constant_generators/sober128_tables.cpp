/*
 * Computes the 256-word table that SOBER-128 uses to fold a word's top byte back into its
 * register.
 */
#include "tools/constant_generators/sober128_tables.h"

#include "tools/constant_generators/byte_field.h"

namespace vantorel::generators {
namespace {

constexpr std::uint32_t kFeedback = 0xD02B4367;  // a^4 = 0xD0 a^3 + 0x2B a^2 + 0x43 a + 0x67

}  // namespace

std::vector<std::uint32_t> Sober128Multab() {
  std::vector<std::uint32_t> table(256);
  for (unsigned x = 0; x < 256; ++x) {
    std::uint32_t word = 0;
    for (int k = 0; k < 4; ++k) {
      // Byte k is x times byte k of kFeedback, so x = 1 gives 0xD02B4367 itself.
      word |= std::uint32_t{ByteFieldMultiply((kFeedback >> (8 * k)) & 0xFF, x, 0x14D)} << (8 * k);
    }
    table[x] = word;
  }
  return table;
}

}  // namespace vantorel::generators
