/*
 * Builds the groups for two Base64 alphabets, two Mersenne Twisters and several hash functions,
 * and returns them as one vector. Most values are literals, but TextWords turns the alphabets into
 * words and a loop computes the FNV offset bases. A block holds 32-bit words only, so 64-bit
 * constants go through Halves first. Common and repeated values stay in the lists here, because
 * dropping them is the work of Ship.
 */
#include <string>

#include "tools/constant_generators/group_catalog.h"
#include "tools/constant_generators/hash_constants.h"
#include "tools/constant_generators/text_words.h"

namespace vantorel::generators {

// Groups are filled by position as fileStem, name, about, blocks, and blocks as description,
// values. The first two are both strings, so swapping them would still compile.
std::vector<ConstantGroup> OtherGroups() {
  std::vector<ConstantGroup> groups;
  // The two alphabets differ only in their last word: each is a group of its own, so
  // that an encoder of either shows whole.
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01234567";
  // The shared prefix has 60 characters, exactly 15 words, so the four that follow fill a word of
  // their own: 0x2F2B3938 here, 0x5F2D3938 for the URL-safe text.
  groups.push_back(
      {"base64",
       "Base64 (standard alphabet, text)",
       {"The Base64 alphabet (RFC 4648, section 4) as the little-endian words of its",
        "text, as an encoder's table of 64 characters is stored."},
       {{"alphabet A-Z a-z 0-9 + / as words; all but the last also the URL-safe alphabet's",
         TextWords(letters + "89+/")}}});
  groups.push_back(
      {"base64_url",
       "Base64 (URL-safe alphabet, text)",
       {"The URL-safe Base64 alphabet (RFC 4648, section 5) as the little-endian words",
        "of its text; only its last word, 8 9 - _, differs from the standard alphabet."},
       {{"alphabet A-Z a-z 0-9 - _ as words; all but the last also the standard alphabet's",
         TextWords(letters + "89-_")}}});

  // The Mersenne Twister's constants are its definition (Matsumoto and Nishimura,
  // 1998); the proofs run the generator with them against the C++ library's.
  groups.push_back(
      {"mt19937",
       "Mersenne Twister MT19937 (32-bit words)",
       {"MT19937, the 32-bit Mersenne Twister: twist matrix, tempering masks and the",
        "constants of both seeding routines."},
       {{"twist matrix A", {0x9908B0DFu}},
        {"tempering masks B and C", {0x9D2C5680u, 0xEFC60000u}},
        {"seeding: multiplier 1812433253 and the default seed 5489", {0x6C078965u, 5489u}},
        {"init_by_array: start seed 19650218 and multipliers 1664525, 1566083941",
         {19650218u, 1664525u, 1566083941u}}}});
  // The twist matrix becomes 0xA96619E9, 0xB5026F5A. Some halves are too common for Ship to keep:
  // both halves of mask D are 0x55555555, and the low half of mask C and the high half of the seed
  // 19650218 are 0.
  groups.push_back(
      {"mt19937_64",
       "Mersenne Twister MT19937-64 (64-bit words)",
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

  // FNV's offset bases are themselves FNV-0 hashes of Landon Curt Noll's signature.
  const char* signature = "chongo <Landon Curt Noll> /\\../\\";
  std::uint32_t basis32 = 0;
  std::uint64_t basis64 = 0;
  // FNV-0 starts at zero and multiplies before it XORs; unsigned wrap-around supplies the
  // reduction modulo 2^32 and 2^64. The first byte, 0x63, leaves 0x63, and the second, 0x68, makes
  // the 32-bit value 0x63 * 0x01000193 ^ 0x68 = 0x63009BB1. The results are 0x811C9DC5 and
  // 0xCBF29CE484222325.
  for (const char* c = signature; *c; ++c) {
    basis32 = (basis32 * 0x01000193u) ^ static_cast<unsigned char>(*c);
    basis64 = (basis64 * 0x100000001B3ull) ^ static_cast<unsigned char>(*c);
  }
  // The 64-bit prime splits into 0x1B3 and 0x100. The high half is a single bit, so only 0x1B3
  // gets through Ship.
  groups.push_back(
      {"fnv",
       "FNV-1 / FNV-1a (32- and 64-bit words)",
       {"The Fowler-Noll-Vo hashes, 32 and 64 bits: offset bases (the FNV-0 hash of",
        "\"chongo <Landon Curt Noll> /\\../\\\") and primes, 64-bit words as low and high half."},
       {{"32-bit offset basis", {basis32}},
        {"32-bit prime 16777619 = 2^24 + 2^8 + 0x93", {0x01000193u}},
        {"64-bit offset basis (low, high half)", Halves({basis64})},
        {"64-bit prime 2^40 + 2^8 + 0xB3 (low, high half)", Halves({0x100000001B3ull})}}});
  groups.push_back(
      {"murmur3",
       "MurmurHash3 x86_32 (32-bit words)",
       {"MurmurHash3's 32-bit variant: the block multipliers, the mixing addend and the",
        "finalizer's multipliers."},
       {{"block multipliers c1, c2", {0xCC9E2D51u, 0x1B873593u}},
        {"mixing addend n", {0xE6546B64u}},
        {"finalizer multipliers", {0x85EBCA6Bu, 0xC2B2AE35u}}}});
  groups.push_back({"xxhash32",
                    "xxHash32 (32-bit words)",
                    {"xxHash's 32-bit variant: its five primes."},
                    {{"primes PRIME32_1..PRIME32_5",
                      {0x9E3779B1u, 0x85EBCA77u, 0xC2B2AE3Du, 0x27D4EB2Fu, 0x165667B1u}}}});
  // The high halves of these primes are the five xxHash32 primes in another order. Ship looks for
  // repeats within one group only, so both groups keep them, and data that holds this whole group
  // also holds all of xxhash32's values.
  groups.push_back({"xxhash64",
                    "xxHash64 (64-bit words)",
                    {"xxHash's 64-bit variant: its five primes, each as low and high half."},
                    {{"primes PRIME64_1..PRIME64_5 (low, high half)",
                      Halves({0x9E3779B185EBCA87ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                              0x85EBCA77C2B2AE63ull, 0x27D4EB2F165667C5ull})}}});
  // The first eight characters, "somepseu", give 0x736F6D6570736575, so the block starts with
  // 0x70736575 and then 0x736F6D65.
  groups.push_back(
      {"siphash",
       "SipHash (64-bit words)",
       {"SipHash's initial state: the text \"somepseudorandomlygeneratedbytes\" as four",
        "big-endian 64-bit words, each stored as its low and high 32-bit half."},
       {{"initial state v0..v3 (low, high half)",
         Halves({0x736F6D6570736575ull, 0x646F72616E646F6Dull, 0x6C7967656E657261ull,
                 0x7465646279746573ull})}}});
  return groups;
}

}  // namespace vantorel::generators
