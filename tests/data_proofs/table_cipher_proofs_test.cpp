// The second edition's byte- and 16-bit-table groups, used by our implementations,
// give published test vectors: MD2's RFC 1319 digests, the SAFER K-64 vectors of its
// designer's paper, KASUMI's vectors from libtomcrypt's test suite.
#include <gtest/gtest.h>

#include "tests/data_proofs/catalog_access.h"
#include "tests/data_proofs/table_cipher_implementations.h"

namespace vantorel::data_proofs {
namespace {

TEST(TableCipherProofs, Md2SboxGivesTheRfc1319Digests) {
  const auto& sbox = BlockValues("md2", 0, 64);
  struct Case {
    const char *message, *digest;
  };
  for (const Case& c : {Case{"", "8350e5a3e24c153df2275c9f80692773"},
                        Case{"abc", "da853b0d3f88d99b30283a69e6ded6bb"},
                        Case{"message digest", "ab4f496bfb2a530b219ff33031fe06b0"},
                        Case{"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
                             "d5976f79d83d3a0dc9806c3c66f3efd8"}}) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(HexOf(Md2(sbox, TextBytes(c.message))), c.digest);
  }
}

TEST(TableCipherProofs, SaferExpAndLogTablesGiveTheK64Vectors) {
  const auto& exp = BlockValues("safer", 0, 64);
  const auto& log = BlockValues("safer", 1, 64);
  struct Case {
    const char *key, *plain, *cipher;
  };
  // Massey's SAFER K-64 paper (six rounds).
  for (const Case& c : {Case{"0807060504030201", "0102030405060708", "c8f29cdd87783ed9"},
                        Case{"0000000000000000", "0102030405060708", "7d28038633b92eb4"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(HexOf(SaferK64Encrypt(exp, log, 6, BytesOfHex(c.key), BytesOfHex(c.plain))),
              c.cipher);
  }
}

TEST(TableCipherProofs, KasumiSboxesAndConstantsGiveLibtomcryptsVectors) {
  const auto& s9 = BlockValues("kasumi", 0, 256);
  const auto& constants = BlockValues("kasumi", 1, 4);
  const auto& s7 = BlockValues("kasumi_s7", 0, 64);
  const auto& s7Bytes = BlockValues("kasumi_s7_bytes", 0, 32);
  struct Case {
    const char *key, *cipher;
  };
  for (const Case& c : {Case{"80000000000000000000000000000000", "4b58a771afc7e5e8"},
                        Case{"00800000000000000000000000000000", "7eef113c95bb5a77"},
                        Case{"00008000000000000000000000000000", "5f140686d7ad5a39"},
                        Case{"00000000000000000000000000000001", "2e1491cf70aa465d"},
                        Case{"00000000000000000000000000000100", "b54586f4ab9ae546"}}) {
    SCOPED_TRACE(c.key);
    const Bytes key = BytesOfHex(c.key), zero(8, 0);
    EXPECT_EQ(HexOf(KasumiEncrypt(s7, false, s9, constants, key, zero)), c.cipher);
    EXPECT_EQ(HexOf(KasumiEncrypt(s7Bytes, true, s9, constants, key, zero)), c.cipher);
  }
}

TEST(TableCipherProofs, KhazadTablesAndConstantsGiveLibtomcryptsVectors) {
  std::vector<std::uint32_t> halves;
  for (std::size_t k = 0; k < 8; ++k) {
    const auto& table = BlockValues("khazad", k, 512);
    halves.insert(halves.end(), table.begin(), table.end());
  }
  const auto tables = JoinHalves(halves);
  const auto constants = JoinHalves(BlockValues("khazad", 8, 18));
  struct Case {
    const char *key, *plain, *cipher;
  };
  for (const Case& c : {Case{"80000000000000000000000000000000", "0000000000000000", "49a4ce32ac190e3f"},
                        Case{"00000000000000000000000000000001", "0000000000000000", "645d773e40abdd53"},
                        Case{"00000000000000000000000000000000", "8000000000000000", "9e399864f78eca02"},
                        Case{"00000000000000000000000000000000", "0000000000000001", "a9df3d2c64d3ea28"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(HexOf(KhazadEncrypt(tables, constants, BytesOfHex(c.key), BytesOfHex(c.plain))), c.cipher);
  }
}

TEST(TableCipherProofs, AnubisTablesAndConstantsGiveLibtomcryptsTweakedVectors) {
  std::vector<std::uint32_t> t0to3;
  for (std::size_t k = 0; k < 4; ++k) {
    const auto& table = BlockValues("anubis", k, 256);
    t0to3.insert(t0to3.end(), table.begin(), table.end());
  }
  const auto& t4 = BlockValues("anubis", 4, 256);
  const auto& t5 = BlockValues("anubis", 5, 256);
  const auto& rc = BlockValues("anubis", 6, 19);
  struct Case {
    const char *key, *cipher;
  };
  for (const Case& c : {Case{"80000000000000000000000000000000", "b835bdc334829d8371bfa371e4b3c4fd"},
                        Case{"00000000000000000000000000000001", "e6141eafebe0593c48e1cdf21bbaa189"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(HexOf(AnubisEncrypt(t0to3, t4, t5, rc, BytesOfHex(c.key), Bytes(16, 0))), c.cipher);
  }
}

TEST(TableCipherProofs, Cast256MasksAndRotationsWithCast128SboxesGiveRfc2612) {
  std::vector<std::uint32_t> sboxes;
  for (std::size_t k = 0; k < 4; ++k) {
    const auto& box = BlockValues("cast128", k, 256);
    sboxes.insert(sboxes.end(), box.begin(), box.end());
  }
  const auto& masks = BlockValues("cast256", 0, 192);
  const auto& rotations = BlockValues("cast256_tr", 0, 8);
  struct Case {
    const char *key, *cipher;
  };
  for (const Case& c :
       {Case{"2342bb9efa38542c0af75647f29f615d", "c842a08972b43d20836c91d1b7530f6b"},
        Case{"2342bb9efa38542cbed0ac83940ac298bac77a7717942863", "1b386c0210dcadcbdd0e41aa08a7a7e8"},
        Case{"2342bb9efa38542cbed0ac83940ac2988d7c47ce264908461cc1b5137ae6b604",
             "4f6a2038286897b9c9870136553317fa"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(HexOf(Cast256Encrypt(sboxes, masks, rotations, BytesOfHex(c.key), Bytes(16, 0))),
              c.cipher);
  }
}

// ARIA's RFC 5794 vectors, its S-boxes taken from the 32-bit tables (whose every word
// must be its S-box entry spread with one zero byte) or from the byte groups.
TEST(TableCipherProofs, AriaTablesAndKeyConstantsGiveRfc5794) {
  std::vector<std::uint8_t> fromWords(1024), fromBytes(1024);
  for (unsigned box = 0; box < 4; ++box) {
    const auto& table = BlockValues("aria", box, 256);
    for (unsigned x = 0; x < 256; ++x) {
      const unsigned zeroByte = box;  // S1 00sss, S2 s00ss, X1 ss00s, X2 sss00
      const std::uint8_t s = static_cast<std::uint8_t>(table[x] >> (zeroByte == 3 ? 8 : 0));
      EXPECT_EQ(table[x], (s * 0x01010101u) & ~(0xFF000000u >> (8 * zeroByte))) << box << " " << x;
      fromWords[256 * box + x] = s;
    }
  }
  const auto& aesSbox = BlockValues("aes_sbox", 0, 64);
  const auto& aesInverse = BlockValues("aes_inverse_sbox", 0, 64);
  const auto& sb2 = BlockValues("aria_bytes", 0, 64);
  const auto& sb4 = BlockValues("aria_bytes", 1, 64);
  for (unsigned x = 0; x < 256; ++x) {
    fromBytes[x] = PackedByte(aesSbox, x);
    fromBytes[256 + x] = PackedByte(sb2, x);
    fromBytes[512 + x] = PackedByte(aesInverse, x);
    fromBytes[768 + x] = PackedByte(sb4, x);
  }
  const auto& constants = BlockValues("aria", 4, 12);
  struct Case {
    const char *key, *cipher;
  };
  for (const Case& c :
       {Case{"000102030405060708090a0b0c0d0e0f", "d718fbd6ab644c739da95f3be6451778"},
        Case{"000102030405060708090a0b0c0d0e0f1011121314151617", "26449c1805dbe7aa25a468ce263a9e79"},
        Case{"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
             "f92bd7c79fb72e2f2b8f80c1972d24fc"}}) {
    SCOPED_TRACE(c.key);
    const Bytes plain = BytesOfHex("00112233445566778899aabbccddeeff");
    EXPECT_EQ(HexOf(AriaEncrypt(fromWords, constants, BytesOfHex(c.key), plain)), c.cipher);
    EXPECT_EQ(HexOf(AriaEncrypt(fromBytes, constants, BytesOfHex(c.key), plain)), c.cipher);
  }
}

}  // namespace
}  // namespace vantorel::data_proofs
