#include "tools/constant_generators/aes_tables.h"
#include "tools/constant_generators/group_catalog.h"
#include "tools/constant_generators/published_tables.h"
#include "tools/constant_generators/safer_tables.h"

namespace vantorel::generators {

std::vector<ConstantGroup> BlockCipherGroups() {
  std::vector<ConstantGroup> groups;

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

  // KASUMI's key constants C1..C8 are 16-bit words, stored two a word like S7 and S9.
  const std::uint16_t kasumiConstants[8] = {0x0123, 0x4567, 0x89AB, 0xCDEF,
                                            0xFEDC, 0xBA98, 0x7654, 0x3210};
  groups.push_back(
      {"kasumi",
       "KASUMI (S7, S9 and key constants, 16-bit entries)",
       {"KASUMI (3GPP TS 35.202, the A5/3 and UEA1/UIA1 cipher): the S-boxes S7 and S9",
        "and the key schedule constants C1..C8, 16-bit entries two a word, as",
        "implementations keep them."},
       {{"S-box S7[0..127] (7-bit values), two entries a word",
         PackSixteenBit(KasumiS7().data(), 128)},
        {"S-box S9[0..511] (9-bit values), two entries a word",
         PackSixteenBit(KasumiS9().data(), 512)},
        {"key schedule constants C1..C8, two entries a word",
         PackSixteenBit(kasumiConstants, 8)}}});
  return groups;
}

}  // namespace vantorel::generators
