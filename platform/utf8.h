// Reading UTF-8 strictly, one character at a time: only the shortest form of each code
// point, no UTF-16 surrogate (U+D800 to U+DFFF) and nothing above U+10FFFF, as any other
// spelling would let two byte strings stand for one text. Usable at compile time, for
// the program's own literals. Pure function.
#pragma once

#include <cstddef>
#include <string_view>

namespace vantorel {

// Length (1 to 4) of the well-formed UTF-8 character at text[at], with its code point in
// `codePoint`; 0 when the bytes there are not one (a stray continuation byte, a lead byte
// that starts no character, a sequence cut short, an overlong form, a surrogate, a value
// past U+10FFFF). `at` must be less than text.size().
constexpr std::size_t Utf8CharAt(std::string_view text, std::size_t at, char32_t& codePoint) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  // 0xC0 and 0xC1 could only start an overlong form of ASCII; 0xF5 and above, values
  // past U+10FFFF.
  std::size_t length = 0;
  char32_t least = 0;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, least = 0x80, value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, least = 0x800, value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, least = 0x10000, value = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(i) & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  codePoint = value;
  return length;
}

}  // namespace vantorel
