/*
 * Builds the hash-function part of the constant catalogue, one group after another in a single
 * long function. Helpers declared elsewhere supply or generate the values; the code here cuts them
 * into blocks, splits 64-bit words into 32-bit halves, and derives a few forms itself, such as
 * bit-interleaved Keccak constants and the LSH step constants. Related hashes share values, so
 * some blocks are repeated on purpose in several groups, and their descriptions name the other
 * owners. The groups come back in the order they were pushed.
 */
#include <iterator>

#include "tools/constant_generators/aes_tables.h"
#include "tools/constant_generators/group_catalog.h"
#include "tools/constant_generators/hash_constants.h"
#include "tools/constant_generators/irrational_constants.h"
#include "tools/constant_generators/published_tables.h"
#include "tools/constant_generators/tiger_sboxes.h"
#include "tools/constant_generators/whirlpool_tables.h"

namespace vantorel::generators {
namespace {

// Copies the words from index first up to, but not including, first + count. Nothing checks the
// range, so the caller must keep first + count within words.size(). Both numbers count 32-bit
// words, so for a table that went through Halves they are twice the count of 64-bit entries.
std::vector<std::uint32_t> Slice(const std::vector<std::uint32_t>& words, std::size_t first,
                                 std::size_t count) {
  return {words.begin() + static_cast<std::ptrdiff_t>(first),
          words.begin() + static_cast<std::ptrdiff_t>(first + count)};
}

// Appends the fifth word to the four MD words, giving the five-word state shared by SHA-1 and
// RIPEMD-160. The right line of RIPEMD-320 is derived from the same five, so the order matters
// there too.
std::vector<std::uint32_t> ShaInitialWords() {
  auto words = MdInitialWords();
  words.push_back(ShaFifthInitialWord());
  return words;
}

}  // namespace

// Most groups stand alone, but some locals feed more than one of them: md goes into three groups,
// and sigmaWords into both BLAKE2 groups. A change to such a local changes every group that uses
// it, and the descriptions that mention the sharing have to stay true.
std::vector<ConstantGroup> HashGroups() {
  std::vector<ConstantGroup> groups;
  const auto md = MdInitialWords();
  const auto sha1k = Sha1RoundConstants();
  const auto ripemdLeft = Ripemd160LeftConstants();

  // Each round constant is a block of one word, taken by index: [0] belongs to round 2 and [1] to
  // round 3. For example, floor(2^30 * sqrt 2) is 0x5A827999. Round 1 of MD4 adds no constant, so
  // there is no block for it.
  groups.push_back(
      {"md4",
       "MD4 (32-bit words)",
       {"MD4 (RFC 1320): the initial values and the constants of rounds 2 and 3."},
       {{"initialization; the same four words start MD5, SHA-1 and RIPEMD-160", md},
        {"round 2: floor(2^30 * sqrt 2); also SHA-1's and RIPEMD-160's", {Md4RoundConstants()[0]}},
        {"round 3: floor(2^30 * sqrt 3); also SHA-1's and RIPEMD-160's",
         {Md4RoundConstants()[1]}}}});

  // The sine takes its argument in radians and the index starts at 1, so the first word is
  // floor(sin(1) * 2^32) = 0xD76AA478.
  groups.push_back({"md5",
                    "MD5 (32-bit words)",
                    {"MD5 (RFC 1321): the initial values and the 64 additive constants."},
                    {{"initialization; the same four words start MD4, SHA-1 and RIPEMD-160", md},
                     {"T[1..64] = floor(abs(sin(i)) * 2^32)", Md5SineTable()}}});

  // The roots are of 2, 3, 5 and 10, while RIPEMD-160's left line uses 2, 3, 5 and 7; the fourth
  // constant is therefore where the two lists part.
  groups.push_back({"sha1",
                    "SHA-1 (32-bit words)",
                    {"SHA-1 (FIPS 180-4): the initial values and the four round constants."},
                    {{"initialization; the first four are MD4's and MD5's, all five RIPEMD-160's",
                      ShaInitialWords()},
                     {"round constants K = floor(2^30 * sqrt of 2, 3, 5, 10); the first three also "
                      "RIPEMD-160's, the first two MD4's",
                      sha1k}}});

  // Only the first block tells this group from SHA-256's, as both take their round constants from
  // Sha256RoundConstants().
  groups.push_back(
      {"sha224",
       "SHA-224 (32-bit words)",
       {"SHA-224 (FIPS 180-4): the initial values and the 64 round constants."},
       {{"initialization: second 32 bits of the fractions of the square roots of the 9th "
         "to 16th primes; also the low halves of SHA-384's",
         Sha224InitialValues()},
        {"round constants K: fractions of the cube roots of the first 64 primes; the same "
         "as SHA-256's and the high halves of SHA-512's first 64",
         Sha256RoundConstants()}}});

  // Each word is the first 32 bits of a root's fraction: sqrt 2 = 1.41421... gives 0x6A09E667, and
  // the cube root of 2 = 1.25992... gives 0x428A2F98.
  groups.push_back({"sha256",
                    "SHA-256 (32-bit words)",
                    {"SHA-256 (FIPS 180-4): the initial values and the 64 round constants."},
                    {{"initialization: fractions of the square roots of the first 8 primes; also "
                      "BLAKE2s's IV and the high halves of SHA-512's and BLAKE2b's",
                      Sha256InitialValues()},
                     {"round constants K: fractions of the cube roots of the first 64 primes; also "
                      "SHA-224's and the high halves of SHA-512's first 64",
                      Sha256RoundConstants()}}});

  // Halves doubles the count: 8 initial values become 16 words and 80 round constants become 160.
  // The low half comes first, so 0x0123456789ABCDEF is listed as 0x89ABCDEF, 0x01234567.
  groups.push_back(
      {"sha384",
       "SHA-384 (64-bit words)",
       {"SHA-384 (FIPS 180-4): the initial values and the 80 round constants, each",
        "64-bit word as its low and its high 32-bit half."},
       {{"initialization: square roots of the 9th to 16th primes (low, high half); the "
         "low halves are SHA-224's",
         Halves(Sha384InitialValues())},
        {"round constants K: cube roots of the first 80 primes (low, high half); the same "
         "as SHA-512's",
         Halves(Sha512RoundConstants())}}});

  // The round constants are the same block as in the SHA-384 group, so the initial values alone
  // separate the two.
  groups.push_back({"sha512",
                    "SHA-512 (64-bit words)",
                    {"SHA-512 (FIPS 180-4): the initial values and the 80 round constants, each",
                     "64-bit word as its low and its high 32-bit half."},
                    {{"initialization: square roots of the first 8 primes (low, high half); also "
                      "BLAKE2b's IV; the high halves are SHA-256's",
                      Halves(Sha512InitialValues())},
                     {"round constants K: cube roots of the first 80 primes (low, high half); also "
                      "SHA-384's; the first 64 high halves are SHA-256's",
                      Halves(Sha512RoundConstants())}}});

  // Each line has five rounds but only four constants listed, because the left line's first round
  // and the right line's last round add zero.
  groups.push_back(
      {"ripemd160",
       "RIPEMD-160 (32-bit words)",
       {"RIPEMD-160: the initial values and the constants of both lines. The right",
        "line's constants are its own and tell it apart from SHA-1."},
       {{"initialization; the same five words as SHA-1's, the first four MD4's and MD5's",
         ShaInitialWords()},
        {"left line, rounds 2-5: floor(2^30 * sqrt of 2, 3, 5, 7); the first three are "
         "SHA-1's",
         ripemdLeft},
        {"right line, rounds 1-4: floor(2^30 * cbrt of 2, 3, 5, 7)", Ripemd160RightConstants()}}});

  // The four words MD4, MD5, SHA-1 and the RIPEMD hashes all start from, as a group of
  // their own. A state kept as a table (or as immediates side by side) is a table of
  // these words alone; judged within MD4's or SHA-1's group, whose round constants are
  // in every such hash's code many times over, it is not. Tiger's and the RIPEMD
  // right line's starts are these words with their bytes reversed, so read big-endian
  // those groups' values would claim every MD-family state that no group of its own
  // claims little-endian.
  groups.push_back({"md_initial",
                    "MD4 / MD5 / SHA-1 / RIPEMD (initial words, 32-bit words)",
                    {"MD4, MD5, SHA-1, RIPEMD-128/160/256/320: the four initial words they all",
                     "start from, the bytes 01 23 45 ... 32 10 read as little-endian words."},
                    {{"initialization; the same four words are MD4's, MD5's, SHA-1's and "
                      "RIPEMD-160's first",
                      md}}});

  // RIPEMD-256 and RIPEMD-320 run two lines side by side, each from a state of its
  // own: the right line starts from the left's words with the hex digits of each byte
  // exchanged. Their left line's start and every round constant are MD4's, SHA-1's and
  // RIPEMD-160's, which other groups hold; a group holding them too would be judged on
  // those common words and stand for RIPEMD-160 or SHA-1 code wherever their own
  // group did not.
  const auto rightLine = HexDigitsExchanged(ShaInitialWords());
  // Exchanging the hex digits turns 0x67452301 into 0x76543210. The first four words form one
  // block, as both hashes use them; the fifth, 0x3C2D1E0F, belongs to RIPEMD-320 alone and so has
  // its own block.
  groups.push_back(
      {"ripemd256_320",
       "RIPEMD-256 / RIPEMD-320 (right line's initial words, 32-bit words)",
       {"RIPEMD-256 and RIPEMD-320: the initial words of the right line, the left line's",
        "(MD4's, RIPEMD-160's) with the hex digits of each byte exchanged. The rest of",
        "their constants are RIPEMD-160's."},
       {{"right line h4..h7 of RIPEMD-256, h5..h8 of RIPEMD-320; also, as 64-bit halves, "
         "Tiger's first two initial words",
         Slice(rightLine, 0, 4)},
        {"right line h9 of RIPEMD-320, its own", Slice(rightLine, 4, 1)}}});

  // 136 is 8 initial words plus 4 passes of 32 constants. The descriptions count pi's words from 1
  // while Slice counts from 0, so "words 9-136" is the slice that starts at index 8.
  const auto pi = PiFractionWords(136);
  groups.push_back(
      {"haval",
       "HAVAL (32-bit words)",
       {"HAVAL: the initial values and the constants of passes 2 to 5, which are the",
        "first 136 32-bit words of pi's fraction."},
       {{"initialization: pi's fraction words 1-8; also Blowfish's P[0..7]", Slice(pi, 0, 8)},
        {"passes 2-5 constants: pi's fraction words 9-136; also Blowfish's P[8..17] and "
         "the start of its S-box 1",
         Slice(pi, 8, 128)}}});

  // A group of its own rather than a block of the S-boxes' group: the state lies in
  // the code that starts a hash, far from the tables, and judged among six values a
  // cluster of it is a table; among the S-boxes' 2048 it would be lost. a and b are a
  // block of their own because code often keeps them apart from c (one 16-byte
  // constant), and a table of a whole block is what tells the look-alikes apart.
  const auto tigerState = TigerInitialState();
  // The first block holds four words, 0x89ABCDEF, 0x01234567, 0x76543210, 0xFEDCBA98, and the
  // second holds two, 0xC3B2E187 and 0xF096A5B4, which makes the six values judged together.
  groups.push_back(
      {"tiger_initial",
       "Tiger (initial state, 64-bit words)",
       {"Tiger: the initial state a, b, c as published with the algorithm, each 64-bit",
        "word as its low and high 32-bit half. The halves of a and b are MD4's initial",
        "words with their bytes reversed."},
       {{"initial state a = 0x0123456789ABCDEF, b = 0xFEDCBA9876543210 (low, high half); the "
         "same halves start RIPEMD-256's and RIPEMD-320's right line",
         Halves({tigerState[0], tigerState[1]})},
        {"initial state c = 0xF096A5B4C3B2E187 (low, high half)", Halves({tigerState[2]})}}});

  // Halves runs once over all 1024 entries and yields 2048 words. Each S-box is then 256 * 2 = 512
  // words long, which is why the slices below start at multiples of 512.
  const auto tiger = Halves(TigerSboxes());
  groups.push_back({"tiger",
                    "Tiger (S-boxes, 64-bit words)",
                    {"Tiger: the four S-boxes t1..t4 of 256 64-bit words, each word as its low and",
                     "high 32-bit half, made by Tiger's own S-box generation (5 passes)."},
                    {{"S-box t1 (low, high half)", Slice(tiger, 0, 512)},
                     {"S-box t2 (low, high half)", Slice(tiger, 512, 512)},
                     {"S-box t3 (low, high half)", Slice(tiger, 1024, 512)},
                     {"S-box t4 (low, high half)", Slice(tiger, 1536, 512)}}});

  // Eight tables of 256 entries become 4096 words here; table t starts at word 512 * t, so C7
  // covers words 3584 to 4095.
  const auto whirlpool = Halves(WhirlpoolTables());
  // The block list starts empty and is filled below, since the eight tables differ only in their
  // index.
  ConstantGroup whirlpoolGroup{
      "whirlpool",
      "Whirlpool (64-bit words)",
      {"Whirlpool: the tables C0..C7 (the S-box times the circulant row 1 1 4 1 8 5 2 9,",
       "Ck being C0 rotated by k bytes) and the round constants, each 64-bit word as",
       "its low and high 32-bit half."},
      {}};
  for (unsigned t = 0; t < 8; ++t) {
    whirlpoolGroup.blocks.push_back(
        {"table C" + std::to_string(t) + " (low, high half)", Slice(whirlpool, 512 * t, 512)});
  }
  // Must come before the loop that derives the byte group, or that group would lack the round
  // constants.
  whirlpoolGroup.blocks.push_back(
      {"round constants rc[1..10] (low, high half)", Halves(WhirlpoolRoundConstants())});
  ConstantGroup bytesGroup{
      "whirlpool_bytes",
      "Whirlpool (big-endian bytes)",
      {"Whirlpool's tables C0..C7 and round constants stored byte by byte, most",
       "significant byte first, as OpenSSL keeps them: the words of the group",
       "Whirlpool (64-bit words) with their bytes reversed."},
      {}};
  // Derives the byte form from the finished word group, so both have the same blocks in the same
  // order and a block added above appears in both. The loop has to run before whirlpoolGroup is
  // moved into groups, because the move may leave its block list empty.
  for (const auto& block : whirlpoolGroup.blocks) {
    bytesGroup.blocks.push_back(
        {block.description + ", bytes reversed", ByteSwapped(block.values)});
  }
  groups.push_back(std::move(whirlpoolGroup));
  groups.push_back(std::move(bytesGroup));

  // BLAKE2's IVs are SHA-2's initial values; its message permutations, kept as byte
  // tables, are what only BLAKE2 holds.
  const auto sigma = Blake2SigmaBytes();
  // Four entries go into one word, and a row of sigma has 16 entries, so a row takes 4 words and
  // the 12 rows take 48.
  const auto sigmaWords = PackBytes(sigma.data(), sigma.size());
  // BLAKE2s has ten rounds and uses rows 0 to 9 only: 10 rows of 4 words are the first 40 words of
  // the packed table.
  groups.push_back({"blake2s",
                    "BLAKE2s (32-bit words, sigma bytes)",
                    {"BLAKE2s (RFC 7693): the initialization vector, which is SHA-256's initial",
                     "values, and the message permutations sigma as the byte table",
                     "implementations keep; sigma tells BLAKE2 from SHA-256."},
                    {{"initialization vector; the same words as SHA-256's initial values",
                      Sha256InitialValues()},
                     {"message permutations sigma[0..9], one byte an entry, four a word; also "
                      "BLAKE2b's",
                      Slice(sigmaWords, 0, 40)}}});

  // Takes all the packed rows, since BLAKE2b runs twelve rounds. A table stored with just ten rows
  // matches the start of this block and the whole of the BLAKE2s one.
  groups.push_back({"blake2b",
                    "BLAKE2b (64-bit words, sigma bytes)",
                    {"BLAKE2b (RFC 7693): the initialization vector, which is SHA-512's initial",
                     "values, and the message permutations sigma as a byte table of 12 rows",
                     "(rows 10 and 11 repeat rows 0 and 1); sigma tells BLAKE2 from SHA-512."},
                    {{"initialization vector (low, high half); the same words as SHA-512's initial "
                      "values",
                      Halves(Sha512InitialValues())},
                     {"message permutations sigma[0..11], one byte an entry, four a word; rows "
                      "0-9 also BLAKE2s's",
                      sigmaWords}}});

  groups.push_back(
      {"sha3",
       "SHA-3 (Keccak-f[1600] round constants, 64-bit words)",
       {"SHA-3 and SHAKE (FIPS 202), Keccak-f[1600]: the 24 round constants of the",
        "iota step, made by its LFSR, each as its low and high 32-bit half."},
       {{"round constants RC[0..23] (low, high half)", Halves(KeccakRoundConstants())}}});

  // 32-bit code keeps each lane bit-interleaved: the even bits of the 64-bit word in
  // one 32-bit word, the odd bits in the other.
  std::vector<std::uint32_t> interleaved;
  // Collects bit 2i of the constant into bit i of even, and bit 2i + 1 into bit i of odd. RC[1] =
  // 0x8082 has bits 1, 7 and 15 set, all at odd places, so it gives even = 0 and odd = 0x89.
  // Keccak sets round constant bits only at places 2^j - 1, of which 0 is the only even one, so
  // even never exceeds 1.
  for (std::uint64_t rc : KeccakRoundConstants()) {
    std::uint32_t even = 0, odd = 0;
    for (unsigned bit = 0; bit < 32; ++bit) {
      // The shift and mask are done in 64 bits and only the single resulting bit is narrowed, so
      // bits from the upper half of rc are not lost.
      even |= static_cast<std::uint32_t>((rc >> (2 * bit)) & 1) << bit;
      odd |= static_cast<std::uint32_t>((rc >> (2 * bit + 1)) & 1) << bit;
    }
    interleaved.push_back(even);
    interleaved.push_back(odd);
  }
  groups.push_back(
      {"sha3_interleaved",
       "SHA-3 (Keccak-f[1600] round constants, bit-interleaved 32-bit words)",
       {"SHA-3's 24 round constants as 32-bit implementations keep them: each 64-bit",
        "constant as the word of its even bits, then the word of its odd bits. The even",
        "words are 0 or 1 and so are all left out."},
       {{"round constants RC[0..23] (even bits, odd bits)", interleaved}}});

  // The rotation count repeats after 32 steps, and rounds 16 to 63 share one constant, so entries
  // 48 to 63 of the rotated table equal entries 16 to 31.
  groups.push_back({"sm3",
                    "SM3 (32-bit words)",
                    {"SM3 (GB/T 32905): the initial values, the two round constants and the table",
                     "of rotated constants that implementations precompute."},
                    {{kInitialization, Sm3InitialValues()},
                     {"round constants T_j (rounds 0-15, 16-63)", Sm3RoundConstants()},
                     {"T_j <<< (j mod 32) for j = 0..63", Sm3RotatedRoundConstants()}}});

  const auto& lps = StreebogLpsTables();
  const auto& streebogC = StreebogRoundConstants();
  ConstantGroup streebog{
      "streebog",
      "Streebog (LPS tables and round constants, 64-bit words)",
      {"Streebog (GOST R 34.11-2012, 256 and 512 bits): the eight tables of its LPS",
       "step (the S-box Pi, the transposition P and the linear map L folded into one",
       "lookup a byte) and the twelve 512-bit round constants C_1..C_12; each 64-bit",
       "word as its low and high half."},
      {}};
  // The cut is made on 64-bit entries before Halves is applied, so the step is 256 here, not 512
  // as in the Whirlpool loop. The braces build a temporary vector from the two iterators, and each
  // block ends up with 512 words.
  for (unsigned k = 0; k < 8; ++k) {
    streebog.blocks.push_back(
        {"LPS table " + std::to_string(k) + " (low, high half)",
         Halves({lps.begin() + 256 * k, lps.begin() + 256 * (k + 1)})});
  }
  // Twelve constants of 512 bits are 12 * 8 = 96 words of 64 bits, or 192 halves in one block.
  streebog.blocks.push_back({"round constants C_1..C_12, 8 words each (low, high half)",
                             Halves({streebogC.begin(), streebogC.end()})});
  groups.push_back(std::move(streebog));

  const auto& snefru = SnefruSboxes();
  ConstantGroup snefruGroup{"snefru",
                            "Snefru (S-boxes, 32-bit words)",
                            {"Snefru (Snefru-128 and -256, eight passes): its sixteen S-boxes of 256",
                             "words, two for each pass."},
                            {}};
  // The S-boxes lie two to a pass, so k / 2 gives the pass and k % 2 the box within it, both
  // printed from 1: k = 5 is pass 3, S-box 2. The words have 32 bits already and need no Halves.
  for (unsigned k = 0; k < 16; ++k) {
    snefruGroup.blocks.push_back({"pass " + std::to_string(k / 2 + 1) + ", S-box " + std::to_string(k % 2 + 1),
                                  {snefru.begin() + 256 * k, snefru.begin() + 256 * (k + 1)}});
  }
  groups.push_back(std::move(snefruGroup));

  const auto& md2 = Md2Sbox();
  // The 256 one-byte entries pack into 64 words.
  groups.push_back({"md2",
                    "MD2 (S-box, bytes)",
                    {"MD2 (RFC 1319): its S-box PI_SUBST, a permutation of 0..255 made from pi's",
                     "digits, packed four bytes a word. It is MD2's only table."},
                    {{"S-box PI_SUBST[0..255], four bytes a word", PackBytes(md2.data(), 256)}}});


  // LSH-256's step constants: SC_j[l] = SC_(j-1)[l] + (SC_(j-1)[l] <<< 8) from SC_0.
  const auto& firstStep = Lsh256FirstStepConstant();
  // Starts with the eight words of SC_0, and the loop appends one word at a time. Its index k must
  // equal the current size, so the first step constant has to be exactly eight words long.
  std::vector<std::uint32_t> lshSteps(firstStep.begin(), firstStep.end());
  // Ends at 26 steps of 8 words, 208 in all. Looking back 8 words finds the same position l in the
  // step before: word 8 comes from word 0, and word 15 from word 7.
  for (std::size_t k = 8; k < 26 * 8; ++k) {
    const std::uint32_t previous = lshSteps[k - 8];
    // The sum wraps modulo 2^32 and the parentheses hold a rotation left by 8. For 0x01000000 the
    // top byte comes round to 0x00000001, so the next word is 0x01000001.
    lshSteps.push_back(previous + (previous << 8 | previous >> 24));
  }
  // Each initial value is copied through a pair of iterators from two separate calls, which is
  // valid only while the function returns a reference to one and the same stored array.
  groups.push_back({"lsh256",
                    "LSH-256 (initial values and step constants, 32-bit words)",
                    {"LSH-256 (KISA, 2014; KS X 3262): the initial values of its 224- and",
                     "256-bit digests and its 26 step constants, SC_j[l] = SC_(j-1)[l] +",
                     "(SC_(j-1)[l] <<< 8)."},
                    {{"initial value of LSH-256-224", {Lsh256Iv224().begin(), Lsh256Iv224().end()}},
                     {"initial value of LSH-256-256", {Lsh256Iv256().begin(), Lsh256Iv256().end()}},
                     {"step constants SC_0..SC_25", lshSteps}}});

  // LSH-512's, by the same recurrence on 64-bit words. Its 224-bit digest's initial
  // value is left out: no vector here proves it.
  const auto& firstStep512 = Lsh512FirstStepConstant();
  std::vector<std::uint64_t> lsh512Steps(firstStep512.begin(), firstStep512.end());
  // Runs to 28 steps of 8 words, 224 in all, two steps more than LSH-256.
  for (std::size_t k = 8; k < 28 * 8; ++k) {
    const std::uint64_t previous = lsh512Steps[k - 8];
    // Rotating a 64-bit word left by 8 takes a right shift of 56 where the 32-bit recurrence has
    // 24; the sum wraps modulo 2^64.
    lsh512Steps.push_back(previous + (previous << 8 | previous >> 56));
  }
  // Copies the array into a vector to pass to Halves. The parameter type fixes the length at 16
  // words, so each initial value becomes a block of 32. Taking the array by reference needs one
  // call per value, unlike the iterator pairs in the LSH-256 group.
  auto halves = [](const std::array<std::uint64_t, 16>& words) {
    return Halves(std::vector<std::uint64_t>(words.begin(), words.end()));
  };
  // The step constants are kept as 64-bit words until this point, because the recurrence carries
  // across the two halves; splitting them any earlier would break it.
  groups.push_back({"lsh512",
                    "LSH-512 (initial values and step constants, 64-bit words)",
                    {"LSH-512 (KISA, 2014; KS X 3262): the initial values of its 256-, 384- and",
                     "512-bit digests and its 28 step constants, SC_j[l] = SC_(j-1)[l] +",
                     "(SC_(j-1)[l] <<< 8); each 64-bit word as its low and high half."},
                    {{"initial value of LSH-512-256 (low, high half)", halves(Lsh512Iv256())},
                     {"initial value of LSH-384 (low, high half)", halves(Lsh512Iv384())},
                     {"initial value of LSH-512 (low, high half)", halves(Lsh512Iv512())},
                     {"step constants SC_0..SC_27 (low, high half)", Halves(lsh512Steps)}}});
  return groups;
}

}  // namespace vantorel::generators
