#include <iterator>

#include "tools/constant_generators/aes_tables.h"
#include "tools/constant_generators/group_catalog.h"
#include "tools/constant_generators/hash_constants.h"
#include "tools/constant_generators/irrational_constants.h"
#include "tools/constant_generators/tiger_sboxes.h"
#include "tools/constant_generators/whirlpool_tables.h"

namespace vantorel::generators {
namespace {

std::vector<std::uint32_t> Slice(const std::vector<std::uint32_t>& words, std::size_t first,
                                 std::size_t count) {
  return {words.begin() + static_cast<std::ptrdiff_t>(first),
          words.begin() + static_cast<std::ptrdiff_t>(first + count)};
}

std::vector<std::uint32_t> ShaInitialWords() {
  auto words = MdInitialWords();
  words.push_back(ShaFifthInitialWord());
  return words;
}

}  // namespace

std::vector<ConstantGroup> HashGroups() {
  std::vector<ConstantGroup> groups;
  const auto md = MdInitialWords();
  const auto sha1k = Sha1RoundConstants();
  const auto ripemdLeft = Ripemd160LeftConstants();

  groups.push_back(
      {"md4",
       "MD4",
       {"MD4 (RFC 1320): the initial values and the constants of rounds 2 and 3."},
       {{"initialization; the same four words start MD5, SHA-1 and RIPEMD-160", md},
        {"round 2: floor(2^30 * sqrt 2); also SHA-1's and RIPEMD-160's", {Md4RoundConstants()[0]}},
        {"round 3: floor(2^30 * sqrt 3); also SHA-1's and RIPEMD-160's",
         {Md4RoundConstants()[1]}}}});

  groups.push_back({"md5",
                    "MD5",
                    {"MD5 (RFC 1321): the initial values and the 64 additive constants."},
                    {{"initialization; the same four words start MD4, SHA-1 and RIPEMD-160", md},
                     {"T[1..64] = floor(abs(sin(i)) * 2^32)", Md5SineTable()}}});

  groups.push_back({"sha1",
                    "SHA-1",
                    {"SHA-1 (FIPS 180-4): the initial values and the four round constants."},
                    {{"initialization; the first four are MD4's and MD5's, all five RIPEMD-160's",
                      ShaInitialWords()},
                     {"round constants K = floor(2^30 * sqrt of 2, 3, 5, 10); the first three also "
                      "RIPEMD-160's, the first two MD4's",
                      sha1k}}});

  groups.push_back(
      {"sha224",
       "SHA-224",
       {"SHA-224 (FIPS 180-4): the initial values and the 64 round constants."},
       {{"initialization: second 32 bits of the fractions of the square roots of the 9th "
         "to 16th primes; also the low halves of SHA-384's",
         Sha224InitialValues()},
        {"round constants K: fractions of the cube roots of the first 64 primes; the same "
         "as SHA-256's and the high halves of SHA-512's first 64",
         Sha256RoundConstants()}}});

  groups.push_back({"sha256",
                    "SHA-256",
                    {"SHA-256 (FIPS 180-4): the initial values and the 64 round constants."},
                    {{"initialization: fractions of the square roots of the first 8 primes; also "
                      "BLAKE2s's IV and the high halves of SHA-512's and BLAKE2b's",
                      Sha256InitialValues()},
                     {"round constants K: fractions of the cube roots of the first 64 primes; also "
                      "SHA-224's and the high halves of SHA-512's first 64",
                      Sha256RoundConstants()}}});

  groups.push_back(
      {"sha384",
       "SHA-384",
       {"SHA-384 (FIPS 180-4): the initial values and the 80 round constants, each",
        "64-bit word as its low and its high 32-bit half."},
       {{"initialization: square roots of the 9th to 16th primes (low, high half); the "
         "low halves are SHA-224's",
         Halves(Sha384InitialValues())},
        {"round constants K: cube roots of the first 80 primes (low, high half); the same "
         "as SHA-512's",
         Halves(Sha512RoundConstants())}}});

  groups.push_back({"sha512",
                    "SHA-512",
                    {"SHA-512 (FIPS 180-4): the initial values and the 80 round constants, each",
                     "64-bit word as its low and its high 32-bit half."},
                    {{"initialization: square roots of the first 8 primes (low, high half); also "
                      "BLAKE2b's IV; the high halves are SHA-256's",
                      Halves(Sha512InitialValues())},
                     {"round constants K: cube roots of the first 80 primes (low, high half); also "
                      "SHA-384's; the first 64 high halves are SHA-256's",
                      Halves(Sha512RoundConstants())}}});

  groups.push_back(
      {"ripemd160",
       "RIPEMD-160",
       {"RIPEMD-160: the initial values and the constants of both lines. The right",
        "line's constants are its own and tell it apart from SHA-1."},
       {{"initialization; the same five words as SHA-1's, the first four MD4's and MD5's",
         ShaInitialWords()},
        {"left line, rounds 2-5: floor(2^30 * sqrt of 2, 3, 5, 7); the first three are "
         "SHA-1's",
         ripemdLeft},
        {"right line, rounds 1-4: floor(2^30 * cbrt of 2, 3, 5, 7)", Ripemd160RightConstants()}}});

  const auto pi = PiFractionWords(136);
  groups.push_back(
      {"haval",
       "HAVAL",
       {"HAVAL: the initial values and the constants of passes 2 to 5, which are the",
        "first 136 32-bit words of pi's fraction."},
       {{"initialization: pi's fraction words 1-8; also Blowfish's P[0..7]", Slice(pi, 0, 8)},
        {"passes 2-5 constants: pi's fraction words 9-136; also Blowfish's P[8..17] and "
         "the start of its S-box 1",
         Slice(pi, 8, 128)}}});

  const auto tiger = Halves(TigerSboxes());
  groups.push_back({"tiger",
                    "Tiger",
                    {"Tiger: the four S-boxes t1..t4 of 256 64-bit words, each word as its low and",
                     "high 32-bit half, made by Tiger's own S-box generation (5 passes)."},
                    {{"S-box t1 (low, high half)", Slice(tiger, 0, 512)},
                     {"S-box t2 (low, high half)", Slice(tiger, 512, 512)},
                     {"S-box t3 (low, high half)", Slice(tiger, 1024, 512)},
                     {"S-box t4 (low, high half)", Slice(tiger, 1536, 512)}}});

  const auto whirlpool = Halves(WhirlpoolTables());
  ConstantGroup whirlpoolGroup{
      "whirlpool",
      "Whirlpool",
      {"Whirlpool: the tables C0..C7 (the S-box times the circulant row 1 1 4 1 8 5 2 9,",
       "Ck being C0 rotated by k bytes) and the round constants, each 64-bit word as",
       "its low and high 32-bit half."},
      {}};
  for (unsigned t = 0; t < 8; ++t) {
    whirlpoolGroup.blocks.push_back(
        {"table C" + std::to_string(t) + " (low, high half)", Slice(whirlpool, 512 * t, 512)});
  }
  whirlpoolGroup.blocks.push_back(
      {"round constants rc[1..10] (low, high half)", Halves(WhirlpoolRoundConstants())});
  ConstantGroup bytesGroup{
      "whirlpool_bytes",
      "Whirlpool (tables as big-endian bytes)",
      {"Whirlpool's tables C0..C7 and round constants stored byte by byte, most",
       "significant byte first, as OpenSSL keeps them: the words of the group",
       "Whirlpool with their bytes reversed."},
      {}};
  for (const auto& block : whirlpoolGroup.blocks) {
    bytesGroup.blocks.push_back(
        {block.description + ", bytes reversed", ByteSwapped(block.values)});
  }
  groups.push_back(std::move(whirlpoolGroup));
  groups.push_back(std::move(bytesGroup));

  groups.push_back({"blake2s",
                    "BLAKE2s",
                    {"BLAKE2s (RFC 7693): the initialization vector, which is SHA-256's initial",
                     "values, so this group rises with SHA-256."},
                    {{"initialization vector; the same words as SHA-256's initial values",
                      Sha256InitialValues()}}});

  groups.push_back({"blake2b",
                    "BLAKE2b",
                    {"BLAKE2b (RFC 7693): the initialization vector, which is SHA-512's initial",
                     "values, so this group rises with SHA-512."},
                    {{"initialization vector (low, high half); the same words as SHA-512's initial "
                      "values",
                      Halves(Sha512InitialValues())}}});

  groups.push_back(
      {"sha3",
       "SHA-3 (Keccak-f[1600])",
       {"SHA-3 and SHAKE (FIPS 202), Keccak-f[1600]: the 24 round constants of the",
        "iota step, made by its LFSR, each as its low and high 32-bit half."},
       {{"round constants RC[0..23] (low, high half)", Halves(KeccakRoundConstants())}}});

  groups.push_back({"sm3",
                    "SM3",
                    {"SM3 (GB/T 32905): the initial values, the two round constants and the table",
                     "of rotated constants that implementations precompute."},
                    {{kInitialization, Sm3InitialValues()},
                     {"round constants T_j (rounds 0-15, 16-63)", Sm3RoundConstants()},
                     {"T_j <<< (j mod 32) for j = 0..63", Sm3RotatedRoundConstants()}}});

  return groups;
}

}  // namespace vantorel::generators
