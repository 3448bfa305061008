// Small files made of 32-bit words for the tests of scans and findings: words at chosen
// offsets over a filler byte that no fixture's value is made of, and a file that holds
// every value of a list over and over in both byte orders.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace vantorel {

// `size` bytes of 0xA5 with each (offset, value) written little-endian.
inline std::vector<std::uint8_t> WordsAt(std::size_t size,
                                         const std::vector<std::pair<std::size_t, std::uint32_t>>& words) {
  std::vector<std::uint8_t> bytes(size, 0xA5);
  for (const auto& [at, value] : words) std::memcpy(bytes.data() + at, &value, sizeof value);
  return bytes;
}

// `size` bytes (a multiple of 8) holding `values` in turn, each as it is and then
// byte-swapped, eight bytes a value.
inline std::vector<std::uint8_t> EveryValueInBothOrders(const std::vector<std::uint32_t>& values, std::size_t size) {
  std::vector<std::pair<std::size_t, std::uint32_t>> words;
  for (std::size_t at = 0; at + 8 <= size; at += 8) {
    const std::uint32_t v = values[(at / 8) % values.size()];
    words.push_back({at, v});
    words.push_back({at + 4, __builtin_bswap32(v)});
  }
  return WordsAt(size, words);
}

}  // namespace vantorel
