// The second edition's byte- and 16-bit-table groups, used by our implementations,
// give published test vectors: MD2's RFC 1319 digests, the SAFER K-64 vectors of its
// designer's paper, KASUMI's vectors from libtomcrypt's test suite.
#include <gtest/gtest.h>

#include "tests/data_proofs/catalog_access.h"
#include "tests/data_proofs/hight_implementation.h"
#include "tests/data_proofs/kalyna_implementation.h"
#include "tests/data_proofs/mars_implementation.h"
#include "tests/data_proofs/shark_implementation.h"
#include "tests/data_proofs/table_cipher_implementations.h"

namespace vantorel::data_proofs {
namespace {

// MD2 reads its S-box twice over, in the compression rounds and in the checksum block appended to
// the padded message, so a wrong entry that is read in either place changes the digest.
TEST(TableCipherProofs, Md2SboxGivesTheRfc1319Digests) {
  // The last argument counts 32-bit words, not entries: 64 words at four bytes each are the 256
  // bytes of the S-box. The sizes in the other tests follow the same rule, with two entries a word
  // for 16-bit tables and two words an entry for 64-bit ones.
  const auto& sbox = BlockValues("md2", 0, 64);
  struct Case {
    const char *message, *digest;
  };
  // MD2 pads to a multiple of 16 bytes and always adds at least one byte. So "abc" takes 13 bytes
  // of padding, the 14-byte message takes 2, and the 80-digit message, already five full blocks,
  // takes a whole sixth block of 16.
  for (const Case& c : {Case{"", "8350e5a3e24c153df2275c9f80692773"},
                        Case{"abc", "da853b0d3f88d99b30283a69e6ded6bb"},
                        Case{"message digest", "ab4f496bfb2a530b219ff33031fe06b0"},
                        Case{"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
                             "d5976f79d83d3a0dc9806c3c66f3efd8"}}) {
    // The trace adds the message to each failure below it. EXPECT_EQ doesn't stop the test, so the
    // remaining cases still run and show whether one input or all of them fail.
    SCOPED_TRACE(c.message);
    EXPECT_EQ(HexOf(Md2(sbox, TextBytes(c.message))), c.digest);
  }
}

// SAFER's two tables are inverses of each other: exp holds powers of 45 modulo 257, with 256
// stored as 0, and log undoes it. Each round sends some bytes through one table and the rest
// through the other, so both must be right for a vector to match.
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
    // Both tables have the same type and size, so swapping exp and log would compile and show up
    // only as a wrong ciphertext. The 6 is part of the vectors: another round count gives other
    // ciphertexts.
    EXPECT_EQ(HexOf(SaferK64Encrypt(exp, log, 6, BytesOfHex(c.key), BytesOfHex(c.plain))),
              c.cipher);
  }
}

TEST(TableCipherProofs, KasumiSboxesAndConstantsGiveLibtomcryptsVectors) {
  // S9 has 512 entries of 9 bits, which need 16-bit slots: 512 / 2 = 256 words. The eight 16-bit
  // key constants fill 4 words in the same way.
  const auto& s9 = BlockValues("kasumi", 0, 256);
  const auto& constants = BlockValues("kasumi", 1, 4);
  // The 128 entries of S7 are kept in two packings, 128 / 2 = 64 words as 16-bit entries and 128 /
  // 4 = 32 words as bytes. The flag passed to KasumiEncrypt must agree with the packing, or the
  // wrong bits are read as entries.
  const auto& s7 = BlockValues("kasumi_s7", 0, 64);
  const auto& s7Bytes = BlockValues("kasumi_s7_bytes", 0, 32);
  struct Case {
    const char *key, *cipher;
  };
  // Each key has a single bit set and the plaintext is zero throughout, so the cases differ only
  // in which 16-bit part of the key, and which bit of it, enters the key schedule.
  for (const Case& c : {Case{"80000000000000000000000000000000", "4b58a771afc7e5e8"},
                        Case{"00800000000000000000000000000000", "7eef113c95bb5a77"},
                        Case{"00008000000000000000000000000000", "5f140686d7ad5a39"},
                        Case{"00000000000000000000000000000001", "2e1491cf70aa465d"},
                        Case{"00000000000000000000000000000100", "b54586f4ab9ae546"}}) {
    SCOPED_TRACE(c.key);
    // The parentheses matter: zero(8, 0) is a block of eight zero bytes, while braces would make a
    // list of the two bytes 8 and 0.
    const Bytes key = BytesOfHex(c.key), zero(8, 0);
    EXPECT_EQ(HexOf(KasumiEncrypt(s7, false, s9, constants, key, zero)), c.cipher);
    // The same ciphertext is expected from the byte packing as from the 16-bit one. If only one of
    // the two checks fails, the fault lies in that packing of S7, since S9, the constants and the
    // key are shared.
    EXPECT_EQ(HexOf(KasumiEncrypt(s7Bytes, true, s9, constants, key, zero)), c.cipher);
  }
}

