/*
 * Derives the tables in layers: field multiplication yields the S-box, the S-box its inverse, and
 * each of these the word tables for one cipher direction. Nothing is cached, so each call computes
 * its inputs again. The last three functions only rearrange finished tables into other word
 * layouts.
 */
#include "tools/constant_generators/aes_tables.h"

namespace vantorel::generators {
namespace {

std::uint32_t RotateRight(std::uint32_t x, unsigned n) {
  // A shift by 32 is undefined, and the unrotated first table does ask for n = 0.
  return n == 0 ? x : (x >> n) | (x << (32 - n));
}

std::uint32_t BigEndianWord(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  return (std::uint32_t{a} << 24) | (std::uint32_t{b} << 16) | (std::uint32_t{c} << 8) | d;
}

// Appends whole tables one after another, not the four rotations of each word: 256 words in give
// 1024 out.
std::vector<std::uint32_t> WithRotations(const std::vector<std::uint32_t>& first) {
  std::vector<std::uint32_t> tables;
  for (unsigned k = 0; k < 4; ++k) {
    for (std::uint32_t word : first) tables.push_back(RotateRight(word, 8 * k));
  }
  return tables;
}

}  // namespace

// Shift-and-XOR multiplication. The reduction must have bit 8 as its top bit, so that the XOR
// brings x back under 0x100. For 0x80 times 2, x becomes 0x100, then 0x1B, which is the product.
std::uint8_t GfMultiply(std::uint8_t a, std::uint8_t b, unsigned reduction) {
  unsigned product = 0, x = a;
  for (unsigned y = b; y != 0; y >>= 1) {
    if (y & 1) product ^= x;
    x <<= 1;
    if (x & 0x100) x ^= reduction;
  }
  return static_cast<std::uint8_t>(product);
}

std::array<std::uint8_t, 256> AesSbox() {
  std::array<std::uint8_t, 256> sbox{};
  for (unsigned x = 0; x < 256; ++x) {
    // The multiplicative inverse by search; 0 maps to 0.
    unsigned inverse = 0;
    for (unsigned y = 1; x != 0 && y < 256; ++y) {
      if (GfMultiply(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == 1) {
        inverse = y;
        break;
      }
    }
    // XORs the inverse with its four successive left rotations. For x = 1 the inverse is 1, the
    // XOR gives 0x1F, and 0x1F ^ 0x63 = 0x7C.
    unsigned b = inverse, result = inverse;
    for (int i = 0; i < 4; ++i) {
      b = ((b << 1) | (b >> 7)) & 0xFF;
      result ^= b;
    }
    sbox[x] = static_cast<std::uint8_t>(result ^ 0x63);
  }
  return sbox;
}

std::array<std::uint8_t, 256> AesInverseSbox() {
  const auto sbox = AesSbox();
  std::array<std::uint8_t, 256> inverse{};
  // The S-box is a permutation, so every slot gets filled: S[0] = 0x63 puts 0 at index 0x63.
  for (unsigned x = 0; x < 256; ++x) inverse[sbox[x]] = static_cast<std::uint8_t>(x);
  return inverse;
}

std::vector<std::uint8_t> AesRoundConstantBytes() {
  std::vector<std::uint8_t> constants;
  std::uint8_t r = 1;
  for (int i = 0; i < 10; ++i) {
    constants.push_back(r);
    // Doubling 0x80 overflows the byte, and the reduction turns it into 0x1B.
    r = GfMultiply(r, 2);
  }
  return constants;
}

std::vector<std::uint32_t> AesEncryptionTables() {
  const auto sbox = AesSbox();
  std::vector<std::uint32_t> te0;
  for (unsigned x = 0; x < 256; ++x) {
    const std::uint8_t s = sbox[x];
    // For x = 0, s is 0x63, 2s is 0xC6 and 3s is 0xA5, giving 0xC66363A5.
    te0.push_back(BigEndianWord(GfMultiply(s, 2), s, s, GfMultiply(s, 3)));
  }
  return WithRotations(te0);
}

std::vector<std::uint32_t> AesDecryptionTables() {
  const auto inverse = AesInverseSbox();
  std::vector<std::uint32_t> td0;
  for (unsigned x = 0; x < 256; ++x) {
    const std::uint8_t t = inverse[x];
    td0.push_back(
        BigEndianWord(GfMultiply(t, 14), GfMultiply(t, 9), GfMultiply(t, 13), GfMultiply(t, 11)));
  }
  return WithRotations(td0);
}

std::vector<std::uint32_t> ByteSwapped(std::vector<std::uint32_t> words) {
  for (auto& w : words) {
    w = (w >> 24) | ((w >> 8) & 0xFF00) | ((w << 8) & 0xFF0000) | (w << 24);
  }
  return words;
}

std::vector<std::uint32_t> PackBytes(const std::uint8_t* bytes, std::size_t count) {
  std::vector<std::uint32_t> words;
  // One to three bytes left over at the end are dropped.
  for (std::size_t i = 0; i + 4 <= count; i += 4) {
    // The top byte is widened to unsigned first, since shifting it as an int could reach the sign
    // bit.
    words.push_back(bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) |
                    (std::uint32_t{bytes[i + 3]} << 24));
  }
  return words;
}

std::vector<std::uint32_t> PackSixteenBit(const std::uint16_t* entries, std::size_t count) {
  std::vector<std::uint32_t> words;
  for (std::size_t i = 0; i + 2 <= count; i += 2) {
    words.push_back(entries[i] | (std::uint32_t{entries[i + 1]} << 16));
  }
  return words;
}

}  // namespace vantorel::generators
