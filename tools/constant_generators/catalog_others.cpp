#include "tools/constant_generators/group_catalog.h"
#include "tools/constant_generators/hash_constants.h"
#include "tools/constant_generators/text_words.h"

namespace vantorel::generators {

std::vector<ConstantGroup> OtherGroups() {
  std::vector<ConstantGroup> groups;
  groups.push_back(
      {"base64",
       "Base64 alphabet",
       {"The Base64 alphabet (RFC 4648) as the little-endian words of its text, as an",
        "encoder's table of 64 characters is stored."},
       {{"alphabet A-Z a-z 0-9 + / as words",
         TextWords("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")},
        {"URL-safe alphabet's last word, 8 9 - _", TextWords("89-_")}}});

  // The Mersenne Twister's constants are its definition (Matsumoto and Nishimura,
  // 1998); the proofs run the generator with them against the C++ library's.
  groups.push_back(
      {"mt19937",
       "Mersenne Twister MT19937",
       {"MT19937, the 32-bit Mersenne Twister: twist matrix, tempering masks and the",
        "constants of both seeding routines."},
       {{"twist matrix A", {0x9908B0DFu}},
        {"tempering masks B and C", {0x9D2C5680u, 0xEFC60000u}},
        {"seeding: multiplier 1812433253 and the default seed 5489", {0x6C078965u, 5489u}},
        {"init_by_array: start seed 19650218 and multipliers 1664525, 1566083941",
         {19650218u, 1664525u, 1566083941u}}}});
  groups.push_back(
      {"mt19937_64",
       "Mersenne Twister MT19937-64",
       {"MT19937-64, the 64-bit Mersenne Twister: twist matrix, tempering masks and the",
        "seeding constants, each 64-bit word as its low and high 32-bit half."},
       {{"twist matrix A (low, high half)", Halves({0xB5026F5AA96619E9ull})},
        {"tempering masks D, B, C (low, high half)",
         Halves({0x5555555555555555ull, 0x71D67FFFEDA60000ull, 0xFFF7EEE000000000ull})},
        {"seeding multiplier 6364136223846793005 (low, high half); also the multiplier of "
         "Knuth's MMIX and PCG generators",
         Halves({6364136223846793005ull})},
        {"init_by_array: start seed 19650218 and multipliers 3935559000370003845, "
         "2862933555777941757 (low, high half)",
         Halves({19650218ull, 3935559000370003845ull, 2862933555777941757ull})}}});
  return groups;
}

}  // namespace vantorel::generators
