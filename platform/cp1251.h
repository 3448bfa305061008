// Conversion between the program's 8-bit code page 1251 and UTF-8: at run time for the
// command line and the tests, and at compile time for the program's own texts, which
// are written in UTF-8 and stored as CP1251 bytes whatever the compiler. Pure functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace vantorel {

// Every CP1251 byte has a Unicode form (0x98, unassigned, becomes U+FFFD).
std::string Cp1251ToUtf8(std::string_view text);

// Converts UTF-8 to CP1251. On failure returns false and sets badOffset to the byte
// offset in `text` of the first character that is malformed or has no CP1251 form.
bool Utf8ToCp1251(std::string_view text, std::string& out, std::size_t& badOffset);

namespace cp1251 {

// Unicode code points of the bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F.
inline constexpr std::uint16_t kHighHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// The CP1251 byte of a code point, or -1 when it has none.
constexpr int ByteFor(std::uint32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(0xC0 + (cp - 0x0410));
  for (int i = 0; i < 64; ++i) {
    if (kHighHalf[i] == cp && cp != 0xFFFD) return 0x80 + i;
  }
  return -1;
}

// Converts the UTF-8 `text` into `out`, which has room for text.size() bytes (a CP1251
// text is never longer than its UTF-8 form). On success returns true and sets outSize;
// on failure returns false and sets badOffset as Utf8ToCp1251 does.
constexpr bool Convert(std::string_view text, char* out, std::size_t& outSize, std::size_t& badOffset) {
  outSize = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    const std::size_t length = Utf8CharAt(text, i, cp);
    const int byte = length == 0 ? -1 : ByteFor(cp);
    if (byte < 0) {
      badOffset = i;
      return false;
    }
    out[outSize++] = static_cast<char>(static_cast<std::uint8_t>(byte));
    i += length;
  }
  return true;
}

// A UTF-8 string literal converted by the compiler: `bytes` holds its CP1251 form,
// NUL-padded to the literal's size. A character with no CP1251 form stops the build.
template <std::size_t N>
struct Literal {
  char bytes[N]{};
  consteval Literal(const char (&utf8)[N]) {
    std::size_t size = 0;
    std::size_t bad = 0;
    if (!Convert(std::string_view(utf8, N - 1), bytes, size, bad)) throw "no code page 1251 form";
  }
};

}  // namespace cp1251

// "текст"_cp1251: the literal's NUL-terminated CP1251 bytes, in static storage for the
// life of the process. Embedded NULs are kept.
template <cp1251::Literal text>
constexpr const char* operator""_cp1251() {
  return text.bytes;
}

}  // namespace vantorel
