/*
 * Decides with bit tests alone whether a 32-bit word has one of the shapes that carry no
 * information.
 */
#include "tools/constant_generators/common_values.h"

namespace vantorel::generators {

bool IsTriviallyCommon(std::uint32_t value) {
  // Zero leaves here, so value - 1 below cannot wrap.
  if (value < 0x100 || value >= 0xFFFFFF00u) return true;
  const bool singleBit = (value & (value - 1)) == 0;
  const bool lowMask = (value & (value + 1)) == 0;
  const std::uint32_t inverted = ~value;
  // A high mask inverts to a low one: 0xFFFF0000 becomes 0xFFFF, and 0xFFFF & 0x10000 is 0.
  const bool highMask = (inverted & (inverted + 1)) == 0;
  const bool equalBytes = value == (value & 0xFF) * 0x01010101u;
  bool byteMask = true;
  for (unsigned shift = 0; shift < 32; shift += 8) {
    const std::uint32_t byte = (value >> shift) & 0xFF;
    byteMask = byteMask && (byte == 0 || byte == 0xFF);
  }
  return singleBit || lowMask || highMask || equalBytes || byteMask;
}

}  // namespace vantorel::generators
