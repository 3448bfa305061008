#include "tools/constant_generators/published_tables.h"

namespace vantorel::generators {

// LSH-256's initial values for 224- and 256-bit digests and its first step constant
// SC_0 (KISA, 2014; KS X 3262), the numbers as Crypto++'s lsh256.cpp lists them.
const std::array<std::uint32_t, 16>& Lsh256Iv224() {
  // clang-format off
  static const std::array<std::uint32_t, 16> kWords = {
    0x068608D3, 0x62D8F7A7, 0xD76652AB, 0x4C600A43, 0xBDC40AA8, 0x1ECA0B68, 0xDA1A89BE, 0x3147D354,
    0x707EB4F9, 0xF65B3862, 0x6B0B2ABE, 0x56B8EC0A, 0xCF237286, 0xEE0D1727, 0x33636595, 0x8BB8D05F,
  };
  // clang-format on
  return kWords;
}

const std::array<std::uint32_t, 16>& Lsh256Iv256() {
  // clang-format off
  static const std::array<std::uint32_t, 16> kWords = {
    0x46A10F1F, 0xFDDCE486, 0xB41443A8, 0x198E6B9D, 0x3304388D, 0xB0F5A3C7, 0xB36061C4, 0x7ADBD553,
    0x105D5378, 0x2F74DE54, 0x5C2F2D95, 0xF2553FBE, 0x8051357A, 0x138668C8, 0x47AA4484, 0xE01AFB41,
  };
  // clang-format on
  return kWords;
}

const std::array<std::uint32_t, 8>& Lsh256FirstStepConstant() {
  // clang-format off
  static const std::array<std::uint32_t, 8> kWords = {
    0x917CAF90, 0x6C1B10A2, 0x6F352943, 0xCF778243, 0x2CEB7472, 0x29E96FF2, 0x8A9BA428, 0x2EEB2642,
  };
  // clang-format on
  return kWords;
}

}  // namespace vantorel::generators
