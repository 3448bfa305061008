// Each CRC group's table, used by our table-driven CRC, gives the published check
// value of its CRC model (the CRC of the text "123456789").
#include <gtest/gtest.h>

#include "platform/little_endian.h"
#include "tests/data_proofs/catalog_access.h"

namespace vantorel::data_proofs {
namespace {

const char kCheck[] = "123456789";

// Least significant bit first: the data byte meets the low end of the register, which shifts
// right. No width is needed, since a register and table entries of 16 bits never grow past 16 bits
// here.
std::uint32_t ReflectedCrc(const std::vector<std::uint32_t>& table, const Bytes& data,
                           std::uint32_t init, std::uint32_t xorOut) {
  std::uint32_t crc = init;
  for (std::uint8_t b : data) crc = (crc >> 8) ^ table[(crc ^ b) & 0xFF];
  return crc ^ xorOut;
}

// Most significant bit first: the top byte of a register of `width` bits, mixed with the data
// byte, picks the entry while the register shifts left.
std::uint32_t NormalCrc(const std::vector<std::uint32_t>& table, const Bytes& data, unsigned width,
                        std::uint32_t init, std::uint32_t xorOut) {
  // Shifting a 32-bit value by 32 is undefined, so the full width gets its mask directly; width 16
  // gives 0xFFFF.
  const std::uint32_t mask = width == 32 ? 0xFFFFFFFFu : (1u << width) - 1;
  std::uint32_t crc = init;
  // The mask drops what the shift pushes above `width`; without it a 16-bit result would carry
  // stray high bits into the comparison.
  for (std::uint8_t b : data) crc = ((crc << 8) ^ table[((crc >> (width - 8)) ^ b) & 0xFF]) & mask;
  return crc ^ xorOut;
}

TEST(ChecksumProofs, TablesGiveTheCheckValuesOfTheirModels) {
  struct Case {
    const char* stem;
    bool reflected;
    unsigned width;
    std::uint32_t init, xorOut, check;
    const char* model;
  };
  const Case cases[] = {
      {"crc32", true, 32, 0xFFFFFFFF, 0xFFFFFFFF, 0xCBF43926, "CRC-32/ISO-HDLC"},
      {"crc32c", true, 32, 0xFFFFFFFF, 0xFFFFFFFF, 0xE3069283, "CRC-32/ISCSI"},
      {"crc32_bzip2", false, 32, 0xFFFFFFFF, 0xFFFFFFFF, 0xFC891918, "CRC-32/BZIP2"},
      {"crc32_bzip2", false, 32, 0xFFFFFFFF, 0, 0x0376E6E7, "CRC-32/MPEG-2"},
      {"crc16_arc", true, 16, 0, 0, 0xBB3D, "CRC-16/ARC"},
      {"crc16_arc", true, 16, 0xFFFF, 0, 0x4B37, "CRC-16/MODBUS"},
      {"crc16_ccitt", false, 16, 0, 0, 0x31C3, "CRC-16/XMODEM"},
      {"crc16_ccitt", false, 16, 0xFFFF, 0, 0x29B1, "CRC-16/IBM-3740"},
      {"crc16_kermit", true, 16, 0, 0, 0x2189, "CRC-16/KERMIT"},
  };
  // The same models from the tables of 16-bit entries, two a word.
  const Case sixteenBitCases[] = {
      {"crc16_arc_16", true, 16, 0, 0, 0xBB3D, "CRC-16/ARC"},
      {"crc16_arc_16", true, 16, 0xFFFF, 0, 0x4B37, "CRC-16/MODBUS"},
      {"crc16_ccitt_16", false, 16, 0, 0, 0x31C3, "CRC-16/XMODEM"},
      {"crc16_ccitt_16", false, 16, 0xFFFF, 0, 0x29B1, "CRC-16/IBM-3740"},
      {"crc16_kermit_16", true, 16, 0, 0, 0x2189, "CRC-16/KERMIT"},
      {"crc16_kermit_16", true, 16, 0xFFFF, 0xFFFF, 0x906E, "CRC-16/IBM-SDLC (X.25)"},
      {"crc16_t10dif", false, 16, 0, 0, 0xD0DB, "CRC-16/T10-DIF"},
  };
  for (const auto& c : sixteenBitCases) {
    // Several cases share a stem, so a failure is told apart by the model name.
    SCOPED_TRACE(c.model);
    const auto& packed = BlockValues(c.stem, 0, 128);
    std::vector<std::uint32_t> table;
    // Unpacks the low half before the high one: 0xBBBBAAAA yields entry 0xAAAA, then 0xBBBB, and
    // 128 words become the 256 entries that the CRC loops index.
    for (std::uint32_t word : packed) {
      table.push_back(word & 0xFFFF);
      table.push_back(word >> 16);
    }
    const std::uint32_t crc = c.reflected
                                  ? ReflectedCrc(table, TextBytes(kCheck), c.init, c.xorOut)
                                  : NormalCrc(table, TextBytes(kCheck), c.width, c.init, c.xorOut);
    EXPECT_EQ(crc, c.check) << std::hex << crc;
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    const auto& table = BlockValues(c.stem, 0, 256);
    // BlockValues has already recorded the wrong size; going on would index outside the table.
    if (table.size() != 256) continue;
    const std::uint32_t crc = c.reflected
                                  ? ReflectedCrc(table, TextBytes(kCheck), c.init, c.xorOut)
                                  : NormalCrc(table, TextBytes(kCheck), c.width, c.init, c.xorOut);
    EXPECT_EQ(crc, c.check) << std::hex << crc;
  }
}

// tables[k] holds a byte's effect after k further bytes have passed, so eight lookups replace
// eight single steps. The plain table is tables[0], and block k of the slicing group lands at
// tables[k + 1].
TEST(ChecksumProofs, SlicingTablesComputeCrc32EightBytesAtATime) {
  std::vector<std::vector<std::uint32_t>> tables{BlockValues("crc32", 0, 256)};
  for (std::size_t k = 0; k < 7; ++k) tables.push_back(BlockValues("crc32_slicing", k, 256));
  auto slicing = [&](const Bytes& data) {
    std::uint32_t crc = 0xFFFFFFFF;
    std::size_t i = 0;
    for (; i + 8 <= data.size(); i += 8) {
      // The register is four bytes wide, so it mixes only with the first four bytes of the group;
      // the other four are looked up as they are.
      const std::uint32_t low = crc ^ LoadLittleEndian32(&data[i]);
      const std::uint32_t high = LoadLittleEndian32(&data[i + 4]);
      // The first byte has seven more behind it and uses tables[7]; the last has none and uses
      // tables[0].
      crc = tables[7][low & 0xFF] ^ tables[6][(low >> 8) & 0xFF] ^ tables[5][(low >> 16) & 0xFF] ^
            tables[4][low >> 24] ^ tables[3][high & 0xFF] ^ tables[2][(high >> 8) & 0xFF] ^
            tables[1][(high >> 16) & 0xFF] ^ tables[0][high >> 24];
    }
    // Bytes left over go one at a time: the nine-byte check text leaves one, the 43-byte sentence
    // leaves three.
    for (; i < data.size(); ++i) crc = (crc >> 8) ^ tables[0][(crc ^ data[i]) & 0xFF];
    return crc ^ 0xFFFFFFFF;
  };
  EXPECT_EQ(slicing(TextBytes(kCheck)), 0xCBF43926u);
  EXPECT_EQ(slicing(TextBytes("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
}

// CRC-24/OpenPGP as libgcrypt keeps it: the register holds the CRC times x^8 with its
// bytes reversed, and four tables advance it four bytes at a time. Through the group's
// tables it must give the published check value, and on a longer text agree with the
// CRC computed bit by bit from the polynomial alone.
TEST(ChecksumProofs, Crc24SlicingTablesGiveTheOpenPgpCheckValue) {
  std::vector<std::vector<std::uint32_t>> tables;
  for (std::size_t k = 0; k < 4; ++k) tables.push_back(BlockValues("crc24_openpgp", k, 256));
  auto swap = [](std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
  };
  // 0xB704CE00 with its bytes reversed is 0x00CE04B7, so the CRC's top byte sits lowest, where the
  // lookups take it.
  const std::uint32_t init = swap(0xB704CEu << 8);
  auto byteAtATime = [&](const Bytes& data) {
    std::uint32_t crc = init;
    for (std::uint8_t b : data) crc = (crc >> 8) ^ tables[0][(crc ^ b) & 0xFF];
    // Reversing the bytes again and shifting out the empty low byte returns the plain 24-bit CRC.
    return swap(crc) >> 8;
  };
  auto fourAtATime = [&](const Bytes& data) {
    std::uint32_t crc = init;
    std::size_t i = 0;
    for (; i + 4 <= data.size(); i += 4) {
      // The little-endian load puts the first message byte on the CRC's top byte, which is the
      // register's lowest.
      crc ^= LoadLittleEndian32(&data[i]);
      crc = tables[3][crc & 0xFF] ^ tables[2][(crc >> 8) & 0xFF] ^ tables[1][(crc >> 16) & 0xFF] ^
            tables[0][crc >> 24];
    }
    for (; i < data.size(); ++i) crc = (crc >> 8) ^ tables[0][(crc ^ data[i]) & 0xFF];
    return swap(crc) >> 8;
  };
  auto bitByBit = [](const Bytes& data) {
    std::uint32_t crc = 0xB704CE;
    for (std::uint8_t b : data) {
      crc ^= std::uint32_t{b} << 16;
      // Bits shifted above bit 23 do not affect the test of 0x800000, so one mask after all eight
      // shifts is enough.
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x800000) ? (crc << 1) ^ 0x864CFB : crc << 1;
      crc &= 0xFFFFFF;
    }
    return crc;
  };
  EXPECT_EQ(byteAtATime(TextBytes(kCheck)), 0x21CF02u);
  EXPECT_EQ(fourAtATime(TextBytes(kCheck)), 0x21CF02u);
  const Bytes fox = TextBytes("The quick brown fox jumps over the lazy dog");
  // 43 bytes run ten groups of four and a tail of three, so both loops are compared with the
  // table-free result.
  EXPECT_EQ(fourAtATime(fox), bitByBit(fox));
  EXPECT_EQ(bitByBit(TextBytes(kCheck)), 0x21CF02u);
}

TEST(ChecksumProofs, Crc64TableGivesTheXzCheckValue) {
  const auto table = JoinHalves(BlockValues("crc64_xz", 0, 512));
  // Stops the test on a wrong size, because the loop below indexes all 256 entries.
  ASSERT_EQ(table.size(), 256u);
  // The register starts as all ones and is inverted again at the end, in the comparison.
  std::uint64_t crc = ~std::uint64_t{0};
  for (std::uint8_t b : TextBytes(kCheck)) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  EXPECT_EQ(~crc, 0x995DC9BBDF1939FAull);
}

}  // namespace
}  // namespace vantorel::data_proofs
