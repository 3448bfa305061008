// Each cipher group's values, used by our implementation of the cipher, give the
// published test vectors: FIPS-197 for AES (both table byte orders, both directions),
// Eric Young's Blowfish vectors, the TEA, XTEA, RC5 and RC6 vectors of their authors'
// and libraries' test suites, RFC 8439 for ChaCha20 and the eSTREAM vectors for Salsa20.
#include <gtest/gtest.h>

#include "tests/data_proofs/byte_order.h"
#include "tests/data_proofs/catalog_access.h"
#include "tests/data_proofs/cipher_implementations.h"

namespace vantorel::data_proofs {
namespace {

std::vector<std::uint32_t> AllBlocks(const std::string& stem, std::size_t blocks,
                                     std::size_t each) {
  std::vector<std::uint32_t> values;
  for (std::size_t b = 0; b < blocks; ++b) {
    const auto& block = BlockValues(stem, b, each);
    values.insert(values.end(), block.begin(), block.end());
  }
  return values;
}

struct AesVector {
  const char* key;
  const char* plain;
  const char* cipher;
};
const AesVector kFips197[] = {
    {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
     "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
};

TEST(CipherProofs, AesTablesInBothByteOrdersEncryptAndDecryptFips197) {
  const auto& sbox = BlockValues("aes_sbox", 0, 64);
  const auto& inverse = BlockValues("aes_inverse_sbox", 0, 64);
  const auto& rcon = BlockValues("aes_te", 4, 10);
  struct Order {
    const char* te;
    const char* td;
    bool little;
  };
  for (const Order order :
       {Order{"aes_te", "aes_td", false}, Order{"aes_te_swapped", "aes_td_swapped", true}}) {
    SCOPED_TRACE(order.te);
    const auto te = AllBlocks(order.te, 4, 256);
    const auto td = AllBlocks(order.td, 4, 256);
    const AesTables encryption{te, sbox, inverse, rcon, order.little};
    const AesTables decryption{td, sbox, inverse, rcon, order.little};
    for (const auto& v : kFips197) {
      SCOPED_TRACE(v.key);
      EXPECT_EQ(HexOf(AesEncrypt(encryption, BytesOfHex(v.key), BytesOfHex(v.plain))), v.cipher);
      EXPECT_EQ(HexOf(AesDecrypt(decryption, BytesOfHex(v.key), BytesOfHex(v.cipher))), v.plain);
    }
  }
}

TEST(CipherProofs, BlowfishInitialTablesGiveEricYoungsVectors) {
  const auto& p = BlockValues("blowfish", 0, 18);
  std::vector<std::uint32_t> sboxes;
  for (std::size_t b = 1; b <= 4; ++b) {
    const auto& box = BlockValues("blowfish", b, 256);
    sboxes.insert(sboxes.end(), box.begin(), box.end());
  }
  ASSERT_EQ(sboxes.size(), 1024u);
  struct Case {
    const char *key, *plain, *cipher;
  };
  for (const Case& c : {Case{"0000000000000000", "0000000000000000", "4ef997456198dd78"},
                        Case{"ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
                        Case{"0123456789abcdef", "1111111111111111", "61f9c3802281b096"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(HexOf(BlowfishEncrypt(p, sboxes, BytesOfHex(c.key), BytesOfHex(c.plain))), c.cipher);
  }
}

TEST(CipherProofs, TeaAndXteaWithDeltaItsNegationAndTheFinalSum) {
  const std::uint32_t delta = BlockValues("tea", 0, 1)[0];
  const std::uint32_t negated = BlockValues("tea", 1, 1)[0];
  const std::uint32_t finalSum = BlockValues("tea", 2, 1)[0];
  const Key128 zeroKey{};
  const Pair zero{};
  // TEA: key 0, plain 0 gives 41EA3A0A 94BAA940, also when -delta is subtracted.
  const Pair teaZero{0x41EA3A0Au, 0x94BAA940u};
  EXPECT_EQ(TeaEncrypt(delta, false, zeroKey, zero), teaZero);
  EXPECT_EQ(TeaEncrypt(negated, true, zeroKey, zero), teaZero);
  EXPECT_EQ(TeaDecrypt(delta, finalSum, zeroKey, teaZero), zero);
  // XTEA, big-endian words as in libtomcrypt's vectors.
  struct Case {
    Key128 key;
    Pair plain, cipher;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {0, 0}, {0xDEE9D4D8u, 0xF7131ED9u}},
      {{1, 2, 3, 4}, {0, 0}, {0xA597AB41u, 0x76014D72u}},
      {{3, 4, 5, 6}, {1, 2}, {0xB1FD5DA9u, 0xCC6DC9DCu}},
      {{0x78695A4Bu, 0x3C2D1E0Fu, 0xF0E1D2C3u, 0xB4A59687u},
       {0xF0E1D2C3u, 0xB4A59687u},
       {0x704B3134u, 0x4744DFABu}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(XteaEncrypt(delta, c.key, c.plain), c.cipher);
    EXPECT_EQ(XteaDecrypt(delta, finalSum, c.key, c.cipher), c.plain);
  }
}

TEST(CipherProofs, Rc5AndRc6MagicConstants) {
  const std::uint32_t p = BlockValues("rc5_rc6", 0, 1)[0];
  const std::uint32_t q = BlockValues("rc5_rc6", 1, 1)[0];
  struct Case {
    const char *key, *plain, *cipher;
  };
  // RC5-32/12/16: the chain of the RC5 paper, as libtomcrypt tests it.
  for (const Case& c :
       {Case{"00000000000000000000000000000000", "0000000000000000", "21a5dbee154b8f6d"},
        Case{"915f4619be41b2516355a50110a9ce91", "21a5dbee154b8f6d", "f7c013ac5b2b8952"},
        Case{"783348e75aeb0f2fd7b169bb8dc16787", "f7c013ac5b2b8952", "2f42b3b70369fc92"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(HexOf(Rc5Encrypt(p, q, BytesOfHex(c.key), BytesOfHex(c.plain))), c.cipher);
  }
  // RC6-32/20: vectors of the RC6 submission.
  for (const Case& c :
       {Case{"00000000000000000000000000000000", "00000000000000000000000000000000",
             "8fc3a53656b1f778c129df4e9848a41e"},
        Case{"0123456789abcdef0112233445566778", "02132435465768798a9bacbdcedfe0f1",
             "524e192f4715c6231f51f6367ea43f18"},
        Case{"0123456789abcdef0112233445566778899aabbccddeeff0", "02132435465768798a9bacbdcedfe0f1",
             "688329d019e505041e52e92af95291d4"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(HexOf(Rc6Encrypt(p, q, BytesOfHex(c.key), BytesOfHex(c.plain))), c.cipher);
  }
}

TEST(CipherProofs, ChaCha20AndSalsa20ConstantWords) {
  const auto& sigma = BlockValues("salsa20_chacha", 0, 4);
  const auto& tau = BlockValues("salsa20_chacha_16", 0, 4);

  Bytes key;
  for (int i = 0; i < 32; ++i) key.push_back(static_cast<std::uint8_t>(i));
  EXPECT_EQ(HexOf(ChaCha20Block(sigma, key, 1, BytesOfHex("000000090000004a00000000"))),
            "10f1e7e4d13b5915500fdd1fa32071c4c7d1f4c733c068030422aa9ac3d46c4e"
            "d2826446079faa0914c2d705d98b02a2b5129cd1de164eb9cbd083e8a2503c4e");

  // eSTREAM Salsa20/20 set 1, vector 0: the key 80 00 .. 00, IV 0, block 0.
  const Bytes nonce(8, 0);
  Bytes key128(16, 0), key256(32, 0);
  key128[0] = key256[0] = 0x80;
  EXPECT_EQ(HexOf(Salsa20Block(tau, key128, 0, nonce)),
            "4dfa5e481da23ea09a31022050859936da52fcee218005164f267cb65f5cfd7f"
            "2b4f97e0ff16924a52df269515110a07f9e460bc65ef95da58f740b7d1dbb0aa");
  EXPECT_EQ(HexOf(Salsa20Block(sigma, key256, 0, nonce)),
            "e3be8fdd8beca2e3ea8ef9475b29a6e7003951e1097a5c38d23b7a5fad9f6844"
            "b22c97559e2723c7cbbd3fe4fc8d9a0744652a83e72a9c461876af4d7ef1a117");
}

struct DesCase {
  std::uint64_t key, plain, cipher;
};
// The classic worked example and the "Now is t" block of FIPS 81's examples.
const DesCase kDesVectors[] = {
    {0x133457799BBCDFF1ull, 0x0123456789ABCDEFull, 0x85E813540F0AB405ull},
    {0x0123456789ABCDEFull, 0x4E6F772069732074ull, 0x3FA40E8A984D4815ull},
};

TEST(CipherProofs, DesSpTablesEncryptTheStandardVectors) {
  std::vector<std::uint32_t> sp;
  for (std::size_t b = 0; b < 8; ++b) {
    const auto& table = BlockValues("des_sp", b, 64);
    sp.insert(sp.end(), table.begin(), table.end());
  }
  ASSERT_EQ(sp.size(), 512u);
  // The tables hold P(S(x)) rotated left by one bit; the round wants it unrotated.
  auto piece = [](const void* tables, unsigned box, unsigned x) {
    const std::uint32_t v = static_cast<const std::uint32_t*>(tables)[64 * box + x];
    return (v >> 1) | (v << 31);
  };
  for (const auto& v : kDesVectors) {
    EXPECT_EQ(DesEncrypt(v.key, v.plain, piece, sp.data()), v.cipher) << std::hex << v.key;
  }
}

TEST(CipherProofs, DesSboxesEncryptTheStandardVectors) {
  std::vector<std::uint8_t> boxes;
  for (std::size_t b = 0; b < 8; ++b) {
    for (std::uint32_t w : BlockValues("des_sboxes", b, 16)) {
      AppendLittleEndian(boxes, w, 4);
    }
  }
  ASSERT_EQ(boxes.size(), 512u);
  // P written out here, so the S-boxes alone decide the result.
  auto piece = [](const void* tables, unsigned box, unsigned x) {
    static const unsigned kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                    2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
    const unsigned row = ((x >> 4) & 2) | (x & 1), column = (x >> 1) & 0xF;
    const std::uint32_t s = static_cast<const std::uint8_t*>(tables)[64 * box + row * 16 + column];
    const std::uint32_t placed = s << (28 - 4 * box);
    std::uint32_t out = 0;
    for (unsigned k = 0; k < 32; ++k) out = (out << 1) | ((placed >> (32 - kP[k])) & 1);
    return out;
  };
  for (const auto& v : kDesVectors) {
    EXPECT_EQ(DesEncrypt(v.key, v.plain, piece, boxes.data()), v.cipher) << std::hex << v.key;
  }
}

TEST(CipherProofs, Cast128SboxesEncryptRfc2144Vector) {
  const auto sboxes = AllBlocks("cast128", 8, 256);
  EXPECT_EQ(HexOf(Cast128Encrypt(sboxes, BytesOfHex("0123456712345678234567893456789a"),
                                 BytesOfHex("0123456789abcdef"))),
            "238b4fe5847e44b2");
}

TEST(CipherProofs, CamelliaTablesAndSigmasEncryptRfc3713Vector) {
  const auto sp = AllBlocks("camellia", 4, 256);
  const auto sigmas = JoinHalves(BlockValues("camellia", 4, 12));
  ASSERT_EQ(sigmas.size(), 6u);
  EXPECT_EQ(HexOf(Camellia128Encrypt(sp, sigmas, BytesOfHex("0123456789abcdeffedcba9876543210"),
                                     BytesOfHex("0123456789abcdeffedcba9876543210"))),
            "67673138549669730857065648eabe43");
}

TEST(CipherProofs, SeedTablesAndKeyConstantsEncryptRfc4269Vectors) {
  const auto tables = AllBlocks("seed", 4, 256);
  const auto& kc = BlockValues("seed", 4, 16);
  struct Case {
    const char *key, *plain, *cipher;
  };
  for (const Case& c : {Case{"00000000000000000000000000000000", "000102030405060708090a0b0c0d0e0f",
                             "5ebac6e0054e166819aff1cc6d346cdb"},
                        Case{"000102030405060708090a0b0c0d0e0f", "00000000000000000000000000000000",
                             "c11f22f20140505084483597e4370f43"}}) {
    EXPECT_EQ(HexOf(SeedEncrypt(tables, kc, BytesOfHex(c.key), BytesOfHex(c.plain))), c.cipher);
  }
}

// s1 alone, with s2 = s1 <<< 1, s3 = s1 >>> 1 and s4(x) = s1(x <<< 1), rebuilds the
// proven SP tables word for word.
TEST(CipherProofs, CamelliaS1MakesTheSpTables) {
  const auto& packed = BlockValues("camellia_s1", 0, 64);
  auto s1 = [&](unsigned x) { return static_cast<std::uint32_t>((packed[x / 4] >> (8 * (x % 4))) & 0xFF); };
  auto rotl8 = [](std::uint32_t v, unsigned n) { return ((v << n) | (v >> (8 - n))) & 0xFF; };
  std::vector<std::uint32_t> rebuilt;
  for (unsigned x = 0; x < 256; ++x) rebuilt.push_back(s1(x) * 0x01010100u);  // s1 s1 s1 0
  for (unsigned x = 0; x < 256; ++x) rebuilt.push_back(rotl8(s1(x), 1) * 0x00010101u);
  for (unsigned x = 0; x < 256; ++x) rebuilt.push_back(rotl8(s1(x), 7) * 0x01000101u);
  for (unsigned x = 0; x < 256; ++x) rebuilt.push_back(s1(rotl8(x, 1)) * 0x01010001u);
  EXPECT_EQ(rebuilt, AllBlocks("camellia", 4, 256));
}

// The byte S-boxes under the G tables' masks are the proven G tables, word for word,
// and so encrypt the same vectors.
TEST(CipherProofs, SeedByteSboxesMakeTheGTables) {
  const auto tables = AllBlocks("seed", 4, 256);
  const auto& s1 = BlockValues("seed_bytes", 0, 64);
  const auto& s2 = BlockValues("seed_bytes", 1, 64);
  const std::uint8_t masks[4][4] = {{0x3F, 0xCF, 0xF3, 0xFC},
                                    {0xFC, 0x3F, 0xCF, 0xF3},
                                    {0xF3, 0xFC, 0x3F, 0xCF},
                                    {0xCF, 0xF3, 0xFC, 0x3F}};
  std::vector<std::uint32_t> rebuilt;
  for (unsigned k = 0; k < 4; ++k) {
    const auto& box = (k % 2 == 0) ? s1 : s2;
    for (unsigned x = 0; x < 256; ++x) {
      const std::uint8_t s = static_cast<std::uint8_t>(box[x / 4] >> (8 * (x % 4)));
      std::uint32_t word = 0;
      for (unsigned j = 0; j < 4; ++j) word = (word << 8) | (s & masks[k][j]);
      rebuilt.push_back(word);
    }
  }
  EXPECT_EQ(rebuilt, tables);
  EXPECT_EQ(HexOf(SeedEncrypt(rebuilt, BlockValues("seed", 4, 16), BytesOfHex("000102030405060708090a0b0c0d0e0f"),
                              Bytes(16, 0))),
            "c11f22f20140505084483597e4370f43");
}

// The rotating form's multiplication table, with each index folded back in, is the
// proven mul_a; its div_a is the proven one; and the rotation with it multiplies as the
// shift with mul_a does.
TEST(CipherProofs, SosemanukRotatingFormIsTheProvenTables) {
  const auto& mulA = BlockValues("sosemanuk", 0, 256);
  const auto& rotating = BlockValues("sosemanuk_rotating", 0, 256);
  for (std::uint32_t x = 0; x < 256; ++x) EXPECT_EQ(rotating[x] ^ x, mulA[x]) << x;
  EXPECT_EQ(BlockValues("sosemanuk_rotating", 1, 256), BlockValues("sosemanuk", 1, 256));
  std::uint32_t w = 0x9E3779B9u;
  for (int i = 0; i < 1000; ++i, w = w * 1664525u + 1013904223u) {
    EXPECT_EQ(((w << 8) | (w >> 24)) ^ rotating[w >> 24], (w << 8) ^ mulA[w >> 24]);
  }
}

// GOST 28147-89 with the test parameter S-box, little-endian as Crypto++ loads key and
// block, gives Crypto++'s GOST vectors (its TestData/gostval.dat).
TEST(CipherProofs, GostTestSboxGivesCryptoppsVectors) {
  std::vector<std::uint32_t> sbox;
  for (std::size_t k = 0; k < 8; ++k) {
    const auto& row = BlockValues("gost_test_sbox", k, 4);
    sbox.insert(sbox.end(), row.begin(), row.end());
  }
  auto le32 = [](const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
  };
  struct Case {
    const char *key, *plain, *cipher;
  };
  for (const Case& c :
       {Case{"be5ec2006cff9dcf52354959f1ff0cbfe95061b5a648c10387069c25997c0672", "0df82802b741a292",
             "07f9027df7f7df89"},
        Case{"b385272ac8d72a5a8b344bc80363ac4d09bf58f41f540624cbcb8fdcf55307d7", "1354ee9c0a11cd4c",
             "4fb50536f960a7b1"},
        Case{"aee02f609a35660e4097e546fd3026b032cd107c7d459977adf489bef2652262", "6693d492c4b0cc39",
             "670034ac0fa811b5"}}) {
    SCOPED_TRACE(c.key);
    const Bytes key = BytesOfHex(c.key), plain = BytesOfHex(c.plain);
    std::uint32_t a = le32(plain, 0), b = le32(plain, 4);
    for (unsigned round = 0; round < 32; ++round) {
      const unsigned k = round < 24 ? round % 8 : 31 - round;
      b ^= MagmaRound(sbox, le32(key, 4 * k), a);
      std::swap(a, b);
    }
    Bytes out;
    for (std::uint32_t w : {b, a}) {
      for (unsigned j = 0; j < 4; ++j) out.push_back(static_cast<std::uint8_t>(w >> (8 * j)));
    }
    EXPECT_EQ(HexOf(out), c.cipher);
  }
}

TEST(CipherProofs, Sm4SboxConstantsAndTTablesEncryptTheStandardVector) {
  const auto& sbox = BlockValues("sm4", 0, 64);
  const auto& fk = BlockValues("sm4", 1, 4);
  const auto& ck = BlockValues("sm4", 2, 32);
  const auto tTables = AllBlocks("sm4_t_tables", 4, 256);
  const Bytes keyAndPlain = BytesOfHex("0123456789abcdeffedcba9876543210");
  const char* cipher = "681edf34d206965e86b3e94f536e4246";
  EXPECT_EQ(HexOf(Sm4Encrypt(sbox, fk, ck, {}, keyAndPlain, keyAndPlain)), cipher);
  EXPECT_EQ(HexOf(Sm4Encrypt(sbox, fk, ck, tTables, keyAndPlain, keyAndPlain)), cipher);
}

TEST(CipherProofs, TwofishPermutationsAndMdsTablesEncryptThePapersVectors) {
  const auto& q0 = BlockValues("twofish_q", 0, 64);
  const auto& q1 = BlockValues("twofish_q", 1, 64);
  std::vector<std::uint32_t> mds;
  for (std::size_t b = 0; b < 4; ++b) {
    const auto& table = BlockValues("twofish", b, 256);
    mds.insert(mds.end(), table.begin(), table.end());
  }
  ASSERT_EQ(mds.size(), 1024u);
  struct Case {
    const char *key, *plain, *cipher;
  };
  // The first two steps of the chain in the paper's ECB_TBL.TXT (as libtomcrypt tests it).
  for (const Case& c : {Case{"00000000000000000000000000000000", "00000000000000000000000000000000",
                             "9f589f5cf6122c32b6bfec2f2ae8c35a"},
                        Case{"9f589f5cf6122c32b6bfec2f2ae8c35a", "d491db16e7b1c39e86cb086b789f5419",
                             "019f9809de1711858faac3a3ba20fbc3"}}) {
    EXPECT_EQ(HexOf(TwofishEncrypt(q0, q1, mds, BytesOfHex(c.key), BytesOfHex(c.plain))), c.cipher);
  }
}

TEST(CipherProofs, Rc2PiTableEncryptsRfc2268Vectors) {
  const auto& pi = BlockValues("rc2", 0, 64);
  struct Case {
    const char* key;
    unsigned bits;
    const char *plain, *cipher;
  };
  for (const Case& c : {Case{"0000000000000000", 63, "0000000000000000", "ebb773f993278eff"},
                        Case{"ffffffffffffffff", 64, "ffffffffffffffff", "278b27e42e2f0d49"},
                        Case{"3000000000000000", 64, "1000000000000001", "30649edf9be7d2c2"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(HexOf(Rc2Encrypt(pi, BytesOfHex(c.key), c.bits, BytesOfHex(c.plain))), c.cipher);
  }
}

TEST(CipherProofs, SkipjackFTableEncryptsThePublishedVector) {
  EXPECT_EQ(
      HexOf(SkipjackEncrypt(BlockValues("skipjack", 0, 64), BytesOfHex("00998877665544332211"),
                            BytesOfHex("33221100ddccbbaa"))),
      "2587cae27a12d300");
}

TEST(CipherProofs, MagmaSboxGivesRfc8891Vectors) {
  const auto sbox = AllBlocks("magma", 8, 4);
  // RFC 8891 A.3: g[87654321](fedcba98) = fdcbc20c, and the three steps after it.
  struct Step {
    std::uint32_t key, in, out;
  };
  for (const Step& s :
       {Step{0x87654321u, 0xFEDCBA98u, 0xFDCBC20Cu}, Step{0xFDCBC20Cu, 0x87654321u, 0x7E791A4Bu},
        Step{0x7E791A4Bu, 0xFDCBC20Cu, 0xC76549ECu}, Step{0xC76549ECu, 0x7E791A4Bu, 0x9791C849u}}) {
    EXPECT_EQ(MagmaRound(sbox, s.key, s.in), s.out) << std::hex << s.in;
  }
  // RFC 8891 A.4.
  EXPECT_EQ(
      HexOf(MagmaEncrypt(
          sbox, BytesOfHex("ffeeddccbbaa99887766554433221100f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff"),
          BytesOfHex("fedcba9876543210"))),
      "4ee901e5c2d8ca3d");
}

// GF(2^8) modulo a degree-8 polynomial (0x1A9 is Sosemanuk's byte field, 0x14D
// SOBER-128's), written out again here so the checks do not reuse the generator's
// arithmetic.
unsigned FieldMultiply(unsigned a, unsigned b, unsigned modulus) {
  unsigned product = 0;
  for (; b != 0; b >>= 1) {
    if (b & 1) product ^= a;
    a <<= 1;
    if (a & 0x100) a ^= modulus;
  }
  return product;
}
unsigned BetaFieldMultiply(unsigned a, unsigned b) { return FieldMultiply(a, b, 0x1A9); }

std::uint32_t ScaleBytes(std::uint32_t word, unsigned x, unsigned modulus = 0x1A9) {
  std::uint32_t out = 0;
  for (int k = 0; k < 4; ++k) out |= FieldMultiply((word >> (8 * k)) & 0xFF, x, modulus) << (8 * k);
  return out;
}

TEST(CipherProofs, SosemanukTablesMultiplyByAlphaAndGiveTheReferenceKeystream) {
  const auto& mulA = BlockValues("sosemanuk", 0, 256);
  const auto& divA = BlockValues("sosemanuk", 1, 256);
  // alpha^4 = b^23 alpha^3 + b^245 alpha^2 + b^48 alpha + b^239: the bytes of mul_a[1].
  auto betaPower = [](unsigned e) {
    unsigned v = 1;
    for (unsigned i = 0; i < e; ++i) v = BetaFieldMultiply(v, 2);
    return v;
  };
  EXPECT_EQ(mulA[1],
            (betaPower(23) << 24) | (betaPower(245) << 16) | (betaPower(48) << 8) | betaPower(239));
  // Both tables are x times their entry 1, byte by byte (multiplying by a field element
  // of GF(2^8) is linear).
  for (unsigned x = 0; x < 256; ++x) {
    EXPECT_EQ(mulA[x], ScaleBytes(mulA[1], x)) << x;
    EXPECT_EQ(divA[x], ScaleBytes(divA[1], x)) << x;
  }
  // The reference implementation's vector (as Crypto++'s test vectors list it): each
  // step reads one entry of each table, the structure above vouches for the rest.
  EXPECT_EQ(HexOf(SosemanukKeystream(mulA, divA, BytesOfHex("a7c083feb7"),
                                     BytesOfHex("00112233445566778899aabbccddeeff"), 160)),
            "fe81d2162c9a100d04895c454a77515bbe6a431a935cb90e2221ebb7ef502328"
            "943539492eff6310c871054c2889cc728f82e86b1afff4334b6127a13a155c75"
            "151630bd482eb673ff5db477fa6c53ebe1a4ec38c23c5400c315455d93a2aced"
            "9598604727fa340d5f2a8bd757b77833f74bd2bc049313c80616b4a06268ae35"
            "0db92eec4fa56c171374a67a80c006d0ead048ce7b640f17d3d5a62d1f251c21");
  // Dividing undoes multiplying, for words from every corner of the field.
  auto times = [&](std::uint32_t w) { return (w << 8) ^ mulA[w >> 24]; };
  auto divided = [&](std::uint32_t w) { return (w >> 8) ^ divA[w & 0xFF]; };
  std::uint32_t w = 1;
  for (int i = 0; i < 1000; ++i, w = w * 1664525u + 1013904223u) {
    EXPECT_EQ(divided(times(w)), w) << std::hex << w;
    EXPECT_EQ(times(divided(w)), w) << std::hex << w;
  }
}

TEST(CipherProofs, Sober128TablesGiveLibtomcryptsKeystream) {
  const auto& multab = BlockValues("sober128", 0, 256);
  const auto& sbox = BlockValues("sober128", 1, 256);
  // libtomcrypt's vector: key "test key 128bits", a zero IV of one word.
  EXPECT_EQ(HexOf(Sober128Keystream(multab, sbox, TextBytes("test key 128bits"), Bytes(4, 0), 20)),
            "43500ccf89919f1daa377495f4b458c240378bbb");
  // libtomcrypt's SOBER-128 generator of random numbers: 50 bytes folded into 40 make
  // a 32-byte key and an 8-byte IV; its rekeying XORs them into 40 keystream bytes, and
  // its exported state (40 bytes) is a key and IV again. About 2,100 keystream bytes
  // in all, which read nearly every entry of both tables.
  Bytes folded(40, 0);
  for (unsigned i = 0; i < 50; ++i) folded[i % 40] ^= static_cast<std::uint8_t>(i + 1);
  auto stream = [&](const Bytes& keyAndIv, std::size_t count) {
    return Sober128Keystream(multab, sbox, Bytes(keyAndIv.begin(), keyAndIv.begin() + 32),
                             Bytes(keyAndIv.begin() + 32, keyAndIv.begin() + 40), count);
  };
  const Bytes first = stream(folded, 550);
  EXPECT_EQ(HexOf(Bytes(first.begin(), first.begin() + 10)), "3182a7a58bd7cb39861a");
  Bytes rekeyed(first.begin() + 510, first.end());
  for (unsigned i = 0; i < 40; ++i) rekeyed[i] ^= folded[i];
  const Bytes second = stream(rekeyed, 1050);
  EXPECT_EQ(HexOf(Bytes(second.begin() + 1040, second.end())), "6b439ebce7629be69b83");
  const Bytes exported(second.begin() + 500, second.begin() + 540);
  const Bytes third = stream(exported, 510);
  EXPECT_EQ(HexOf(Bytes(third.begin() + 500, third.end())), "4a0e6cc1cfb473499905");
  // The structure vouches for any entry left unread: Multab multiplies by alpha, so it
  // is x times its entry 1 byte by byte; the S-box's top byte is the proven SKIPJACK
  // F-table entry XORed with its index.
  const auto& fTable = BlockValues("skipjack", 0, 64);
  for (unsigned x = 0; x < 256; ++x) {
    EXPECT_EQ(multab[x], ScaleBytes(multab[1], x, 0x14D)) << x;
    EXPECT_EQ(sbox[x] >> 24, ((fTable[x / 4] >> (8 * (x % 4))) & 0xFF) ^ x) << x;
  }
}

}  // namespace
}  // namespace vantorel::data_proofs