// RFC 2994's two vectors and three more of Botan's (src/tests/data/block/misty.vec).
TEST(TableCipherProofs, Misty1SboxesGiveRfc2994) {
  // S9 and S7 come from different groups because their packings differ: 512 entries at two a word
  // are 256 words, 128 entries at four a word are 32. Misty1Encrypt takes S7 first, the reverse of
  // the order here.
  const auto& s9 = BlockValues("misty1", 0, 256);
  const auto& s7 = BlockValues("misty1_s7_bytes", 0, 32);
  struct Case {
    const char *key, *plain, *cipher;
  };
  for (const Case& c : {Case{"00112233445566778899aabbccddeeff", "0123456789abcdef", "8b1da5f56ab3d07c"},
                        Case{"00112233445566778899aabbccddeeff", "fedcba9876543210", "04b68240b13be95d"},
                        Case{"0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a", "0a0a0a0a0a0a0a0a", "dad2cffb201c00df"},
                        Case{"0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b", "0b0b0b0b0b0b0b0b", "ebcf435b23cfb4c9"},
                        Case{"0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c", "0c0c0c0c0c0c0c0c", "92e00981e5350015"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(HexOf(Misty1Encrypt(s7, s9, BytesOfHex(c.key), BytesOfHex(c.plain))), c.cipher);
  }
}

TEST(TableCipherProofs, KhazadTablesAndConstantsGiveLibtomcryptsVectors) {
  // The eight tables are laid end to end before they are joined, so the order of the loop fixes
  // their places: 8 x 512 words make 2048 64-bit entries, and entry x of table k is at 256 * k +
  // x.
  std::vector<std::uint32_t> halves;
  for (std::size_t k = 0; k < 8; ++k) {
    const auto& table = BlockValues("khazad", k, 512);
    halves.insert(halves.end(), table.begin(), table.end());
  }
  const auto tables = JoinHalves(halves);
  // 18 words join into the nine 64-bit constants c[0..8], one for each round key: eight rounds and
  // the whitening key before them.
  const auto constants = JoinHalves(BlockValues("khazad", 8, 18));
  struct Case {
    const char *key, *plain, *cipher;
  };
  // Two cases set one bit at either end of the key and two set one bit at either end of the block,
  // so a reversed byte order in the key or in the block shows up.
  for (const Case& c : {Case{"80000000000000000000000000000000", "0000000000000000", "49a4ce32ac190e3f"},
                        Case{"00000000000000000000000000000001", "0000000000000000", "645d773e40abdd53"},
                        Case{"00000000000000000000000000000000", "8000000000000000", "9e399864f78eca02"},
                        Case{"00000000000000000000000000000000", "0000000000000001", "a9df3d2c64d3ea28"}}) {
    // The last two cases have the same key and so the same trace; the expected ciphertext in the
    // failure message tells them apart.
    SCOPED_TRACE(c.key);
    EXPECT_EQ(HexOf(KhazadEncrypt(tables, constants, BytesOfHex(c.key), BytesOfHex(c.plain))), c.cipher);
  }
}

TEST(TableCipherProofs, AnubisTablesAndConstantsGiveLibtomcryptsTweakedVectors) {
  // T0..T3 go into one array of 4 x 256 words, where table k starts at 256 * k. T4 and T5 stay
  // separate because AnubisEncrypt takes each as its own argument.
  std::vector<std::uint32_t> t0to3;
  for (std::size_t k = 0; k < 4; ++k) {
    const auto& table = BlockValues("anubis", k, 256);
    t0to3.insert(t0to3.end(), table.begin(), table.end());
  }
  const auto& t4 = BlockValues("anubis", 4, 256);
  const auto& t5 = BlockValues("anubis", 5, 256);
  // Anubis runs 8 rounds plus one for each 4 bytes of key, so a 40-byte key takes 8 + 10 = 18
  // rounds and needs round keys 0 to 18, hence 19 constants. The 16-byte keys below take 12
  // rounds.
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
  // CAST-256 defines no round S-boxes of its own but uses the first four of CAST-128, so a change
  // to the cast128 group can make this test fail too.
  std::vector<std::uint32_t> sboxes;
  for (std::size_t k = 0; k < 4; ++k) {
    const auto& box = BlockValues("cast128", k, 256);
    sboxes.insert(sboxes.end(), box.begin(), box.end());
  }
  const auto& masks = BlockValues("cast256", 0, 192);
  // The key schedule has 192 steps, each with a mask and a rotation. The rotations move on by a
  // fixed odd amount modulo 32 and so repeat after 32 steps: 8 words of bytes serve all 192 steps,
  // six times over, while the masks don't repeat and need all 192 words.
  const auto& rotations = BlockValues("cast256_tr", 0, 8);
  struct Case {
    const char *key, *cipher;
  };
  // One key each of 16, 24 and 32 bytes. CAST-256 fills a shorter key with zeros up to 32 bytes
  // and runs the same 48 rounds for every size.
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
  // Both arrays hold SB1 to SB4 in the order AriaEncrypt expects, 256 bytes each, so entry x of a
  // box is at 256 * box + x.
  std::vector<std::uint8_t> fromWords(1024), fromBytes(1024);
  for (unsigned box = 0; box < 4; ++box) {
    const auto& table = BlockValues("aria", box, 256);
    for (unsigned x = 0; x < 256; ++x) {
      const unsigned zeroByte = box;  // S1 00sss, S2 s00ss, X1 ss00s, X2 sss00
      // The lowest byte of a word is the S-box entry except in table 3, whose zero byte is the
      // lowest; there the entry is read one byte higher. For example 0xABABAB00 >> 8 is
      // 0x00ABABAB, and the cast keeps 0xAB.
      const std::uint8_t s = static_cast<std::uint8_t>(table[x] >> (zeroByte == 3 ? 8 : 0));
      // Multiplying by 0x01010101 copies s into all four bytes, and the mask clears byte zeroByte,
      // counted from the top. With s = 0xAB and box 1 the mask is ~0x00FF0000 and the word must be
      // 0xAB00ABAB. This checks the three copies against each other; whether s itself is right is
      // left to the ciphertexts below.
      EXPECT_EQ(table[x], (s * 0x01010101u) & ~(0xFF000000u >> (8 * zeroByte))) << box << " " << x;
      fromWords[256 * box + x] = s;
    }
  }
  // ARIA's SB1 and SB3 are the AES S-box and its inverse, so they are read from the AES groups;
  // aria_bytes holds only SB2 and SB4. That is why the loop below takes its boxes from two sources
  // in turn.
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
  // C1 to C3 are 128 bits each, four words apiece.
  const auto& constants = BlockValues("aria", 4, 12);
  struct Case {
    const char *key, *cipher;
  };
  // The key size decides which of C1 to C3 the key schedule starts from and whether it runs 12, 14
  // or 16 rounds. With all three sizes, each constant is used in each of the three places.
  for (const Case& c :
       {Case{"000102030405060708090a0b0c0d0e0f", "d718fbd6ab644c739da95f3be6451778"},
        Case{"000102030405060708090a0b0c0d0e0f1011121314151617", "26449c1805dbe7aa25a468ce263a9e79"},
        Case{"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
             "f92bd7c79fb72e2f2b8f80c1972d24fc"}}) {
    SCOPED_TRACE(c.key);
    const Bytes plain = BytesOfHex("00112233445566778899aabbccddeeff");
    EXPECT_EQ(HexOf(AriaEncrypt(fromWords, constants, BytesOfHex(c.key), plain)), c.cipher);
    // Only the source of the S-boxes differs from the line above. If one line fails alone, look at
    // the aria tables for the first, or at aria_bytes and the AES groups for the second; if both
    // fail, at the constants or the cipher.
    EXPECT_EQ(HexOf(AriaEncrypt(fromBytes, constants, BytesOfHex(c.key), plain)), c.cipher);
  }
}

TEST(TableCipherProofs, StreebogTablesAndConstantsGiveRfc6986) {
  std::vector<std::uint32_t> halves;
  for (std::size_t k = 0; k < 8; ++k) {
    const auto& table = BlockValues("streebog", k, 512);
    halves.insert(halves.end(), table.begin(), table.end());
  }
  const auto tables = JoinHalves(halves);
  // 192 words join into 96 64-bit values, the twelve round constants of 512 bits, eight values
  // each.
  const auto constants = JoinHalves(BlockValues("streebog", 8, 192));
  // This message has 63 bytes, one short of a 64-byte block, so a single byte of padding completes
  // it.
  const Bytes m1 = TextBytes("012345678901234567890123456789012345678901234567890123456789012");
  // These are 72 bytes: one full block and 8 bytes more, so the path for full blocks runs as well
  // as the padded end. Many of them lie above 0x7F, and hex keeps them independent of the source
  // file's encoding.
  const Bytes m2 = BytesOfHex(
      "d1e520e2e5f2f0e82c20d1f2f0e8e1eee6e820e2edf3f6e82c20e2e5fef2fa20f120eceef0ff20f1f2f0e5eb"
      "e0ece820ede020f5f0e0e1f0fbff20efebfaeafb20c8e3eef0e5e2fb");
  EXPECT_EQ(HexOf(Streebog(tables, constants, m1, 64)),
            "1b54d01a4af5b9d5cc3d86d68d285462b19abc2475222f35c085122be4ba1ffa"
            "00ad30f8767b3a82384c6574f024c311e2a481332b08ef7f41797891c1646f48");
  // The 32-byte digest is not a part of the 64-byte one, because the shorter hash starts from a
  // different initial value. Each size therefore needs its own expected text.
  EXPECT_EQ(HexOf(Streebog(tables, constants, m1, 32)),
            "9d151eefd8590b89daa6ba6cb74af9275dd051026bb149a452fd84e5e57b5500");
  EXPECT_EQ(HexOf(Streebog(tables, constants, m2, 64)),
            "1e88e62226bfca6f9994f1f2d51569e0daf8475a3b0fe61a5300eee46d961376"
            "035fe83549ada2b8620fcd7c496ce5b33f0cb9dddc2b6460143b03dabac9fb28");
  EXPECT_EQ(HexOf(Streebog(tables, constants, m2, 32)),
            "9dd2fe4e90409e5da87f53976d7405b0c0cac628fc669a741d50063c557e8f50");
}

TEST(TableCipherProofs, NoekeonRoundConstantsGiveLibtomcryptsVectors) {
  // 4 words hold the 16 round constants as bytes. In direct key mode every round works with the
  // same key, so these constants are all that sets one round apart from another.
  const auto& rc = BlockValues("noekeon", 0, 4);
  struct Case {
    const char *key, *plain, *cipher;
  };
  for (const Case& c : {Case{"aa3c8c86d98bf8be21e0360978fbe490", "e4966cd313a06cafd023c9fd45322316",
                             "a6ecb8a861fd62d91302fe9e47013fc3"},
                        Case{"ed43d187217ee0973d76c3372e7daed3", "e33832ccf22f2f0a4a8b8f18122017d3",
                             "94a5dff5ae1cbb22adeba70db78290a0"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(HexOf(NoekeonEncrypt(rc, BytesOfHex(c.key), BytesOfHex(c.plain))), c.cipher);
  }
}

// DES computed bit by bit from the permutation groups (PC-1 and PC-2 from either
// counting) and the byte S-boxes: the worked example of the standard's literature and
// a FIPS 81 block.
TEST(TableCipherProofs, DesPermutationTablesGiveTheClassicVectors) {
  // Each S-box has 64 entries, 16 words of bytes, so the eight together are the 128 words that
  // DesBitTables expects, in the order S1 to S8.
  std::vector<std::uint32_t> sboxes;
  for (std::size_t box = 0; box < 8; ++box) {
    const auto& words = BlockValues("des_sboxes", box, 16);
    sboxes.insert(sboxes.end(), words.begin(), words.end());
  }
  const auto& ip = BlockValues("des_permutations", 0, 16);
  const auto& fp = BlockValues("des_permutations", 1, 16);
  const auto& p = BlockValues("des_permutations", 2, 8);
  // PC-1 and PC-2 counted from 0, shifted up by one entry at a time.
  auto fromZero = [](const std::vector<std::uint32_t>& words) {
    std::vector<std::uint32_t> shifted;
    // One addition raises all four packed bytes by one. PC-1 counted from 0 starts 56, 48, 40, 32,
    // the word 0x20283038, and becomes 0x21293139, which is 57, 49, 41, 33. No byte carries into
    // the next, since the entries are bit positions below 64.
    for (std::uint32_t w : words) shifted.push_back(w + 0x01010101u);
    return shifted;
  };
  const auto pc1FromZero = fromZero(BlockValues("des_key_tables_0", 0, 14));
  const auto pc2FromZero = fromZero(BlockValues("des_key_tables_0", 1, 12));
  // DesBitTables holds spans, not copies, so the vectors behind them must live until the last use
  // of the struct. This is also why the shifted tables are named variables above rather than
  // temporaries.
  const DesBitTables fromOne{ip, fp, p, BlockValues("des_key_tables", 0, 14),
                             BlockValues("des_key_tables", 1, 12), sboxes};
  const DesBitTables fromZeroTables{ip, fp, p, pc1FromZero, pc2FromZero, sboxes};
  for (const auto* tables : {&fromOne, &fromZeroTables}) {
    // Both sets of tables must give the same result, so this also checks that the two countings of
    // PC-1 and PC-2 describe the same bits. The lowest bit of each key byte is parity, which PC-1
    // leaves out.
    EXPECT_EQ(DesEncryptBitwise(*tables, 0x133457799BBCDFF1ull, 0x0123456789ABCDEFull),
              0x85E813540F0AB405ull);
    // The block is the ASCII text "Now is t".
    EXPECT_EQ(DesEncryptBitwise(*tables, 0x0123456789ABCDEFull, 0x4E6F772069732074ull),
              0x3FA40E8A984D4815ull);
  }
}

TEST(TableCipherProofs, SnefruSboxesGiveTheReferenceDigests) {
  std::vector<std::uint32_t> sboxes;
  // The 16 boxes are stored two to a pass for eight passes, so pass n uses boxes 2n and 2n + 1.
  // The order of this loop is what assigns them to passes.
  for (std::size_t k = 0; k < 16; ++k) {
    const auto& box = BlockValues("snefru", k, 256);
    sboxes.insert(sboxes.end(), box.begin(), box.end());
  }
  EXPECT_EQ(HexOf(Snefru(sboxes, TextBytes(""), 16)), "8617f366566a011837f4fb4ba5bedea2");
  EXPECT_EQ(HexOf(Snefru(sboxes, TextBytes(""), 32)),
            "8617f366566a011837f4fb4ba5bedea2b892f3ed8b894023d16ae344b2be5881");
  EXPECT_EQ(HexOf(Snefru(sboxes, TextBytes("abc"), 16)), "553d0648928299a0f22a275a02c83b10");
  // The shorter digest can't be taken as the start of the longer one: for "abc" they begin 553d
  // and 7d03. The digest size sets how much of each 64-byte input is chaining value, leaving 48
  // message bytes for the 16-byte digest but 32 for this one.
  EXPECT_EQ(HexOf(Snefru(sboxes, TextBytes("abc"), 32)),
            "7d033205647a2af3dc8339f6cb25643c33ebc622d32979c4b612b02c4903031b");
}

// Crypto++'s Square vectors (TestData/squareva.dat): key, plaintext, ciphertext. Each is
// encrypted with Te0..Te3 and S_e and decrypted back with Td0..Td3 and S_d.
TEST(TableCipherProofs, SquareTablesAndSboxesGiveCryptoppsVectors) {
  std::vector<std::uint32_t> te, td;
  for (std::size_t k = 0; k < 4; ++k) {
    const auto& encryption = BlockValues("square", k, 256);
    // The group holds both directions in one run of eight blocks: 0 to 3 encrypt and 4 to 7
    // decrypt.
    const auto& decryption = BlockValues("square", 4 + k, 256);
    te.insert(te.end(), encryption.begin(), encryption.end());
    td.insert(td.end(), decryption.begin(), decryption.end());
  }
  const auto& se = BlockValues("square_bytes", 0, 64);
  const auto& sd = BlockValues("square_bytes", 1, 64);
  struct Case {
    const char *key, *plain, *cipher;
  };
  for (const Case& c : {Case{"00000000000000000000000000000000", "00000000000000000000000000000000",
                             "3c00428f8abbc0b84f057cc19c26f8cf"},
                        Case{"000102030405060708090a0b0c0d0e0f", "000102030405060708090a0b0c0d0e0f",
                             "7c3491d94994e70f0ec2e7a5ccb5a14f"},
                        Case{"915f4619be41b2516355a50110a9ce91", "21a5dbee154b8f6d6ff33b98f448e95a",
                             "3388801f66e7fcc0bce522a23a4f0c7f"},
                        Case{"5269f149d41ba0152497574d7f153125", "65c178b284d197ccd3f111a282f17f29",
                             "d7b7209e0879744c782809b6d2e0b1b0"}}) {
    SCOPED_TRACE(c.key);
    const Bytes key = BytesOfHex(c.key);
    EXPECT_EQ(HexOf(SquareEncrypt(te, se, key, BytesOfHex(c.plain))), c.cipher);
    // Decryption starts from the published ciphertext, not from the output of the line above, so a
    // fault in the encryption tables can't hide or cause a failure here.
    EXPECT_EQ(HexOf(SquareDecrypt(td, sd, key, BytesOfHex(c.cipher))), c.plain);
  }
}

// Crypto++'s SHARK vectors (TestData/sharkval.dat): key, plaintext, ciphertext. Each is
// encrypted with the encryption tables and the S-box (Square's S_e) and decrypted back
// with the decryption tables and the inverse S-box; the key schedule runs SHARK itself, keyed
// from encryption table 0, and maps round keys through the decryption tables.
TEST(TableCipherProofs, SharkTablesAndSboxesGiveCryptoppsVectors) {
  // Each direction has 8 x 512 words, which join into 2048 64-bit entries, 256 for each of the
  // eight byte positions of the block.
  std::vector<std::uint32_t> encryption, decryption;
  for (std::size_t j = 0; j < 8; ++j) {
    const auto& e = BlockValues("shark_encryption", j, 512);
    const auto& d = BlockValues("shark_decryption", j, 512);
    encryption.insert(encryption.end(), e.begin(), e.end());
    decryption.insert(decryption.end(), d.begin(), d.end());
  }
  const auto encryptionWords = JoinHalves(encryption);
  const auto decryptionWords = JoinHalves(decryption);
  // SHARK's S-box is Square's S_e.
  const SharkTables tables{encryptionWords, decryptionWords, BlockValues("square_bytes", 0, 64),
                           BlockValues("square_bytes", 1, 64)};
  struct Case {
    const char *key, *plain, *cipher;
  };
  // The third case encrypts the ciphertext of the second under the same key, so the two form a
  // chain of two encryptions.
  for (const Case& c : {Case{"00000000000000000000000000000000", "0000000000000000", "214bcf4e7716420a"},
                        Case{"000102030405060708090a0b0c0d0e0f", "0000000000000000", "c76c696289898137"},
                        Case{"000102030405060708090a0b0c0d0e0f", "c76c696289898137", "077a4a59faeeea4d"},
                        Case{"915f4619be41b2516355a50110a9ce91", "21a5dbee154b8f6d", "6ff33b98f448e95a"},
                        Case{"783348e75aeb0f2fd7b169bb8dc16787", "f7c013ac5b2b8952", "e5e554abe9ced2d2"},
                        Case{"dc49db1375a5584f6485b413b5f12baf", "2f42b3b70369fc92", "9ae068313f343a7a"},
                        Case{"5269f149d41ba0152497574d7f153125", "65c178b284d197cc", "d3f111a282f17f29"}}) {
    SCOPED_TRACE(c.key);
    const Bytes key = BytesOfHex(c.key);
    EXPECT_EQ(HexOf(SharkEncrypt(tables, key, BytesOfHex(c.plain))), c.cipher);
    // Because the decryption keys are derived by running the cipher forward, a wrong encryption
    // table can make this line fail too. If only this line fails, look first at the decryption
    // tables and the inverse S-box.
    EXPECT_EQ(HexOf(SharkDecrypt(tables, key, BytesOfHex(c.cipher))), c.plain);
  }
}

// Crypto++'s MARS vectors (TestVectors/mars.txt, from the AES submission's tables):
// keys of 128, 192 and 256 bits. The key schedule's stirring and the mixing read
// nearly every S-box entry over these keys.
TEST(TableCipherProofs, MarsSboxGivesCryptoppsVectors) {
  // The 512 words are one table to the core rounds, which index it with 9 bits; the mixing rounds
  // treat it as two halves of 256, S0 and S1. The halves must therefore stay together and in
  // order.
  const auto& sbox = BlockValues("mars", 0, 512);
  struct Case {
    const char *key, *plain, *cipher;
  };
  // There are five keys of 16 bytes, three of 24 and two of 32. The key's length enters the
  // schedule itself, so a key extended with zero bytes is a different key, and zeros in these
  // strings can't be trimmed.
  for (const Case& c : {Case{"80000000000000000000000000000000",
                             "00000000000000000000000000000000", "b3e2ad5608ac1b6733a7cb4fdf8f9952"},
                        Case{"00000000000000000000000000000000",
                             "00000000000000000000000000000000", "dcc07b8dfb0738d6e30a22dfcf27e886"},
                        Case{"00000000000000000000000000000000",
                             "dcc07b8dfb0738d6e30a22dfcf27e886", "33caffbddc7f1dda0f9c15fa2f30e2ff"},
                        Case{"cb14a1776abbc1cdafe7243def2cea02",
                             "f94512a9b42d034ec4792204d708a69b", "225da2cb64b73f79069f21a5e3cb8522"},
                        Case{"86edf4da31824cabef6a4637c40b0bab",
                             "4df955ad5b398d66408d620a2b27e1a9", "a4b737340ae6d2cafd930ba97d86129f"},
                        Case{"000000000000000000000000000000000000000000000000",
                             "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "97778747d60e425c2b4202599db856fb"},
                        Case{"d158860838874d9500000000000000000000000000000000",
                             "93a953a82c10411dd158860838874d95", "4fa0e5f64893131712f01408d233e9f7"},
                        Case{"791739a58b04581a93a953a82c10411dd158860838874d95",
                             "6761c42d3e6142d2a84fbfadb383158f", "f706bc0fd97e28b6f1af4e17d8755fff"},
                        Case{"0000000000000000000000000000000000000000000000000000000000000000",
                             "62e45b4cf3477f1dd65063729d9aba8f", "0f4b897ea014d21fbc20f1054a42f719"},
                        Case{"fba167983e7aef22317ce28c02aae1a3e8e5cc3cedbea82a99dbc39ad65e7227",
                             "1344aba4d3c44708a8a72116d4f49384", "458335d95ea42a9f4dccd41aecc2390d"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(HexOf(MarsEncrypt(sbox, BytesOfHex(c.key), BytesOfHex(c.plain))), c.cipher);
  }
}

// The reference implementation's ECB vectors as Crypto++ lists them
// (TestVectors/kalyna.txt): blocks of 128, 256 and 512 bits, keys of one and two block
// lengths. Each is encrypted with T0..T7 and decrypted back with IT0..IT7 and the
// inverse S-boxes, the decryption keys taken through IT at the S-boxes' entries.
TEST(TableCipherProofs, KalynaTablesAndSboxesGiveTheStandardsVectors) {
  // The number of blocks and their order are the same for both directions, so only the group name
  // varies. Each call collects 4 x 512 words and returns them as 1024 64-bit values.
  auto joined = [](const std::string& stem) {
    std::vector<std::uint32_t> halves;
    for (std::size_t k = 0; k < 4; ++k) {
      const auto& block = BlockValues(stem, k, 512);
      halves.insert(halves.end(), block.begin(), block.end());
    }
    return JoinHalves(halves);
  };
  const auto t = joined("kalyna");
  const auto it = joined("kalyna_inverse");
  std::vector<std::uint32_t> sboxes, inverseSboxes;
  for (std::size_t box = 0; box < 4; ++box) {
    const auto& forward = BlockValues("kalyna_bytes", box, 64);
    // Blocks 0 to 3 of the group are the S-boxes and 4 to 7 their inverses, in the same order, so
    // box and 4 + box undo each other. Each is 64 words, 256 bytes.
    const auto& inverse = BlockValues("kalyna_bytes", 4 + box, 64);
    sboxes.insert(sboxes.end(), forward.begin(), forward.end());
    inverseSboxes.insert(inverseSboxes.end(), inverse.begin(), inverse.end());
  }
  const KalynaTables tables{t, it, sboxes, inverseSboxes};
  struct Case {
    const char *key, *plain, *cipher;
  };
  // No sizes are passed on: the lengths of the key and the block select the variant. The cases
  // pair blocks and keys of 16 and 16, 16 and 32, 32 and 32, 32 and 64, and 64 and 64 bytes; the
  // key length sets the rounds to 10, 14 or 18.
  for (const Case& c :
       {Case{"000102030405060708090a0b0c0d0e0f",
              "101112131415161718191a1b1c1d1e1f",
              "81bf1c7d779bac20e1c9ea39b4d2ad06"},
         Case{"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
              "202122232425262728292a2b2c2d2e2f",
              "58ec3e091000158a1148f7166f334f14"},
         Case{"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
              "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f",
              "f66e3d570ec92135aedae323dcbd2a8ca03963ec206a0d5a88385c24617fd92c"},
         Case{"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f",
              "404142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f",
              "606990e9e6b7b67a4bd6d893d72268b78e02c83c3cd7e102fd2e74a8fdfe5dd9"},
         Case{"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f",
              "404142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f606162636465666768696a6b6c6d6e6f707172737475767778797a7b7c7d7e7f",
              "4a26e31b811c356aa61dd6ca0596231a67ba8354aa47f3a13e1deec320eb56b895d0f417175bab662fd6f134bb15c86ccb906a26856efeb7c5bc6472940dd9d9"}}) {
    SCOPED_TRACE(c.key);
    const Bytes key = BytesOfHex(c.key);
    EXPECT_EQ(HexOf(KalynaEncrypt(tables, key, BytesOfHex(c.plain))), c.cipher);
    EXPECT_EQ(HexOf(KalynaDecrypt(tables, key, BytesOfHex(c.cipher))), c.plain);
  }
}

// The ECB vectors of HIGHT's reference code (KISA_HIGHT_ECB.c) as Crypto++ lists them
// (TestVectors/hight.txt): key, plaintext, ciphertext.
struct HightCase {
  // All three are hex text: 32 digits for the 16-byte key, 16 digits for each 8-byte block.
  const char *key, *plain, *cipher;
};
const HightCase kHightCases[] = {
    {"88e34f8f081779f1e9f394370ad40589", "d76d0d18327ec562", "e4bc2e312277e4dd"},
    {"2923be84e16cd6ae529049f1f1bbe9eb", "b3a6db3c870c3e99", "23cad1a3cddf7eab"},
    {"245e0d1c06b747deb3124dc843bb8ba6", "1f035a7d0938251f", "52bd91bb26f8ed99"},
    {"5dd4cbfc96f5453b130d890a1cdbae32", "209a50ee407836fd", "9502b46d87b44167"},
    {"124932f69e7d49dcad4f14f2444066d0", "6bc430b7323ba122", "20cbcf416524e5a6"},
    {"f622919de18b1fdab0ca9902b9729d49", "2c807ec599d5e980", "f31c89e66c4f5a6f"},
    {"b2eac9cc53bf67d6bf14d67e2ddc8e66", "83ef574961ff698f", "3921c83bfe5e596e"},
    {"61cdd11e9d9c167272e61df0844f4a77", "02d7e8392c53cbc9", "982fd756174497bf"},
    {"121e33749e0cf4d5d49fd4a4597e35cf", "3222f4cccfd3902d", "bb80f50b35115ba8"}};

TEST(TableCipherProofs, HightTablesAndConstantsGiveTheReferenceVectors) {
  // The first two blocks are 256 bytes each, one for every input of HIGHT's two byte functions F0
  // and F1. The third is 128 bytes, a constant for each of the four subkeys in 32 rounds.
  const HightTables tables{BlockValues("hight", 0, 64), BlockValues("hight", 1, 64),
                           BlockValues("hight", 2, 32)};
  for (const HightCase& c : kHightCases) {
    SCOPED_TRACE(c.key);
    // Encryption alone is checked here. HIGHT's decryption uses the same F0, F1 and constants with
    // the subkeys in reverse, so it has no tables of its own to prove.
    EXPECT_EQ(HexOf(HightEncrypt(tables, BytesOfHex(c.key), BytesOfHex(c.plain))), c.cipher);
  }
}

}  // namespace
}  // namespace vantorel::data_proofs
