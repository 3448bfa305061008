/*
 * Assembles reference groups for a range of block ciphers as 32-bit words, whatever width the
 * ciphers' own tables have. A group is brace-initialised from four parts in fixed order: a stem, a
 * display name, lines of description and a list of labelled blocks. Byte tables pass through
 * PackBytes, 16-bit ones through PackSixteenBit and 64-bit ones through Halves, which puts the low
 * half first. Where code may keep a table in several widths, or one direction of it alone, the
 * forms go into separate groups. The groups come back in the order they are pushed.
 */
#include "tools/constant_generators/aes_tables.h"
#include "tools/constant_generators/group_catalog.h"
#include "tools/constant_generators/hash_constants.h"
#include "tools/constant_generators/hight_tables.h"
#include "tools/constant_generators/irrational_constants.h"
#include "tools/constant_generators/kalyna_tables.h"
#include "tools/constant_generators/khazad_anubis_tables.h"
#include "tools/constant_generators/published_tables.h"
#include "tools/constant_generators/safer_tables.h"
#include "tools/constant_generators/shark_tables.h"
#include "tools/constant_generators/square_tables.h"

namespace vantorel::generators {

// Works straight down, cipher by cipher, with no input and no state beyond the growing list. No
// cipher's section reads a local of another's, so one can change without disturbing the rest;
// within a section the tables have to be computed before the groups that pack them.
std::vector<ConstantGroup> BlockCipherGroups() {
  std::vector<ConstantGroup> groups;

  // 257 is prime and 45 generates its multiplicative group, so the powers for x = 0..255 are the
  // values 1..256, once each. Only 256 does not fit a byte; it is 45^128, so entry 128 holds the 0
  // and the logarithm of 0 is 128.
  const auto exp = SaferExp();
  const auto log = SaferLog();
  groups.push_back({"safer",
                    "SAFER / SAFER+ (exp and log tables, bytes)",
                    {"SAFER K-64, K-128, SK-64, SK-128 and SAFER+: the exponent table",
                     "exp[x] = 45^x mod 257 (256 stored as 0) and its inverse, the logarithm",
                     "table, packed four bytes a word."},
                    {{"exp[0..255] = 45^x mod 257, four bytes a word", PackBytes(exp.data(), 256)},
                     {"log[0..255], the inverse of exp, four bytes a word",
                      PackBytes(log.data(), 256)}}});

  // KASUMI's key constants C1..C8 are 16-bit words, kept like S9. Implementations keep
  // S7 either as 16-bit entries or as bytes: a group each.
  const std::uint16_t kasumiConstants[8] = {0x0123, 0x4567, 0x89AB, 0xCDEF,
                                            0xFEDC, 0xBA98, 0x7654, 0x3210};
  // The second argument of PackSixteenBit counts entries, not bytes: the 512 values of S9 make 256
  // words and the eight key constants make 4.
  groups.push_back(
      {"kasumi",
       "KASUMI (S9 and key constants, 16-bit entries)",
       {"KASUMI (3GPP TS 35.202, the A5/3 and UEA1/UIA1 cipher): the S-box S9 and the",
        "key schedule constants C1..C8, 16-bit entries two a word, as implementations",
        "keep them."},
       {{"S-box S9[0..511] (9-bit values), two entries a word",
         PackSixteenBit(KasumiS9().data(), 512)},
        {"key schedule constants C1..C8, two entries a word",
         PackSixteenBit(kasumiConstants, 8)}}});
  // 128 entries at two a word are 64 words; the byte form below packs the same values into 32, so
  // the two forms have no common word layout and one could not stand in for the other.
  groups.push_back({"kasumi_s7",
                    "KASUMI (S7, 16-bit entries)",
                    {"KASUMI's S-box S7 (7-bit values) as 16-bit entries, two a word."},
                    {{"S-box S7[0..127], two entries a word", PackSixteenBit(KasumiS7().data(), 128)}}});
  // PackBytes needs contiguous bytes, while this table's entries are 16 bits wide, so the values
  // are copied one by one. They have 7 bits, at most 127, and the narrowing loses nothing.
  std::uint8_t s7Bytes[128];
  for (unsigned x = 0; x < 128; ++x) s7Bytes[x] = static_cast<std::uint8_t>(KasumiS7()[x]);
  groups.push_back({"kasumi_s7_bytes",
                    "KASUMI (S7, bytes)",
                    {"KASUMI's S-box S7 (7-bit values) as a byte table, four entries a word."},
                    {{"S-box S7[0..127], four entries a word", PackBytes(s7Bytes, 128)}}});

  // MISTY1's S-boxes: S9 as 16-bit entries and S7 as bytes, as Botan keeps them; S7
  // on its own is a group, as KASUMI's is, since code keeps it in either width.
  groups.push_back({"misty1",
                    "MISTY1 (S9, 16-bit entries)",
                    {"MISTY1 (Matsui, 1997; RFC 2994): the S-box S9 (9-bit values) of its FI",
                     "function, 16-bit entries two a word. KASUMI's S9 is a different box."},
                    {{"S-box S9[0..511], two entries a word", PackSixteenBit(Misty1S9().data(), 512)}}});
  // MISTY1's S7 goes to PackBytes directly, without the narrowing copy that KASUMI's needs,
  // because its accessor already supplies bytes.
  groups.push_back({"misty1_s7_bytes",
                    "MISTY1 (S7, bytes)",
                    {"MISTY1's S-box S7 (7-bit values) as a byte table, four entries a word."},
                    {{"S-box S7[0..127], four entries a word", PackBytes(Misty1S7().data(), 128)}}});

  // CAST-256's key schedule masks and rotations: Tm counts from 2^30 sqrt(2) in steps
  // of 2^30 sqrt(3) (the first is also MD4's and SHA-1's constant), Tr from 19 in steps
  // of 17 mod 32, which repeats every 32 entries and is kept as those 32 bytes.
  const auto roots = Md4RoundConstants();  // floor(2^30 sqrt(2)), floor(2^30 sqrt(3))
  // Unsigned arithmetic wraps at 2^32, which is the reduction the masks call for. With roots
  // 0x5A827999 and 0x6ED9EBA1, k = 1 gives 0xC95C653A, and k = 2 passes 2^32 and gives 0x383650DB.
  // Multiplying by k yields the same values as adding the step k times.
  std::vector<std::uint32_t> tm;
  for (std::uint32_t k = 0; k < 192; ++k) tm.push_back(roots[0] + k * roots[1]);
  std::uint8_t tr[32];
  // Starts 19, 4, 21: 19 + 17 = 36 leaves 4, and 53 leaves 21. Since 17 is odd, the 32 steps visit
  // each value 0..31 once, and k = 32 would return to 19 because 17 * 32 is a multiple of 32.
  for (unsigned k = 0; k < 32; ++k) tr[k] = static_cast<std::uint8_t>((19 + 17 * k) % 32);
  groups.push_back(
      {"cast256",
       "CAST-256 (key schedule masks Tm, 32-bit words)",
       {"CAST-256 (RFC 2612): the 192 masks Tm of its key schedule, Tm = 2^30 sqrt(2) +",
        "k * 2^30 sqrt(3) (mod 2^32) for k = 0..191, step by step. Its S-boxes are",
        "CAST-128's S1..S4."},
       {{"Tm[k] for k = 0..191; Tm[0] = 0x5A827999 is also MD4's, SHA-1's and RIPEMD-160's", tm}}});
  groups.push_back({"cast256_tr",
                    "CAST-256 (key schedule rotations Tr, bytes)",
                    {"CAST-256's key schedule rotations Tr = 19 + 17k mod 32, which repeat every",
                     "32 steps: the 32 bytes of one period, four a word."},
                    {{"Tr[0..31], four bytes a word", PackBytes(tr, 32)}}});

  // ARIA: SB1 = AES's S-box, SB3 its inverse, SB2 published, SB4 SB2's inverse. Fast
  // implementations spread each into a 32-bit table with one zero byte: S1 = (0 s s s),
  // S2 = (s 0 s s), X1 = (s s 0 s), X2 = (s s s 0) for SB1, SB2, SB3, SB4.
  const auto sb1 = AesSbox();
  // SB3 comes from the AES generator, while SB4 is inverted here from SB2.
  const auto sb3 = AesInverseSbox();
  const auto& sb2 = AriaSb2();
  std::uint8_t sb4[256];
  // Inverts by writing each index at the place its value names. This relies on SB2 being a
  // permutation: with a repeated value, some other entry of sb4 would stay uninitialised.
  for (unsigned x = 0; x < 256; ++x) sb4[sb2[x]] = static_cast<std::uint8_t>(x);
  // box must have 256 entries, and zeroByte is 0..3 counted from the most significant byte, the
  // reverse of a shift count.
  auto spread = [](const std::uint8_t* box, unsigned zeroByte) {
    std::vector<std::uint32_t> table;
    for (unsigned x = 0; x < 256; ++x) {
      // The multiplication copies the byte into all four positions, and even 0xFF gives just
      // 0xFFFFFFFF, so nothing overflows. The mask then clears one copy: 0x63 becomes 0x00636363
      // for zeroByte 0 and 0x63630063 for zeroByte 2.
      table.push_back((box[x] * 0x01010101u) & ~(0xFF000000u >> (8 * zeroByte)));
    }
    return table;
  };
  // 12 words are 384 bits, which is three constants of four words each.
  const auto ariaConstants = InversePiFractionWords(12);
  // The zero position passed to spread moves from 0 to 3 along with the box, and has to agree with
  // the pattern in the block's label.
  groups.push_back(
      {"aria",
       "ARIA (S1, S2, X1, X2 and key constants, 32-bit words)",
       {"ARIA (RFC 5794): its four S-boxes spread into 32-bit tables as fast",
        "implementations keep them, and the key constants C1..C3, the first 384 bits of",
        "1/pi's fraction. S1 and X1 hold AES's S-box and its inverse, in other words."},
       {{"S1: SB1 (AES's S-box) as 00 s s s", spread(sb1.data(), 0)},
        {"S2: SB2 as s 00 s s", spread(sb2.data(), 1)},
        {"X1: SB3 (AES's inverse S-box) as s s 00 s", spread(sb3.data(), 2)},
        {"X2: SB4 (SB2's inverse) as s s s 00", spread(sb4, 3)},
        {"key constants C1, C2, C3: 1/pi's fraction, 128 bits each", ariaConstants}}});
  // Reuses the sb2 and sb4 that were spread above, so the byte form and the word form cannot drift
  // apart.
  groups.push_back({"aria_bytes",
                    "ARIA (SB2 and SB4, bytes)",
                    {"ARIA's own S-boxes SB2 and its inverse SB4 as byte tables, four entries a",
                     "word; its SB1 and SB3 are AES's S-box and inverse S-box."},
                    {{"SB2, four bytes a word", PackBytes(sb2.data(), 256)},
                     {"SB4, four bytes a word", PackBytes(sb4, 256)}}});

  // Noekeon's round constants: 0x80 doubled in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1,
  // seventeen bytes; as a byte table they make four words (the seventeenth byte, alone
  // in its word, tells nothing).
  std::uint8_t noekeonRc[17];
  // The seed of the chain; the loop below reads entry i - 1 to make entry i, so this one has to be
  // set first.
  noekeonRc[0] = 0x80;
  for (unsigned i = 1; i < 17; ++i) {
    const unsigned doubled = noekeonRc[i - 1] << 1;
    // Tests the bit shifted out of the byte before the cast drops it. 0x80 doubles to 0x100, which
    // reduces to 0x1B; 0x1B doubles to 0x36 with no reduction.
    noekeonRc[i] = static_cast<std::uint8_t>(doubled & 0x100 ? doubled ^ 0x11B : doubled);
  }
  // The array holds 17 entries, but the count of 16 passed here keeps the last one out of the
  // words.
  groups.push_back({"noekeon",
                    "Noekeon (round constants, bytes)",
                    {"Noekeon: its round constants RC[0..15] (0x80, 0x1B, 0x36, ... doubled in",
                     "GF(2^8)) as a byte table, four entries a word."},
                    {{"round constants RC[0..15], four bytes a word", PackBytes(noekeonRc, 16)}}});

  // Halves turns each 64-bit entry into two words, so a table of 256 entries takes 512 words here
  // and the eight tables take 4,096.
  const auto khazad = Halves(KhazadTables());
  ConstantGroup khazadGroup{
      "khazad",
      "Khazad (T0..T7 and round constants, 64-bit words)",
      {"Khazad (tweaked, the NESSIE version): its eight round tables, the S-box times",
       "each row of the Hadamard matrix had(01 03 04 05 06 08 0B 07) over GF(2^8), and",
       "the round constants, slices of the S-box; each 64-bit word as its low and high",
       "half."},
      {}};
  // Table k covers words 512k up to, but not including, 512(k + 1); T1, for example, is words
  // 512..1023. The inner braces build a new vector from the two iterators, so the block owns a
  // copy.
  for (unsigned k = 0; k < 8; ++k) {
    khazadGroup.blocks.push_back(
        {"round table T" + std::to_string(k) + " (low, high half)",
         {khazad.begin() + 512 * k, khazad.begin() + 512 * (k + 1)}});
  }
  // Nine 64-bit constants, 18 words after halving. The last slice is S[64..71], so they use the
  // first 72 bytes of the S-box.
  khazadGroup.blocks.push_back(
      {"round constants c[0..8] = S[8r .. 8r + 7] (low, high half)", Halves(KhazadRoundConstants())});
  // Moved to spare a copy of the whole group; khazadGroup must not be read after this.
  groups.push_back(std::move(khazadGroup));

  const auto anubis = AnubisTables();
  ConstantGroup anubisGroup{
      "anubis",
      "Anubis (T0..T5 and round constants, 32-bit words)",
      {"Anubis (tweaked, with Khazad's S-box): the round tables T0..T3, the S-box times",
       "each row of had(01 02 04 06) over GF(2^8); T4, the S-box in every byte; T5, the",
       "key extraction's multiples x * (01 02 06 08); and the round constants, slices",
       "of the S-box. The S-box's first words are also Khazad's first round constants."},
      {}};
  // These entries are single 32-bit words, so the step is 256, not the 512 of the halved tables
  // above; T5 ends at word 1,536.
  for (unsigned k = 0; k < 6; ++k) {
    anubisGroup.blocks.push_back({"table T" + std::to_string(k),
                                  {anubis.begin() + 256 * k, anubis.begin() + 256 * (k + 1)}});
  }
  // 19 constants of four bytes each, the last of them S[72..75].
  anubisGroup.blocks.push_back({"round constants rc[0..18] = S[4r .. 4r + 3]", AnubisRoundConstants()});
  groups.push_back(std::move(anubisGroup));

  // Square: fast code keeps the S-box through theta in four rotated tables for each
  // direction, and the S-boxes alone as bytes for the last round: a group each form.
  const auto squareTe = SquareEncryptionTables();
  const auto squareTd = SquareDecryptionTables();
  // Both directions share this one group, eight blocks with the encryption tables first, whereas
  // SHARK and Kalyna below get one group for each direction.
  ConstantGroup squareGroup{
      "square",
      "Square (Te0..Te3 and Td0..Td3, 32-bit words)",
      {"Square (Daemen, Knudsen and Rijmen, 1997): its round tables, the S-box S_e",
       "times the circulant matrix (02 01 01 03) over GF(2^8) modulo 0x1F5, and the",
       "inverse S-box times that matrix's inverse; each table the first rotated right",
       "by 8, 16 and 24 bits."},
      {}};
  for (unsigned k = 0; k < 4; ++k) {
    squareGroup.blocks.push_back({"encryption table Te" + std::to_string(k),
                                  {squareTe.begin() + 256 * k, squareTe.begin() + 256 * (k + 1)}});
  }
  for (unsigned k = 0; k < 4; ++k) {
    squareGroup.blocks.push_back({"decryption table Td" + std::to_string(k),
                                  {squareTd.begin() + 256 * k, squareTd.begin() + 256 * (k + 1)}});
  }
  groups.push_back(std::move(squareGroup));
  // The inverse S-box serves the byte group only; the tables above already carry its entries
  // multiplied by the inverse matrix.
  const auto squareSd = SquareInverseSbox();
  groups.push_back({"square_bytes",
                    "Square (S_e and S_d, bytes)",
                    {"Square's S-box S_e and its inverse S_d as byte tables, four entries a word,",
                     "as its last round uses them."},
                    {{"S_e, four bytes a word", PackBytes(SquareSbox().data(), 256)},
                     {"S_d, four bytes a word", PackBytes(squareSd.data(), 256)}}});

  // Encryption and decryption tables are two groups, as AES's are: code may keep only
  // one direction, and each is 4,080 values already.
  const auto sharkGroup = [](std::string stem, std::string name, std::vector<std::string> about,
                             const std::string& prefix, const std::vector<std::uint32_t>& halves) {
    // Starts with an empty block list, which the loop fills. The strings arrive by value and are
    // moved in, so the caller's temporaries are not copied again.
    ConstantGroup group{std::move(stem), std::move(name), std::move(about), {}};
    for (unsigned j = 0; j < 8; ++j) {
      // halves must hold at least 4,096 words, since nothing checks its length. It may refer to a
      // temporary, as in both calls below, because the slices are copied before the call ends.
      group.blocks.push_back({prefix + std::to_string(j) + " (low, high half)",
                              {halves.begin() + 512 * j, halves.begin() + 512 * (j + 1)}});
    }
    return group;
  };
  groups.push_back(sharkGroup(
      "shark_encryption", "SHARK (encryption tables, 64-bit words)",
      {"SHARK (Rijmen, Daemen, Preneel, Bosselaers and De Win, 1996), 64-bit blocks: its",
       "round tables, column j of the diffusion matrix over GF(2^8) modulo 0x1F5 times",
       "S[x], each 64-bit word as its low and high half. Its S-box is Square's S_e, so",
       "its byte tables are the Square (S_e and S_d, bytes) group."},
      "encryption table ", Halves(SharkEncryptionTables())));
  // The same builder with other text and other tables, so block j here covers the same word range
  // as block j of the encryption group.
  groups.push_back(sharkGroup(
      "shark_decryption", "SHARK (decryption tables, 64-bit words)",
      {"SHARK's decryption tables: column j of the inverse diffusion matrix times the",
       "inverse S-box's entry S_d[x], each 64-bit word as its low and high half."},
      "decryption table ", Halves(SharkDecryptionTables())));

  // begin() and end() come from two separate calls, so MarsSbox must return a reference to one
  // lasting table; iterators from two returned copies would not form a valid range.
  groups.push_back({"mars",
                    "MARS (S-box, 32-bit words)",
                    {"MARS (IBM, 1998): its S-box of 512 words, S0 = S[0..255] and S1 =",
                     "S[256..511], which the mixing, the core's E-function and the key schedule",
                     "read."},
                    {{"S-box S[0..511]", std::vector<std::uint32_t>(MarsSbox().begin(), MarsSbox().end())}}});

  // Kalyna: the round tables of each direction a group, as for AES, and the byte
  // S-boxes with their inverses, which decrypting code keeps for its last round. The
  // matrix is circulant and pi_(k+4) is pi_k, so tables 4..7 are tables 0..3 with their
  // halves swapped: the same values, listed once.
  const auto kalynaGroup = [](std::string stem, std::string name, std::vector<std::string> about,
                              const std::string& prefix, const std::vector<std::uint32_t>& halves) {
    // Differs from sharkGroup in stopping after four tables, that is, after the first 2,048 words
    // of halves.
    ConstantGroup group{std::move(stem), std::move(name), std::move(about), {}};
    for (unsigned k = 0; k < 4; ++k) {
      // Swapped halves add no new word: an entry 0x1122334455667788 of table 0 would be
      // 0x5566778811223344 in table 4, and both split into 0x55667788 and 0x11223344.
      group.blocks.push_back({prefix + std::to_string(k) + " (low, high half)",
                              {halves.begin() + 512 * k, halves.begin() + 512 * (k + 1)}});
    }
    return group;
  };
  groups.push_back(kalynaGroup(
      "kalyna", "Kalyna (T0..T7, 64-bit words)",
      {"Kalyna (DSTU 7624:2014): its round tables, column k of the circulant matrix",
       "(01 01 05 01 08 06 07 04) over GF(2^8) modulo 0x11D times pi_(k mod 4)[x], each",
       "64-bit word as its low and high half; T4..T7 are T0..T3 with the halves swapped.",
       "The Kupyna hash (DSTU 7564:2014) has the same S-boxes and matrix, so the same",
       "tables."},
      "round table T", Halves(KalynaTables())));
  // The label prefix ends in IT, without a blank, so that appending the number gives IT0 to IT3.
  groups.push_back(kalynaGroup(
      "kalyna_inverse", "Kalyna (IT0..IT7, 64-bit words)",
      {"Kalyna's decryption tables: column k of the inverse matrix times the inverse",
       "S-box's entry, each 64-bit word as its low and high half; IT4..IT7 are IT0..IT3",
       "with the halves swapped."},
      "inverse table IT", Halves(KalynaInverseTables())));
  // Four inverse boxes one after another, 256 bytes each, laid out like the forward ones so that
  // both loops below can use the same offsets.
  const auto kalynaInverseSboxes = KalynaInverseSboxes();
  ConstantGroup kalynaBytes{"kalyna_bytes",
                            "Kalyna (S-boxes and inverse S-boxes, bytes)",
                            {"Kalyna's S-boxes pi_0..pi_3 and their inverses as byte tables, four",
                             "entries a word."},
                            {}};
  for (unsigned box = 0; box < 4; ++box) {
    // The offset 256 * box counts bytes, because it is applied before packing; each block is then
    // 64 words.
    kalynaBytes.blocks.push_back({"pi_" + std::to_string(box) + ", four entries a word",
                                  PackBytes(KalynaSboxes().data() + 256 * box, 256)});
  }
  // A second loop, not a second push in the first, keeps the four forward boxes together ahead of
  // the four inverses.
  for (unsigned box = 0; box < 4; ++box) {
    kalynaBytes.blocks.push_back({"inverse of pi_" + std::to_string(box) + ", four entries a word",
                                  PackBytes(kalynaInverseSboxes.data() + 256 * box, 256)});
  }
  groups.push_back(std::move(kalynaBytes));

  // By the rules in the labels, F0[1] = 0x02 ^ 0x04 ^ 0x80 = 0x86 and F1[1] = 0x08 ^ 0x10 ^ 0x40 =
  // 0x58. Both functions map 0 to 0.
  const auto hightF0 = HightF0();
  const auto hightF1 = HightF1();
  // Delta has 128 entries, not 256, so its count differs in the group below and it fills 32 words.
  const auto hightDelta = HightDelta();
  groups.push_back({"hight",
                    "HIGHT (F0, F1 and delta, bytes)",
                    {"HIGHT (KISA, 2006), 64-bit blocks: its byte functions F0 and F1 as 256-entry",
                     "tables and the key schedule's 128 constants delta, four entries a word."},
                    {{"F0[x] = x<<<1 ^ x<<<2 ^ x<<<7, four entries a word", PackBytes(hightF0.data(), 256)},
                     {"F1[x] = x<<<3 ^ x<<<4 ^ x<<<6, four entries a word", PackBytes(hightF1.data(), 256)},
                     {"delta[0..127] from s[i+7] = s[i+3] ^ s[i], four entries a word",
                      PackBytes(hightDelta.data(), 128)}}});
  return groups;
}

}  // namespace vantorel::generators
