/*
 * Derives hash constants from short rules where one exists and lists the rest as literals. Three
 * helpers do the shared work: ScaledRoots() for whole scaled roots, PrimeRootFractions() for the
 * fractional parts at the word size asked for, and RotateLeft() for the SM3 table. The big-integer
 * arithmetic lies behind ScaledRoot(), RootFraction() and SineWord(). Some results build on
 * others: SHA-224's start is cut from SHA-384's, and the rotated SM3 table from the two SM3
 * constants.
 */
#include "tools/constant_generators/hash_constants.h"

#include "tools/constant_generators/irrational_constants.h"

namespace vantorel::generators {
namespace {

// With 30 fraction bits a root must stay below 4 to fit a 32-bit word; the largest used here,
// sqrt(10), is about 3.16.
std::vector<std::uint32_t> ScaledRoots(std::initializer_list<std::uint32_t> numbers,
                                       unsigned degree) {
  std::vector<std::uint32_t> words;
  for (std::uint32_t n : numbers) words.push_back(ScaledRoot(n, degree, 30));
  return words;
}

// `first` counts primes from 0, so first = 8 starts at the ninth prime, 23. The word type sets how
// many fraction bits are taken.
template <typename Word>
std::vector<Word> PrimeRootFractions(std::size_t first, std::size_t count, unsigned degree) {
  const auto primes = Primes(first + count);
  std::vector<Word> words;
  for (std::size_t i = first; i < first + count; ++i) {
    words.push_back(static_cast<Word>(RootFraction(primes[i], degree, sizeof(Word) * 8)));
  }
  return words;
}

std::uint32_t RotateLeft(std::uint32_t x, unsigned n) {
  // A count of 0 is returned early because x >> 32 would be undefined; larger counts wrap, so 33
  // rotates by 1.
  n %= 32;
  return n == 0 ? x : (x << n) | (x >> (32 - n));
}

}  // namespace

std::vector<std::uint32_t> MdInitialWords() {
  // Bytes 01 23 45 67 89 AB CD EF, then the same nibbles counted back down.
  std::uint8_t bytes[16];
  for (unsigned k = 0; k < 8; ++k) {
    // k = 0 gives 0x01 and k = 7 gives 0xEF; the line below runs from 0xFE down to 0x10.
    bytes[k] = static_cast<std::uint8_t>(((2 * k) << 4) | (2 * k + 1));
    bytes[8 + k] = static_cast<std::uint8_t>(((15 - 2 * k) << 4) | (14 - 2 * k));
  }
  std::vector<std::uint32_t> words;
  for (unsigned w = 0; w < 4; ++w) {
    // The top byte is widened to unsigned before its shift, since a value such as 0xEF would
    // otherwise move into the sign bit of an int.
    words.push_back(bytes[4 * w] | (bytes[4 * w + 1] << 8) | (bytes[4 * w + 2] << 16) |
                    (std::uint32_t{bytes[4 * w + 3]} << 24));
  }
  return words;
}

std::uint32_t ShaFifthInitialWord() {
  std::uint32_t word = 0;
  // High digits fall from 15 while low digits rise from 0: F0, E1, D2, C3, lowest byte first.
  for (unsigned k = 0; k < 4; ++k) word |= (((15 - k) << 4) | k) << (8 * k);
  return word;
}

std::vector<std::uint32_t> Md5SineTable() {
  std::vector<std::uint32_t> table;
  for (std::uint32_t i = 1; i <= 64; ++i) table.push_back(SineWord(i));
  return table;
}

std::vector<std::uint32_t> Md4RoundConstants() { return ScaledRoots({2, 3}, 2); }
std::vector<std::uint32_t> Sha1RoundConstants() { return ScaledRoots({2, 3, 5, 10}, 2); }
std::vector<std::uint32_t> Ripemd160LeftConstants() { return ScaledRoots({2, 3, 5, 7}, 2); }
std::vector<std::uint32_t> Ripemd160RightConstants() { return ScaledRoots({2, 3, 5, 7}, 3); }

std::vector<std::uint32_t> HexDigitsExchanged(const std::vector<std::uint32_t>& words) {
  std::vector<std::uint32_t> exchanged;
  for (std::uint32_t w : words) exchanged.push_back(((w & 0x0F0F0F0Fu) << 4) | ((w >> 4) & 0x0F0F0F0Fu));
  return exchanged;
}

std::vector<std::uint32_t> Sha256InitialValues() {
  return PrimeRootFractions<std::uint32_t>(0, 8, 2);
}

std::vector<std::uint32_t> Sha224InitialValues() {
  std::vector<std::uint32_t> words;
  // The cast keeps the low half: 0xCBBB9D5DC1059ED8 becomes 0xC1059ED8.
  for (std::uint64_t w : Sha384InitialValues()) words.push_back(static_cast<std::uint32_t>(w));
  return words;
}

std::vector<std::uint32_t> Sha256RoundConstants() {
  return PrimeRootFractions<std::uint32_t>(0, 64, 3);
}

std::vector<std::uint64_t> Sha512InitialValues() {
  return PrimeRootFractions<std::uint64_t>(0, 8, 2);
}

std::vector<std::uint64_t> Sha384InitialValues() {
  return PrimeRootFractions<std::uint64_t>(8, 8, 2);
}

std::vector<std::uint64_t> Sha512RoundConstants() {
  return PrimeRootFractions<std::uint64_t>(0, 80, 3);
}

std::vector<std::uint64_t> KeccakRoundConstants() {
  // rc(t) is the output of the LFSR x^8 + x^6 + x^5 + x^4 + 1 after t steps; round i
  // puts rc(j + 7i) at bit 2^j - 1 for j = 0..6.
  auto rc = [](unsigned t) {
    // Each call steps the register again from 1. The largest t used is 6 + 7 * 23 = 167, so the
    // reduction by 255, the register's period, never changes a result here.
    unsigned r = 1;
    for (unsigned step = 0; step < t % 255; ++step) {
      r <<= 1;
      // 0x171 is the polynomial with its x^8 term, so the XOR also clears the bit that was shifted
      // out of the 8-bit state.
      if (r & 0x100) r ^= 0x171;
    }
    return (r & 1u) != 0;
  };
  std::vector<std::uint64_t> constants;
  for (unsigned round = 0; round < 24; ++round) {
    std::uint64_t word = 0;
    for (unsigned j = 0; j < 7; ++j) {
      // The seven targets are bits 0, 1, 3, 7, 15, 31 and 63, hence the 64-bit one. In round 1 the
      // register gives 1 for j = 1, 3 and 4, which makes 0x8082.
      if (rc(j + 7 * round)) word |= std::uint64_t{1} << ((1u << j) - 1);
    }
    constants.push_back(word);
  }
  return constants;
}

std::vector<std::uint32_t> Sm3RoundConstants() { return {0x79CC4519, 0x7A879D8A}; }

std::vector<std::uint32_t> Sm3RotatedRoundConstants() {
  const auto t = Sm3RoundConstants();
  std::vector<std::uint32_t> table;
  // The constant changes at j = 16 but the rotation count runs on: entry 16 is 0x7A879D8A rotated
  // by 16, or 0x9D8A7A87.
  for (unsigned j = 0; j < 64; ++j) table.push_back(RotateLeft(j < 16 ? t[0] : t[1], j));
  return table;
}

std::vector<std::uint32_t> Sm3InitialValues() {
  return {0x7380166F, 0x4914B2B9, 0x172442D7, 0xDA8A0600,
          0xA96F30BC, 0x163138AA, 0xE38DEE4D, 0xB0FB0E4E};
}

std::vector<std::uint32_t> Halves(const std::vector<std::uint64_t>& words) {
  std::vector<std::uint32_t> halves;
  for (std::uint64_t w : words) {
    // 0x6A09E667F3BCC908 is stored as 0xF3BCC908, 0x6A09E667.
    halves.push_back(static_cast<std::uint32_t>(w));
    halves.push_back(static_cast<std::uint32_t>(w >> 32));
  }
  return halves;
}

std::vector<std::uint8_t> Blake2SigmaBytes() {
  static const std::uint8_t kSigma[10][16] = {
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
      {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3},
      {11, 8, 12, 0, 5, 2, 15, 13, 10, 14, 3, 6, 7, 1, 9, 4},
      {7, 9, 3, 1, 13, 12, 11, 14, 2, 6, 5, 10, 4, 0, 15, 8},
      {9, 0, 5, 7, 2, 4, 10, 15, 14, 1, 11, 12, 6, 8, 3, 13},
      {2, 12, 6, 10, 0, 11, 8, 3, 4, 13, 7, 5, 15, 14, 1, 9},
      {12, 5, 1, 15, 14, 13, 4, 10, 0, 7, 6, 3, 9, 2, 8, 11},
      {13, 11, 7, 14, 12, 1, 3, 9, 5, 0, 15, 4, 8, 6, 2, 10},
      {6, 15, 14, 9, 11, 3, 0, 8, 12, 2, 13, 7, 1, 4, 10, 5},
      {10, 2, 8, 4, 7, 6, 1, 5, 15, 11, 9, 14, 3, 12, 13, 0}};
  std::vector<std::uint8_t> bytes;
  // The ten stored rows wrap round to give twelve, 192 bytes in all.
  for (unsigned row = 0; row < 12; ++row) bytes.insert(bytes.end(), kSigma[row % 10], kSigma[row % 10] + 16);
  return bytes;
}

}  // namespace vantorel::generators
