// Each hash group's values, run through our implementation of the hash, give the
// digests its standard publishes; a single wrong value changes every digest.
#include <gtest/gtest.h>

#include "tests/data_proofs/catalog_access.h"
#include "tests/data_proofs/hash_implementations.h"
#include "tests/data_proofs/lsh_implementation.h"

namespace vantorel::data_proofs {
namespace {

// Runs published messages through hash functions whose constants are fetched with BlockValues by
// group name, block index and number of 32-bit words, and compares the digests as hex. Where an
// algorithm works on 64-bit words, JoinHalves first pairs the fetched words. Text messages go
// through ExpectDigests with a lambda that binds the constants, so the loop over vectors needs to
// know nothing about the hash. Messages with arbitrary bytes are built by CountingBytes or
// BytesOfHex and compared directly. The tests pass nothing to one another and can run in any
// order.
struct Vector {
  // A plain C string carries no length, so a message holding a zero byte cannot be given here.
  const char* message;
  // Lower-case hex, two digits a byte; the text must match exactly, so the case of the digits
  // matters.
  const char* digest;
};

// 56 characters: with the 0x80 byte and an 8-byte length the padded text needs 65 bytes, one more
// than a 64-byte block, which forces a second compression.
const char kTwoBlocks[] = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

// Bytes 00 01 02 ... of `length`.
Bytes CountingBytes(std::size_t length) {
  Bytes bytes(length);
  // The cast keeps the low byte, so the values would start again at 00 after 255; the longest use
  // here, 128 bytes, ends at 7F.
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  return bytes;
}

// `hash` is any callable from Bytes to a digest HexOf accepts. The check is an EXPECT, so one
// wrong digest does not keep the remaining vectors from running.
template <typename Hash>
void ExpectDigests(Hash hash, std::initializer_list<Vector> vectors) {
  for (const auto& v : vectors) {
    // Names the failing message; the trace lasts for one pass of the loop, so messages do not pile
    // up.
    SCOPED_TRACE(v.message);
    EXPECT_EQ(HexOf(hash(TextBytes(v.message))), v.digest);
  }
}

TEST(HashProofs, Md4) {
  const auto& init = BlockValues("md4", 0, 4);
  // Rounds 2 and 3 of MD4 each add one constant and round 1 adds none, hence two blocks of a
  // single word, copied out here.
  const auto round2 = BlockValues("md4", 1, 1)[0];
  const auto round3 = BlockValues("md4", 2, 1)[0];
  // The lambda captures the locals by reference, which holds because ExpectDigests calls it before
  // returning and does not keep it.
  ExpectDigests([&](const Bytes& m) { return Md4(init, round2, round3, m); },
                {{"", "31d6cfe0d16ae931b73c59d7e0c089c0"},
                 {"abc", "a448017aaf21d8525fc10ae87aa6729d"},
                 {"message digest", "d9130a8164549fe818874806e1c7014b"}});
}

TEST(HashProofs, Md5) {
  const auto& init = BlockValues("md5", 0, 4);
  // One constant for each of MD5's 64 steps, so their order in the block counts as much as their
  // values.
  const auto& sines = BlockValues("md5", 1, 64);
  ExpectDigests([&](const Bytes& m) { return Md5(init, sines, m); },
                {{"", "d41d8cd98f00b204e9800998ecf8427e"},
                 {"abc", "900150983cd24fb0d6963f7d28e17f72"},
                 {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"}});
}

TEST(HashProofs, Sha1) {
  const auto& init = BlockValues("sha1", 0, 5);
  // One constant for each run of 20 steps, four runs making SHA-1's 80.
  const auto& k = BlockValues("sha1", 1, 4);
  ExpectDigests([&](const Bytes& m) { return Sha1(init, k, m); },
                {{"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
                 {kTwoBlocks, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"}});
}

TEST(HashProofs, Sha224AndSha256) {
  ExpectDigests(
      [&](const Bytes& m) {
        // SHA-224 is the SHA-256 computation with other starting words and the digest cut to 28
        // bytes. The round constants are read from the sha224 group itself, so that group's list
        // is exercised apart from the one in sha256.
        return Sha256Family(BlockValues("sha224", 0, 8), BlockValues("sha224", 1, 64), m, 28);
      },
      {{"abc", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
       {kTwoBlocks, "75388b16512776cc5dba5da1fd890150b0c6455cb4f58b1952522525"}});
  ExpectDigests(
      [&](const Bytes& m) {
        return Sha256Family(BlockValues("sha256", 0, 8), BlockValues("sha256", 1, 64), m, 32);
      },
      {{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
       {kTwoBlocks, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"}});
}

TEST(HashProofs, Sha384AndSha512) {
  ExpectDigests(
      [&](const Bytes& m) {
        // 16 halves make the 8 starting words and 160 halves the 80 round constants. The last
        // argument is the digest length: 48 bytes, or 96 hex digits.
        return Sha512Family(JoinHalves(BlockValues("sha384", 0, 16)),
                            JoinHalves(BlockValues("sha384", 1, 160)), m, 48);
      },
      {{"abc",
        "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca1"
        "34c825a7"}});
  ExpectDigests(
      [&](const Bytes& m) {
        // Same computation as for SHA-384, with the sha512 group's own blocks and all 64 bytes of
        // the result kept.
        return Sha512Family(JoinHalves(BlockValues("sha512", 0, 16)),
                            JoinHalves(BlockValues("sha512", 1, 160)), m, 64);
      },
      {{"abc",
        "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23"
        "a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
       {"",
        "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2"
        "877eec2f63b931bd47417a81a538327af927da3e"}});
}

TEST(HashProofs, Ripemd160) {
  ExpectDigests(
      [&](const Bytes& m) {
        // Starting words, then the left line's constants, then the right line's. Each line has
        // five rounds but only four stored constants, as the left line's first round and the right
        // line's last add zero.
        return Ripemd160(BlockValues("ripemd160", 0, 5), BlockValues("ripemd160", 1, 4),
                         BlockValues("ripemd160", 2, 4), m);
      },
      {{"", "9c1185a5c5e9fc54612808977ee8f548b2258d31"},
       {"abc", "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
       {"message digest", "5d0689ef49d2fae572b881b123a85ffa21595f36"}});
}

TEST(HashProofs, Sha3) {
  // 48 halves are 24 constants of 64 bits, one for each round of the Keccak permutation.
  const auto rc = JoinHalves(BlockValues("sha3", 0, 48));
  ExpectDigests([&](const Bytes& m) { return Sha3_256(rc, m); },
                {{"", "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a"},
                 {"abc", "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532"}});
}

TEST(HashProofs, Blake2) {
  // The sigma blocks: a row of 16 bytes a round (BLAKE2b's rows 10 and 11 repeat rows 0
  // and 1, and the shipped group lists them once).
  const auto& sigmaS = BlockValues("blake2s", 1, 40);
  // 48 words are 192 bytes, twelve rows for BLAKE2b's twelve rounds; the 40 words of BLAKE2s are
  // 160 bytes, ten rows for its ten.
  const auto& sigmaB = BlockValues("blake2b", 1, 48);
  ExpectDigests(
      [&](const Bytes& m) { return Blake2s(BlockValues("blake2s", 0, 8), sigmaS, m, 32); },
      {{"abc", "508c5e8c327c14e2e1a72ba34eeb452f37458b209ed63a294d999b4c86675982"},
       {"", "69217a3079908094e11121d042354a7c1f55b6482ca1a51e1b250dfd1ed0eef9"}});
  ExpectDigests(
      [&](const Bytes& m) {
        // BLAKE2b works on 64-bit words, so its 16 halves are joined into 8; BLAKE2s takes its 8
        // words as they are.
        return Blake2b(JoinHalves(BlockValues("blake2b", 0, 16)), sigmaB, m, 64);
      },
      {{"abc",
        "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d17d87c5392aab792dc252d5de"
        "4533cc9518d38aa8dbf1925ab92386edd4009923"}});
}

TEST(HashProofs, Sm3WithAndWithoutTheRotatedTable) {
  const auto& init = BlockValues("sm3", 0, 8);
  // Both runs must reach this one digest, since the table changes only where the step constants
  // come from, not the hash.
  const char* abc = "66c7f0f462eeedd9d1f2d46bdc10e4e24167c4875cf2f7a2297da02b8f4ba8e0";
  // Two constants suffice here: SM3 uses one for steps 0 to 15 and the other for steps 16 to 63,
  // rotated by the step number.
  ExpectDigests([&](const Bytes& m) { return Sm3(init, BlockValues("sm3", 1, 2), m); },
                {{"abc", abc}});
  // Takes 64 words instead, one a step, so no constant needs rotating while hashing.
  ExpectDigests([&](const Bytes& m) { return Sm3WithTable(init, BlockValues("sm3", 2, 64), m); },
                {{"abc", abc}});
}

// Tiger from the initial state of its group and the S-boxes of the other; the longer
// messages are bytes 00 01 02 ... (libtomcrypt's table of vectors), across the one-block
// boundary of the padding and over two blocks.
TEST(HashProofs, Tiger) {
  std::vector<std::uint32_t> halves;
  // Four blocks of 512 halves give 4 x 256 words of 64 bits. They are appended in block order,
  // because the joined list tells the S-boxes apart only by position.
  for (std::size_t b = 0; b < 4; ++b) {
    const auto& block = BlockValues("tiger", b, 512);
    halves.insert(halves.end(), block.begin(), block.end());
  }
  const auto tables = JoinHalves(halves);
  // A copy rather than a reference, because the third word's halves come from another block and
  // are appended: 4 + 2 halves join into three 64-bit words.
  std::vector<std::uint32_t> initHalves = BlockValues("tiger_initial", 0, 4);
  const auto& c = BlockValues("tiger_initial", 1, 2);
  initHalves.insert(initHalves.end(), c.begin(), c.end());
  const auto init = JoinHalves(initHalves);
  ExpectDigests([&](const Bytes& m) { return Tiger(init, tables, m); },
                {{"", "3293ac630c13f0245f92bbb1766e16167a4e58492dde73f3"},
                 {"abc", "2aab1484e8c158f2bfb8c5ff41b57a525129131c957b5f93"}});
  // Padding adds one byte and an 8-byte length: 55 bytes fill exactly 64, 56 need 65 and so a
  // second block, and 128 fill two blocks and leave the padding a third. The first element spells
  // out the pair type, from which the bare braces after it take theirs.
  for (const auto& [length, digest] : {std::pair<std::size_t, const char*>{55, "2d48ee2bf85de234754becf3c6f5b0e62988b5bf24aea5bb"},
                                       {56, "0d17702ddca078ed1cc51b95df29ea1053ce97f69395c613"},
                                       {128, "34fa7c74ee67c1f92c0be1cfd4b2f46a14ffb999604925f6"}}) {
    SCOPED_TRACE(length);
    EXPECT_EQ(HexOf(Tiger(init, tables, CountingBytes(length))), digest);
  }
}

// The words MD4, MD5 and SHA-1 start from, taken from their own group: each hash run
// from them gives its published digest.
TEST(HashProofs, MdFamilyInitialWords) {
  const auto& init = BlockValues("md_initial", 0, 4);
  // MD4 and MD5 start from the same four words, so only the round constants have to come from
  // their own groups.
  EXPECT_EQ(HexOf(Md4(init, BlockValues("md4", 1, 1)[0], BlockValues("md4", 2, 1)[0], TextBytes("abc"))),
            "a448017aaf21d8525fc10ae87aa6729d");
  EXPECT_EQ(HexOf(Md5(init, BlockValues("md5", 1, 64), TextBytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");
  // SHA-1 needs five starting words and this group has four, so they are copied and the fifth is
  // added from the sha1 group. A failure here may therefore lie in either group.
  std::vector<std::uint32_t> sha1Init(init.begin(), init.end());
  sha1Init.push_back(BlockValues("sha1", 0, 5)[4]);
  EXPECT_EQ(HexOf(Sha1(sha1Init, BlockValues("sha1", 1, 4), TextBytes("abc"))),
            "a9993e364706816aba3e25717850c26c9cd0d89d");
}

// RIPEMD-256 and RIPEMD-320: the left line from the words MD4 and RIPEMD-160 start
// from, the right line from the group of its own, the constants RIPEMD-160's. The
// texts are the RIPEMD authors' (as Crypto++'s validation lists them), the 128 bytes
// 00 01 .. 7F libtomcrypt's.
TEST(HashProofs, Ripemd256AndRipemd320) {
  const auto& right = BlockValues("ripemd256_320", 0, 4);
  const auto& ownFifth = BlockValues("ripemd256_320", 1, 1);
  const auto& left160 = BlockValues("ripemd160", 1, 4);
  const auto& right160 = BlockValues("ripemd160", 2, 4);
  // RIPEMD-256 has four rounds a line, one of them without a constant, so it takes the first three
  // of the four that RIPEMD-160 and RIPEMD-320 use.
  const Words leftK256(left160.data(), 3);
  const Words rightK256(right160.data(), 3);
  auto ripemd256 = [&](const Bytes& m) {
    // Four starting words a line give 4 + 4 words, a digest of 32 bytes.
    return RipemdTwoLines(BlockValues("md_initial", 0, 4), right, leftK256, rightK256, m);
  };
  std::vector<std::uint32_t> right320(right.begin(), right.end());
  // RIPEMD-320 starts each line from five words; the right line's fifth is in a block of its own
  // because RIPEMD-256 has no use for it.
  right320.push_back(ownFifth[0]);
  auto ripemd320 = [&](const Bytes& m) {
    return RipemdTwoLines(BlockValues("ripemd160", 0, 5), right320, left160, right160, m);
  };
  // 80 digits, more than one 64-byte block, so the state is carried into a second one.
  const char kDigits[] = "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
  ExpectDigests(ripemd256, {{"", "02ba4c4e5f8ecd1877fc52d64d30e37a2d9774fb1e5d026380ae0168e3c5522d"},
                            {"abc", "afbd6e228b9d8cbbcef5ca2d03e6dba10ac0bc7dcbe4680e1e42d2e975459b65"},
                            {"message digest", "87e971759a1ce47a514d5c914c392c9018c7c46bc14465554afcdf54a5070c0e"},
                            {kTwoBlocks, "3843045583aac6c8c8d9128573e7a9809afb2a0f34ccc36ea9e72f16f6368e3f"},
                            {kDigits, "06fdcc7a409548aaf91368c06a6275b553e3f099bf0ea4edfd6778df89a890dd"}});
  ExpectDigests(ripemd320,
                {{"", "22d65d5661536cdc75c1fdf5c6de7b41b9f27325ebc61e8557177d705a0ec880151c3a32a00899b8"},
                 {"abc", "de4c01b3054f8930a79d09ae738e92301e5a17085beffdc1b8d116713e74f82fa942d64cdbc4682d"},
                 {"message digest", "3a8e28502ed45d422f68844f9dd316e7b98533fa3f2a91d29f84d425c88d6b4eff727df66a7c0197"},
                 {kTwoBlocks, "d034a7950cf722021ba4b84df769a5de2060e259df4c9bb4a4268c0e935bbc7470a969c9d072a1ac"},
                 {kDigits, "557888af5f6d8ed62ab66945c6d2a0a47ecd5341e915eb8fea1d0524955f825dc717e4a008ab2d42"}});
  // Two full blocks, with the padding alone in a third.
  EXPECT_EQ(HexOf(ripemd256(CountingBytes(128))), "cdbb22e28ae05a82ca0e4aea774df5932443ce9a4c76d05b5171ff9fe4092fb1");
  EXPECT_EQ(HexOf(ripemd320(CountingBytes(128))),
            "05e40364d0466b7c46755eb198f02bff8f4f1d584afc27b900654a528454cf692e2792cbab60cf8d");
}

std::uint32_t Swapped(std::uint32_t w) {
  // For 0x11223344 the four terms are 0x11, 0x2200, 0x330000 and 0x44000000, together 0x44332211.
  // Applying it twice gives the word back.
  return (w >> 24) | ((w >> 8) & 0xFF00) | ((w << 8) & 0xFF0000) | (w << 24);
}

TEST(HashProofs, WhirlpoolWithNativeAndBigEndianByteTables) {
  // The loop variable is a std::string, so the comparison with "whirlpool" below compares text and
  // not pointers.
  for (const std::string stem : {"whirlpool", "whirlpool_bytes"}) {
    SCOPED_TRACE(stem);
    // Undo the byte order of the big-endian form: its words are the native halves
    // with their bytes reversed.
    auto native = [&](std::uint32_t w) { return stem == "whirlpool" ? w : Swapped(w); };
    std::vector<std::uint32_t> halves, rcHalves;
    // Eight tables of 512 halves, 256 words of 64 bits each, kept in block order.
    for (std::size_t b = 0; b < 8; ++b) {
      for (std::uint32_t w : BlockValues(stem, b, 512)) halves.push_back(native(w));
    }
    // 20 halves are the ten round constants, in the block after the eight tables.
    for (std::uint32_t w : BlockValues(stem, 8, 20)) rcHalves.push_back(native(w));
    // The swap works inside each 32-bit half and leaves the order of the halves alone, so both
    // groups can be joined in the same way.
    const auto tables = JoinHalves(halves);
    const auto rc = JoinHalves(rcHalves);
    ExpectDigests(
        [&](const Bytes& m) { return Whirlpool(tables, rc, m); },
        {{"",
          "19fa61d75522a4669b44e39c1d2e1726c530232130d407f89afee0964997f7a73e83be698b288febcf88e3e0"
          "3c4f0757ea8964e59b63d93708b138cc42a66eb3"},
         {"abc",
          "4e2448a4c6f486bb16b6562c73b4020bf3043e3a731bce721ae1b303d97e6d4c7181eebdb6c57e277d0e3495"
          "7114cbd6c797fc9d95d8b582d225292076d4eef5"}});
  }
}

// Crypto++'s LSH vectors (TestVectors/lsh256.txt, made by its gen_lsh256.cpp): the
// empty message, one byte, one byte short of a block, and a block of zeros, whose
// padding takes a second block.
struct LshCase {
  // Selects the initial value as well as the length of the digest.
  std::size_t digestBytes;
  // Both are hex, the message too, unlike in Vector: these messages contain zero bytes and bytes
  // that are not text.
  const char *message, *digest;
};
const LshCase kLshCases[] = {
    {28,
     "",
     "48a0d55b2b3d91f26e06f7110fe9ce8ea0e2656bbe344cb1c5930653"},
    {28,
     "0000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000",
     "ba4793d003dc5d4de44ebfbecb1430a13a69f41664d04436984e4cf3"},
    {32,
     "",
     "f3cd416a03818217726cb47f4e4d2881c9c29fd445c18b66fb19dea1a81007c1"},
    {32,
     "ce",
     "862f86db654094840d86df7881732fd69b7227ee4f7943868162feb733a9ca5b"},
    {32,
     "4736cec0425fa500d737100811587619e431b753f3886333d65d2be10b1643b3"
     "0b0156fc7257df9933c35d48af2fa7ea4337ac3ba6605f450aadea9e5369631a"
     "835aa2a59260563a2788e1459faf3f12e92b683f0d714b158e2e63a58d6c842d"
     "a058ff23cfd6e8787572cd1147c55859fbeaabcf592641df5d3167321e8f70",
     "82c7c18f22f752725ce8c29364e5f87c4be0294c484dc363474885ba8aab38dd"},
    {32,
     "0000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000",
     "d44fdd8a41c88053f3409a7c298fb6f51ab8e3add1f3412440313cdef54005a4"}};

TEST(HashProofs, Lsh256InitialValuesAndStepConstants) {
  // 26 steps of 8 words each.
  const auto& steps = BlockValues("lsh256", 2, 208);
  for (const LshCase& c : kLshCases) {
    SCOPED_TRACE(c.message);
    // Each digest length has its own initial value, so the 28-byte digest is not a shortened
    // 32-byte one.
    const auto& iv = BlockValues("lsh256", c.digestBytes == 28 ? 0 : 1, 16);
    EXPECT_EQ(HexOf(Lsh256(iv, steps, BytesOfHex(c.message), c.digestBytes)), c.digest);
  }
}

// Crypto++'s LSH-512 vectors (TestVectors/lsh512.txt and lsh512_256.txt): every digest
// length of the group on the empty message, and LSH-512 on one byte, 127 bytes and a
// block of zeros.
const LshCase kLsh512Cases[] = {
    {32,
     "",
     "706df4ebf100f06d5cc9f6c79be5297c3f6f515801dd10fbc1b665a2d7bdb653"},
    {48,
     "",
     "dbb259cf22459368ab2c52b3e1c977288b38670adcb91cae6b8b6a2d646e76f8"
     "bd53e5cab0e47c856f55249b895c1730"},
    {64,
     "",
     "118a2ff2a99e3b2134125e2baf20ebe3bdd034d5a69b29c22fc4995063340b46"
     "697801d7f7fb0070568f78e8ed514215fc70af27d6f27b01aa8a1da72b14ce7c"},
    {64,
     "41",
     "32e896b21bec19c15254f7a1f089f748e05918a68e6d829fb1a62b7d5822ad98"
     "b7de274f7dc6c73e6f52c5f0b7633666dbe6048661351d811105ee015b9dcac9"},
    {64,
     "d8eca3649bf776037304987ed0ce2fd62ce61f37fa4f9c953bec2146896ae80f"
     "d88ab9da8956756e53db2ee574a0ba877e176451cf4b0f40376bc33e402716e9"
     "fae20e80ee6c846afb47d26fc2f3efdd62ed45ba056c51d0826502b7ef90a57c"
     "e4582a47b8e29eb55820e799f973a80344d329c3c7f3681582e14550664e5c",
     "c34111ef6951da8cd68b5520b879e3f751ced801fe278bf3d9a5f3456915280b"
     "5d1f7f4e76dd2ec4c58f1677e8ebb3228feb0e62d1911dd935c877d323dbc42e"},
    {64,
     "0000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000",
     "fc5f109909295c97a830af7ff09722c202e2e6e8f5c2bdd004fceaeb13695107"
     "baed06220242b74dff05ba58152f7db8a041893b52e5649a920b482c0b6697f7"}};

TEST(HashProofs, Lsh512InitialValuesAndStepConstants) {
  // 448 halves are 224 words of 64 bits, 8 for each of 28 steps; they follow the three blocks of
  // initial values.
  const auto steps = JoinHalves(BlockValues("lsh512", 3, 448));
  for (const LshCase& c : kLsh512Cases) {
    SCOPED_TRACE(c.message);
    // Lengths 32, 48 and 64 map to blocks 0, 1 and 2. Any other length would fall to block 2, so a
    // new length needs its own case here.
    const std::size_t block = c.digestBytes == 32 ? 0 : c.digestBytes == 48 ? 1 : 2;
    const auto iv = JoinHalves(BlockValues("lsh512", block, 32));
    EXPECT_EQ(HexOf(Lsh512(iv, steps, BytesOfHex(c.message), c.digestBytes)), c.digest);
  }
}

}  // namespace
}  // namespace vantorel::data_proofs
