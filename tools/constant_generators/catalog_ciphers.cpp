/*
 * Assembles reference groups for widely used ciphers from generated and published tables. A long
 * run of 32-bit words is cut by Slice into labelled blocks of one table each, and FourTables does
 * so for the common case of four 256-word tables. Byte tables are packed four entries a word and
 * 64-bit constants split into halves. Where implementations store the same table in different
 * forms, such as swapped bytes, single S-boxes or expanded tables, each form listed has its own
 * group. The golden ratio word is computed once and shared by TEA, RC5/RC6 and SEED.
 */
#include "tools/constant_generators/aes_tables.h"
#include "tools/constant_generators/camellia_tables.h"
#include "tools/constant_generators/des_tables.h"
#include "tools/constant_generators/group_catalog.h"
#include "tools/constant_generators/hash_constants.h"
#include "tools/constant_generators/irrational_constants.h"
#include "tools/constant_generators/published_tables.h"
#include "tools/constant_generators/sober128_tables.h"
#include "tools/constant_generators/sosemanuk_tables.h"
#include "tools/constant_generators/text_words.h"
#include "tools/constant_generators/twofish_tables.h"

namespace vantorel::generators {
namespace {

// Copies words[first] up to, but not including, words[first + count]. The caller must keep first +
// count within the vector, as there is no check. The casts are there because iterator offsets are
// signed.
std::vector<std::uint32_t> Slice(const std::vector<std::uint32_t>& words, std::size_t first,
                                 std::size_t count) {
  return {words.begin() + static_cast<std::ptrdiff_t>(first),
          words.begin() + static_cast<std::ptrdiff_t>(first + count)};
}

// Expects at least 1,024 words, table k starting at 256k. The number is appended to prefix as it
// stands, so a prefix ending in Te gives Te0, and one ending in a parenthesis has to bring its own
// blank.
ConstantGroup FourTables(std::string stem, std::string name, std::vector<std::string> about,
                         const std::string& prefix, const std::vector<std::uint32_t>& tables) {
  ConstantGroup group{std::move(stem), std::move(name), std::move(about), {}};
  for (unsigned k = 0; k < 4; ++k) {
    group.blocks.push_back({prefix + std::to_string(k), Slice(tables, 256 * k, 256)});
  }
  return group;
}

// Gives the odd integer nearest to a real number when passed its floor: anything from 6 up to 8 is
// nearest to 7, and both possible floors, 6 and 7, become 7.
std::uint32_t Odd(std::uint32_t value) { return value | 1u; }

}  // namespace

// Groups come back in push order. Several sections add blocks to the group just pushed, or build a
// named group and move it in, and a moved group must not be read again.
std::vector<ConstantGroup> CipherGroups() {
  std::vector<ConstantGroup> groups;

  // Both tables are kept as locals because each is used twice, as generated and with swapped
  // bytes.
  const auto te = AesEncryptionTables();
  const auto td = AesDecryptionTables();
  std::vector<std::uint32_t> rcon;
  // The widening to an unsigned 32-bit type comes before the shift on purpose: a byte would
  // otherwise be promoted to int, and 0x80 << 24 would run into the sign bit. 0x1B becomes
  // 0x1B000000.
  for (std::uint8_t r : AesRoundConstantBytes()) rcon.push_back(std::uint32_t{r} << 24);
  groups.push_back(
      FourTables("aes_te", "AES (Te0..Te3 and Rcon, 32-bit words)",
                 {"AES (Rijndael) encryption tables as big-endian words: Te0[x] = (2s, s, s, 3s)",
                  "with s = S[x], Te1..Te3 its rotations; and the round constants as words."},
                 "encryption table Te", te));
  // Must directly follow the push of aes_te, since back() is whichever group is last. The round
  // constants join only this group.
  groups.back().blocks.push_back(
      {"round constants Rcon[1..10] as words 0x01000000..0x36000000", rcon});
  // For x = 0 the S-box gives 0x63, doubled 0xC6 and tripled 0xA5, so the Te0 word is 0xC66363A5
  // and the entry here is 0xA56363C6.
  groups.push_back(
      FourTables("aes_te_swapped", "AES (Te0..Te3, bytes swapped)",
                 {"AES encryption tables as code that loads the state little-endian keeps them:",
                  "each Te word with its bytes reversed, so Te0[x] is 2s, s, s, 3s in memory."},
                 "encryption table Te (bytes swapped) ", ByteSwapped(te)));
  // For x = 0 the inverse S-box gives 0x52, and the Td0 word is 0x51F4A750.
  groups.push_back(
      FourTables("aes_td", "AES (Td0..Td3, 32-bit words)",
                 {"AES (Rijndael) decryption tables as big-endian words: Td0[x] = (14t, 9t, 13t,",
                  "11t) with t = InvS[x], Td1..Td3 its rotations."},
                 "decryption table Td", td));
  groups.push_back(
      FourTables("aes_td_swapped", "AES (Td0..Td3, bytes swapped)",
                 {"AES decryption tables with every word's bytes reversed, as code that loads",
                  "the state little-endian keeps them."},
                 "decryption table Td (bytes swapped) ", ByteSwapped(td)));
  // The first four entries, 63 7C 77 7B, are packed with the first in the lowest byte, which gives
  // the word 0x7B777C63.
  const auto sbox = AesSbox();
  const auto inverse = AesInverseSbox();
  groups.push_back({"aes_sbox",
                    "AES (S-box, bytes)",
                    {"The AES S-box (inverse in GF(2^8), then the affine map) as 64",
                     "little-endian words of four entries each, as a byte table is stored."},
                    {{"S-box S[0..255], four bytes a word", PackBytes(sbox.data(), 256)}}});
  groups.push_back(
      {"aes_inverse_sbox",
       "AES (inverse S-box, bytes)",
       {"The AES inverse S-box as 64 little-endian words of four entries each."},
       {{"inverse S-box InvS[0..255], four bytes a word", PackBytes(inverse.data(), 256)}}});

  // One run of 18 words for the P-array and 4 * 256 for the S-boxes. Both are cut from the same
  // vector, so the S-boxes continue exactly where the P-array stops.
  const auto pi = PiFractionWords(18 + 1024);
  ConstantGroup blowfish{"blowfish",
                         "Blowfish (initial P-array and S-boxes, 32-bit words)",
                         {"Blowfish: the P-array and the four S-boxes as they start, before the",
                          "key is mixed in: the first 1042 32-bit words of pi's fraction."},
                         {{"P-array P[0..17]: pi's fraction words 1-18; P[0..17] and the start "
                           "of S-box 1 are also HAVAL's constants",
                           Slice(pi, 0, 18)}}};
  // Indices count from 0 but the labels from 1. S-box 1 is indices 18..273, labelled 19-274, and
  // S-box 4 ends at word 1042, the last one generated.
  for (unsigned k = 0; k < 4; ++k) {
    blowfish.blocks.push_back({"S-box " + std::to_string(k + 1) + ": pi's fraction words " +
                                   std::to_string(19 + 256 * k) + "-" +
                                   std::to_string(18 + 256 * (k + 1)),
                               Slice(pi, 18 + 256 * k, 256)});
  }
  groups.push_back(std::move(blowfish));

  // This word is 0x9E3779B9. It is reused below for RC5/RC6 and as the first of SEED's key
  // constants.
  const std::uint32_t delta = GoldenRatioFractionWord();
  // All three values rely on unsigned wraparound at 2^32: the negation is 0x61C88647 and the sum
  // after 32 rounds is 0xC6EF3720.
  groups.push_back(
      {"tea",
       "TEA / XTEA / XXTEA (32-bit words)",
       {"TEA, XTEA and XXTEA: the key schedule constant delta, its negation (code that",
        "subtracts instead of adding) and the sum after 32 rounds, where decryption", "starts."},
       {{"delta = floor(2^32 / golden ratio); also RC5's and RC6's Q32", {delta}},
        {"-delta, added where delta is subtracted", {0u - delta}},
        {"sum after 32 rounds = 32 * delta, where decryption starts", {32u * delta}}}});

  // The fraction word of e is 0xB7E15162, which Odd turns into P32 = 0xB7E15163. Delta is odd
  // already, so it passes through unchanged and Q32 equals it.
  groups.push_back({"rc5_rc6",
                    "RC5 / RC6 (32-bit words)",
                    {"RC5 and RC6 (32-bit words): the two magic constants of the key schedule."},
                    {{"P32 = Odd((e - 2) * 2^32)", {Odd(EFractionWord())}},
                     {"Q32 = Odd((golden ratio - 1) * 2^32); also the TEA delta", {Odd(delta)}}}});

  // Code for 256-bit keys holds sigma only, code for 128-bit keys tau only: a group each.
  groups.push_back(
      {"salsa20_chacha",
       "Salsa20 / ChaCha (32-byte key constant, text)",
       {"Salsa20, XSalsa20 and ChaCha with 256-bit keys: the constant words of the",
        "state, the text \"expand 32-byte k\" (sigma)."},
       {{"sigma: the text \"expand 32-byte k\" as words; the first and last also tau's",
         TextWords("expand 32-byte k")}}});
  // The 16 characters make four words. This text and the other share "expa" and "te k" and differ
  // in the middle, "nd 1" and "6-by" against "nd 3" and "2-by".
  groups.push_back(
      {"salsa20_chacha_16",
       "Salsa20 / ChaCha (16-byte key constant, text)",
       {"Salsa20 and ChaCha with 128-bit keys: the constant words of the state, the",
        "text \"expand 16-byte k\" (tau)."},
       {{"tau: the text \"expand 16-byte k\" as words; the first and last also sigma's",
         TextWords("expand 16-byte k")}}});
  ConstantGroup desSp{"des_sp",
                      "DES (SP tables, 32-bit words)",
                      {"DES: the eight SP tables of 64 words that fast implementations use,",
                       "each S-box's output for every 6-bit input sent through the permutation",
                       "P and rotated left by one bit. Each table has only 16 distinct values;",
                       "its 0 and its four single bits are left out."},
                      {}};
  // Eight tables of 64 words in one vector, so the table of S-box number box + 1 starts at 64 *
  // box.
  const auto sp = DesSpTables();
  for (unsigned box = 0; box < 8; ++box) {
    desSp.blocks.push_back({"SP table " + std::to_string(box + 1) + " (S-box " +
                                std::to_string(box + 1) + " through P)",
                            Slice(sp, 64 * box, 64)});
  }
  groups.push_back(std::move(desSp));
  ConstantGroup desSboxes{"des_sboxes",
                          "DES (S-boxes, bytes)",
                          {"DES: the eight S-boxes as tables of 64 bytes in the standard's order",
                           "(row * 16 + column), read as little-endian words of four entries."},
                          {}};
  for (unsigned box = 0; box < 8; ++box) {
    // One S-box is 64 bytes, hence 16 words a block. The index runs from 0, while the label counts
    // from 1 as the standard does.
    desSboxes.blocks.push_back({"S-box S" + std::to_string(box + 1) + ", four entries a word",
                                PackBytes(DesSboxes()[box].data(), 64)});
  }
  groups.push_back(std::move(desSboxes));

  // The bit permutations of code that moves DES's bits one at a time, byte tables
  // counted from 1 as the standard prints them, or, for PC-1 and PC-2, from 0.
  std::uint8_t choices[104], choicesFromOne[104];
  // Both choices share one array: PC-1 fills entries 0..55 and PC-2 follows at 56..103. The
  // generators deliver positions counted from 0.
  for (unsigned i = 0; i < 56; ++i) choices[i] = DesPermutedChoice1()[i];
  for (unsigned i = 0; i < 48; ++i) choices[56 + i] = DesPermutedChoice2()[i];
  // Adds 1 to reach the standard's numbering: PC-1 opens with 57 there and with 56 in choices.
  for (unsigned i = 0; i < 104; ++i) choicesFromOne[i] = static_cast<std::uint8_t>(choices[i] + 1);
  // The offset 56 skips PC-1 to reach PC-2. The blocks are 14 and 12 words long.
  groups.push_back({"des_key_tables",
                    "DES (PC-1 and PC-2, bytes)",
                    {"DES's key schedule tables PC-1 (56 entries) and PC-2 (48) as byte tables",
                     "counted from 1, as the standard prints them, four entries a word."},
                    {{"PC-1, four entries a word", PackBytes(choicesFromOne, 56)},
                     {"PC-2, four entries a word", PackBytes(choicesFromOne + 56, 48)}}});
  // Takes the same two ranges from the unshifted array; since each byte differs by 1 from its
  // counterpart, no word matches the group above.
  groups.push_back({"des_key_tables_0",
                    "DES (PC-1 and PC-2 counted from 0, bytes)",
                    {"DES's key schedule tables PC-1 and PC-2 as byte tables counted from 0, four",
                     "entries a word."},
                    {{"PC-1 counted from 0, four entries a word", PackBytes(choices, 56)},
                     {"PC-2 counted from 0, four entries a word", PackBytes(choices + 56, 48)}}});
  // The two undo each other. IP opens with 58, so counted from 1, entry 58 of FP is 1.
  const auto ip = DesInitialPermutation();
  const auto fp = DesFinalPermutation();
  groups.push_back({"des_permutations",
                    "DES (IP, FP and P, bytes)",
                    {"DES's initial and final permutations and the round function's P as byte",
                     "tables counted from 1, four entries a word."},
                    {{"IP, four entries a word", PackBytes(ip.data(), 64)},
                     {"FP = IP^-1, four entries a word", PackBytes(fp.data(), 64)},
                     {"P, four entries a word", PackBytes(DesPermutation().data(), 32)}}});

  // The boxes lie end to end, 2,048 words in all, S1..S4 for the rounds before the four used by
  // the key schedule.
  const auto& cast = Cast128Sboxes();
  ConstantGroup cast128{"cast128",
                        "CAST-128 / CAST5 (S-boxes, 32-bit words)",
                        {"CAST-128 (CAST5, RFC 2144): its eight S-boxes of 256 words. S1..S4",
                         "are also CAST-256's, so a CAST-256 shows here at about half."},
                        {}};
  for (unsigned box = 0; box < 8; ++box) {
    // The parentheses around the conditional are needed, since + binds tighter than ?: and would
    // otherwise take the comparison apart.
    cast128.blocks.push_back({"S-box S" + std::to_string(box + 1) +
                                  (box < 4 ? " (rounds; also CAST-256's)" : " (key schedule)"),
                              {cast.begin() + 256 * box, cast.begin() + 256 * (box + 1)}});
  }
  groups.push_back(std::move(cast128));

  // CamelliaSpTables lays its tables out in the order the slices below assume, at 0, 256, 512 and
  // 768. For x = 0, where s1 gives 0x70, they hold 0x70707000, 0x00E0E0E0, 0x38003838 and
  // 0x70700070.
  const auto camelliaSp = CamelliaSpTables();
  // The six sigmas become 12 words, the low half first: Sigma1, 0xA09E667F3BCC908B, appears as
  // 0x3BCC908B and then 0xA09E667F.
  groups.push_back(
      {"camellia",
       "Camellia (SP tables and sigmas, 32-bit words)",
       {"Camellia (RFC 3713): the four combined S-box tables of the round function and",
        "the six key schedule constants, each 64-bit sigma as its low and high half."},
       {{"SP1110: s1 in bytes 1-3", Slice(camelliaSp, 0, 256)},
        {"SP0222: s2 = s1 <<< 1 in bytes 2-4", Slice(camelliaSp, 256, 256)},
        {"SP3033: s3 = s1 >>> 1 in bytes 1, 3, 4", Slice(camelliaSp, 512, 256)},
        {"SP4404: s4(x) = s1(x <<< 1) in bytes 1, 2, 4", Slice(camelliaSp, 768, 256)},
        {"key schedule Sigma1..Sigma6: digits 2-17 of the fractions of sqrt(2, 3, 5, 7, "
         "11, 13) (low, high half)",
         Halves(CamelliaSigmas())}}});

  groups.push_back({"camellia_s1",
                    "Camellia (s1, bytes)",
                    {"Camellia's S-box s1 as a byte table, four entries a word, as code keeps it",
                     "that derives s2, s3 and s4 by rotations."},
                    {{"s1, four entries a word", PackBytes(CamelliaS1().data(), 256)}}});

  // A reference to the four G tables, stored end to end. The byte S-boxes further down are
  // recovered from the first two of them.
  const auto& seed = SeedTables();
  std::vector<std::uint32_t> seedConstants{delta};
  // Each pass rotates the word added last, so i only counts. 15 passes after the initial delta
  // make 16 constants; the second is 0x3C6EF373, where the top bit of 0x9E3779B9 has come round to
  // bit 0.
  for (int i = 1; i < 16; ++i) {
    seedConstants.push_back((seedConstants.back() << 1) | (seedConstants.back() >> 31));
  }
  groups.push_back(
      {"seed",
       "SEED (G tables and key constants, 32-bit words)",
       {"SEED (RFC 4269): the four G-function tables and the key schedule constants,",
        "the golden ratio word rotated left one bit at a time."},
       {{"G table SS0: S1 with the masks 3F CF F3 FC", {seed.begin(), seed.begin() + 256}},
        {"G table SS1: S2 with the masks FC 3F CF F3", {seed.begin() + 256, seed.begin() + 512}},
        {"G table SS2: S1 with the masks F3 FC 3F CF", {seed.begin() + 512, seed.begin() + 768}},
        {"G table SS3: S2 with the masks CF F3 FC 3F", {seed.begin() + 768, seed.end()}},
        {"key constants KC0..KC15 = golden ratio word <<< i; KC0 is also the TEA delta",
         seedConstants}}});

  // SEED's byte S-boxes, as code that applies the masks itself keeps them: each G table
  // word holds its S-box entry under four masks that together cover every bit.
  std::uint8_t seedS1[256], seedS2[256];
  // OR-ing the four bytes of a word restores the S-box entry, because a bit cleared by one mask
  // survives under another. An entry 0xA5 under 3F, CF, F3 and FC is stored as 25, 85, A1 and A4,
  // and those join to 0xA5 again. The cast drops what the shifts leave above the low byte.
  for (unsigned x = 0; x < 256; ++x) {
    auto joined = [](std::uint32_t w) {
      return static_cast<std::uint8_t>((w >> 24) | (w >> 16) | (w >> 8) | w);
    };
    seedS1[x] = joined(seed[x]);
    // Index 256 + x lies in SS1, the first table built from S2. SS2 and SS3 hold the same entries
    // under other masks and are not needed.
    seedS2[x] = joined(seed[256 + x]);
  }
  // Each box is 256 bytes and packs into 64 words.
  groups.push_back({"seed_bytes",
                    "SEED (S1 and S2, bytes)",
                    {"SEED's two S-boxes S1 and S2 as byte tables, four entries a word: the",
                     "entries the G tables SS0 and SS1 hold under their masks."},
                    {{"S-box S1, four bytes a word", PackBytes(seedS1, 256)},
                     {"S-box S2, four bytes a word", PackBytes(seedS2, 256)}}});

  // SM4: CK_i has the bytes (4i + j) * 7 mod 256, j = 0..3; the T-tables fold the
  // linear map L(B) = B ^ B<<<2 ^ B<<<10 ^ B<<<18 ^ B<<<24 into the S-box.
  const auto& sm4 = Sm4Sbox();
  // Bytes are shifted in from the right, so j = 0 ends up on top. CK0 has the bytes 0, 7, 14, 21,
  // that is 0x00070E15. The mask first matters at i = 9, where 37 * 7 = 259 becomes 3 and the word
  // is 0xFC030A11.
  std::vector<std::uint32_t> ck;
  for (std::uint32_t i = 0; i < 32; ++i) {
    std::uint32_t word = 0;
    for (std::uint32_t j = 0; j < 4; ++j) word = (word << 8) | (((4 * i + j) * 7) & 0xFF);
    ck.push_back(word);
  }
  // Valid for n from 1 to 31 only: n = 0 would shift right by 32, which is undefined for a 32-bit
  // value.
  auto rotl = [](std::uint32_t x, unsigned n) { return (x << n) | (x >> (32 - n)); };
  std::vector<std::uint32_t> sm4T;
  for (unsigned k = 0; k < 4; ++k) {
    for (unsigned x = 0; x < 256; ++x) {
      // Table k puts the S-box byte k places below the top. A rotation of the input rotates L's
      // result equally, which is why T1..T3 are rotations of T0. For T0[0] the byte is 0xD6 and
      // the four rotations of 0xD6000000 are 0x58000003, 0x00000358, 0x00035800 and 0x00D60000;
      // XORed together with it they give 0x8ED55B5B.
      const std::uint32_t b = std::uint32_t{sm4[x]} << (24 - 8 * k);
      sm4T.push_back(b ^ rotl(b, 2) ^ rotl(b, 10) ^ rotl(b, 18) ^ rotl(b, 24));
    }
  }
  // Four words, copied into their block as they are.
  const auto& fk = Sm4SystemParameter();
  groups.push_back(
      {"sm4",
       "SM4 (S-box bytes, FK and CK words)",
       {"SM4 (GB/T 32907, formerly SMS4): the S-box packed four bytes a word, the system",
        "parameter FK and the 32 key schedule constants CK."},
       {{"S-box, four bytes a word", PackBytes(sm4.data(), 256)},
        {"system parameter FK0..FK3", {fk.begin(), fk.end()}},
        {"key constants CK0..CK31: bytes (4i + j) * 7 mod 256", ck}}});
  // The loop above ran over k outside and x inside, so sm4T already has the layout FourTables
  // expects.
  groups.push_back(
      FourTables("sm4_t_tables", "SM4 (T-tables, 32-bit words)",
                 {"SM4's round tables as fast implementations keep them: T0[x] = L(S[x] << 24),",
                  "T1..T3 the same for the other byte positions (T0 rotated right by 8, 16, 24)."},
                 "T-table T", sm4T));

  // Computed once here for the byte group; the MDS tables come separately, with the permutations
  // already multiplied in.
  const auto q0 = TwofishQ(0), q1 = TwofishQ(1);
  const auto mds = TwofishMdsTables();
  // Code that computes the MDS multiplication keeps only q0 and q1; fast code the four
  // MDS tables: a group each.
  groups.push_back({"twofish_q",
                    "Twofish (q0 and q1, bytes)",
                    {"Twofish: the permutations q0 and q1 made from the paper's 4-bit t-tables,",
                     "packed four bytes a word."},
                    {{"permutation q0, four bytes a word", PackBytes(q0.data(), 256)},
                     {"permutation q1, four bytes a word", PackBytes(q1.data(), 256)}}});
  // The slices follow the four MDS columns, and the permutations alternate q1, q0, q1, q0.
  // Changing their order would leave labels that no longer describe the words.
  groups.push_back(
      {"twofish",
       "Twofish (MDS tables, 32-bit words)",
       {"Twofish: the four MDS tables, the MDS matrix over GF(2^8) applied to q1 or q0",
        "of each byte, as fast implementations keep them."},
       {{"MDS table 0: MDS column 0 times q1[x]", Slice(mds, 0, 256)},
        {"MDS table 1: MDS column 1 times q0[x]", Slice(mds, 256, 256)},
        {"MDS table 2: MDS column 2 times q1[x]", Slice(mds, 512, 256)},
        {"MDS table 3: MDS column 3 times q0[x]", Slice(mds, 768, 256)}}});

  // PITABLE is a permutation, so across the 64 words each byte value occurs exactly once.
  groups.push_back({"rc2",
                    "RC2 (PITABLE, bytes)",
                    {"RC2 (RFC 2268): the key expansion's PITABLE, a permutation of 0..255",
                     "made from pi's digits, packed four bytes a word."},
                    {{"PITABLE, four bytes a word", PackBytes(Rc2PiTable().data(), 256)}}});
  groups.push_back({"skipjack",
                    "SKIPJACK (F-table, bytes)",
                    {"SKIPJACK: its F-table, packed four bytes a word."},
                    {{"F-table, four bytes a word", PackBytes(SkipjackFTable().data(), 256)}}});

  // Magma's S-box in the standard's layout: Pi'_0..Pi'_7 of 16 bytes each, Pi'_k
  // substituting the k-th nibble from the least significant. The four 256-word tables
  // that fast code expands it into are not listed: each word holds only 8 significant
  // bits, and ordinary code matches nearly all of them by chance.
  const auto& magma = MagmaSbox();
  // The source keeps the eight substitutions side by side for each input x, while the blocks want
  // one substitution after another, so this array receives the transposed table.
  std::uint8_t magmaRows[128];
  for (unsigned k = 0; k < 8; ++k) {
    // Swaps the two axes: for k = 2 and x = 5 the value at source index 5 * 8 + 2 = 42 goes to 16
    // * 2 + 5 = 37.
    for (unsigned x = 0; x < 16; ++x) magmaRows[16 * k + x] = magma[x * 8 + k];
  }
  ConstantGroup magmaGroup{
      "magma",
      "GOST 28147-89 / Magma (TC26 Z S-box, bytes)",
      {"GOST R 34.12-2015 Magma, which is GOST 28147-89 with the TC26 \"Z\"",
       "S-box: the eight 4-bit substitutions Pi'_0..Pi'_7 as 16 bytes each, four",
       "entries a word. Other S-box sets of GOST 28147-89 are not listed."},
      {}};
  // Each row of 16 entries gives a block of four words, one block for each substitution.
  for (unsigned k = 0; k < 8; ++k) {
    magmaGroup.blocks.push_back(
        {"Pi'_" + std::to_string(k) + ", four entries a word", PackBytes(magmaRows + 16 * k, 16)});
  }
  groups.push_back(std::move(magmaGroup));

  ConstantGroup gostTest{
      "gost_test_sbox",
      "GOST 28147-89 (GOST R 34.11-94 test parameter S-box, bytes)",
      {"GOST 28147-89 with the S-box of GOST R 34.11-94's test parameter set, which",
       "Crypto++'s GOST uses: eight 4-bit substitutions of 16 bytes each, row k for the",
       "k-th nibble from the least significant, four entries a word."},
      {}};
  // This table is stored row by row already, so row k is read in place at 16k, without the
  // transposition Magma's needs.
  for (unsigned k = 0; k < 8; ++k) {
    gostTest.blocks.push_back({"substitution " + std::to_string(k) + ", four entries a word",
                               PackBytes(GostTestSbox().data() + 16 * k, 16)});
  }
  groups.push_back(std::move(gostTest));

  // Both tables are indexed by the byte that the shift pushes out of the word: the top byte when
  // multiplying, the low byte when dividing.
  groups.push_back(
      {"sosemanuk",
       "Sosemanuk (mul_a and div_a, 32-bit words)",
       {"Sosemanuk: the two tables of its LFSR over GF(2^32), multiplication and division",
        "by the field's generator alpha, a word at a time."},
       {{"mul_a: w * alpha = (w << 8) ^ mul_a[w >> 24]", SosemanukMulA()},
        {"div_a: w / alpha = (w >> 8) ^ div_a[w & 0xFF]", SosemanukDivA()}}});
  // Code that rotates the word instead of shifting it (w <<< 8 keeps the top byte x in
  // the low byte) cancels x in the table: its entries are mul_a[x] ^ x.
  auto rotatingMulA = SosemanukMulA();
  // For w = 0x12345678 the rotation gives 0x34567812, and the x in the entry cancels the trailing
  // 0x12, leaving 0x34567800 ^ mul_a[0x12]. With 256 entries x stays below 0x100, so only the low
  // byte of an entry changes, and entry 0 keeps its value.
  for (std::uint32_t x = 0; x < rotatingMulA.size(); ++x) rotatingMulA[x] ^= x;
  // div_a is the same table as in the group above, because only the multiplication differs between
  // the two kinds of code.
  groups.push_back(
      {"sosemanuk_rotating",
       "Sosemanuk (mul_a for rotating code and div_a, 32-bit words)",
       {"Sosemanuk's LFSR tables as code keeps them that multiplies by alpha with a",
        "rotation, w * alpha = (w <<< 8) ^ T[w >> 24]: T[x] = mul_a[x] ^ x; and div_a."},
       {{"T[x] = mul_a[x] ^ x", rotatingMulA},
        {"div_a: w / alpha = (w >> 8) ^ div_a[w & 0xFF]", SosemanukDivA()}}});

  // By the rule in the label, Multab[1] is 0xD02B4367 itself. The S-box block takes begin() and
  // end() from two calls, so Sober128Sbox must return a reference to one lasting table.
  groups.push_back(
      {"sober128",
       "SOBER-128 (Multab and S-box, 32-bit words)",
       {"SOBER-128: the multiplication table of its LFSR over GF(2^32), w * alpha =",
        "(w << 8) ^ Multab[w >> 24] (also Turing's), and the S-box of its nonlinear",
        "filter, whose top byte is SKIPJACK's F-table XORed with the index."},
       {{"Multab[x] = x * 0xD02B4367 in GF(2^8) mod 0x14D, byte by byte", Sober128Multab()},
        {"S-box, XORed into the word whose top byte selects it",
         std::vector<std::uint32_t>(Sober128Sbox().begin(), Sober128Sbox().end())}}});
  return groups;
}

}  // namespace vantorel::generators
