// Upper-case hexadecimal text of a number, as every view and listing writes numbers:
// value columns, file offsets, load addresses and group definitions.
#pragma once

#include <cstdint>
#include <string>

namespace vantorel {

// Appends the digits of `value`, at least `minDigits` (1 to 16) of them: leading zeros
// fill up to that width and no further.
inline void AppendHex(std::string& out, std::uint64_t value, int minDigits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  int digits = minDigits;
  while (digits < 16 && (value >> (4 * digits)) != 0) ++digits;
  for (int i = digits - 1; i >= 0; --i) out.push_back(kDigits[(value >> (4 * i)) & 0xF]);
}

}  // namespace vantorel
