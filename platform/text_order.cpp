#include "platform/text_order.h"

#include <cstdint>
#include <cstring>

namespace vantorel {
namespace {

struct Weight {
  int primary;  // letter case ignored
  int upper;    // 1 for a capital letter
};

// A dictionary-like order for code page 1251: symbols, then digits, then Latin letters,
// then Cyrillic letters in alphabetical order (Ё right after Е).
Weight WeightOf(std::uint8_t c) {
  if (c >= '0' && c <= '9') return {200 + (c - '0'), 0};
  if (c >= 'a' && c <= 'z') return {300 + (c - 'a'), 0};
  if (c >= 'A' && c <= 'Z') return {300 + (c - 'A'), 1};
  if (c >= 0xC0) {  // А..Я (0xC0-0xDF), а..я (0xE0-0xFF)
    const int index = (c & 0x1F);
    const int rank = index <= 5 ? index : index + 1;  // leave room for Ё after Е
    return {400 + rank, c < 0xE0 ? 1 : 0};
  }
  if (c == 0xA8) return {400 + 6, 1};  // Ё
  if (c == 0xB8) return {400 + 6, 0};  // ё
  // The other Cyrillic letters of the code page, as capital/small pairs after Я.
  static constexpr std::uint8_t kPairs[][2] = {
      {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E},
      {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4}, {0xAA, 0xBA}, {0xAF, 0xBF},
      {0xB2, 0xB3}, {0xBD, 0xBE}};
  for (int i = 0; i < static_cast<int>(sizeof kPairs / sizeof kPairs[0]); ++i) {
    if (c == kPairs[i][0]) return {450 + i, 1};
    if (c == kPairs[i][1]) return {450 + i, 0};
  }
  return {c, 0};  // symbols and control bytes keep their byte order, before digits
}

}  // namespace

bool TextEqual(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

int CompareTextOrderPortable(const char* a, const char* b) {
  const auto* x = reinterpret_cast<const std::uint8_t*>(a);
  const auto* y = reinterpret_cast<const std::uint8_t*>(b);
  int caseDifference = 0;
  std::size_t i = 0;
  for (;; ++i) {
    if (x[i] == 0 || y[i] == 0) {
      if (x[i] != y[i]) return x[i] == 0 ? -1 : 1;  // a prefix sorts first
      break;
    }
    const Weight wx = WeightOf(x[i]);
    const Weight wy = WeightOf(y[i]);
    if (wx.primary != wy.primary) return wx.primary < wy.primary ? -1 : 1;
    // Small letters before capitals, decided by the first difference in case.
    if (caseDifference == 0 && wx.upper != wy.upper) caseDifference = wx.upper ? 1 : -1;
  }
  if (caseDifference != 0) return caseDifference;
  return std::strcmp(a, b) < 0 ? -1 : (std::strcmp(a, b) > 0 ? 1 : 0);
}

}  // namespace vantorel
