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
  const auto& s7 = BlockValues("kasumi", 0, 64);
  const auto& s9 = BlockValues("kasumi", 1, 256);
  const auto& constants = BlockValues("kasumi", 2, 4);
  struct Case {
    const char *key, *cipher;
  };
  for (const Case& c : {Case{"80000000000000000000000000000000", "4b58a771afc7e5e8"},
                        Case{"00800000000000000000000000000000", "7eef113c95bb5a77"},
                        Case{"00008000000000000000000000000000", "5f140686d7ad5a39"},
                        Case{"00000000000000000000000000000001", "2e1491cf70aa465d"},
                        Case{"00000000000000000000000000000100", "b54586f4ab9ae546"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(HexOf(KasumiEncrypt(s7, s9, constants, BytesOfHex(c.key),
                                  BytesOfHex("0000000000000000"))),
              c.cipher);
  }
}

}  // namespace
}  // namespace vantorel::data_proofs
