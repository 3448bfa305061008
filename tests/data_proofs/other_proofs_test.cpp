// Base64 and the Mersenne Twisters run with their groups' values: RFC 4648's examples
// for the alphabet, and for the twisters the sequences of the C++ library (whose
// 10000th outputs the C++ standard fixes) and of the authors' init_by_array programs.
#include <gtest/gtest.h>

#include <random>

#include "platform/little_endian.h"
#include "tests/data_proofs/catalog_access.h"

namespace vantorel::data_proofs {
namespace {

// Each group of up to three bytes is packed high byte first into 24 bits, with zeros for the
// absent ones, and cut into four 6-bit indexes. n input bytes give n + 1 characters, and '=' fills
// the rest: "f" is 0x66, so the chunk is 0x660000, the indexes are 25 and 32, and the result is
// "Zg==". The alphabet is indexed without a check, so it must hold 64 characters.
std::string Base64(const std::string& alphabet, const Bytes& data) {
  std::string out;
  for (std::size_t i = 0; i < data.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, data.size() - i);
    std::uint32_t chunk = 0;
    for (std::size_t k = 0; k < 3; ++k) chunk = (chunk << 8) | (k < n ? data[i + k] : 0);
    for (std::size_t k = 0; k < 4; ++k) {
      out += k <= n ? alphabet[(chunk >> (18 - 6 * k)) & 0x3F] : '=';
    }
  }
  return out;
}

// The low byte of each word comes first, so 16 words give the 64 characters in the order they are
// stored.
std::string WordsAsText(const std::vector<std::uint32_t>& words) {
  std::string text;
  for (std::uint32_t w : words) {
    for (int i = 0; i < 4; ++i) text += static_cast<char>((w >> (8 * i)) & 0xFF);
  }
  return text;
}

TEST(OtherProofs, Base64AlphabetEncodesRfc4648Examples) {
  const std::string alphabet = WordsAsText(BlockValues("base64", 0, 16));
  // An assertion rather than an expectation, because Base64 below indexes up to position 63.
  ASSERT_EQ(alphabet.size(), 64u);
  struct Case {
    const char *plain, *encoded;
  };
  for (const Case& c :
       {Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"}, Case{"foobar", "Zm9vYmFy"}}) {
    EXPECT_EQ(Base64(alphabet, TextBytes(c.plain)), c.encoded);
  }
  // Every 6-bit value maps to a distinct character: the bytes 00 10 83 10 51 87 ...
  // spell the alphabet itself.
  Bytes all;
  // Packs four consecutive values into 24 bits, which are then pushed high byte first, the order
  // in which Base64 reads them back. For i = 0 the chunk is 0x001083.
  for (unsigned i = 0; i < 64; i += 4) {
    const std::uint32_t chunk = (i << 18) | ((i + 1) << 12) | ((i + 2) << 6) | (i + 3);
    for (int k = 2; k >= 0; --k) all.push_back(static_cast<std::uint8_t>(chunk >> (8 * k)));
  }
  EXPECT_EQ(Base64(alphabet, all),
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
  const std::string urlSafe = WordsAsText(BlockValues("base64_url", 0, 16));
  // FB FF splits into the indexes 62, 63 and 60, so this short input reaches both characters in
  // which the URL alphabet differs from the standard one.
  EXPECT_EQ(Base64(urlSafe, BytesOfHex("fbff")), "-_8=");
  EXPECT_EQ(Base64(urlSafe, all),
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");
}

// MT19937 with the group's constants in place of the usual literals.
class Twister32 {
 public:
  // Seeds at once, so Next may be called straight after construction.
  Twister32(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t multiplier,
            std::uint32_t seed)
      : a_(a), b_(b), c_(c), multiplier_(multiplier) {
    Seed(seed);
  }
  void Seed(std::uint32_t seed) {
    mt_[0] = seed;
    for (std::uint32_t i = 1; i < 624; ++i) {
      mt_[i] = multiplier_ * (mt_[i - 1] ^ (mt_[i - 1] >> 30)) + i;
    }
    // Marks the whole block as used, so the next call of Next twists the state before it gives an
    // output.
    index_ = 624;
  }
  // Starts from Seed(start), then mixes the key in with m1 and stirs again with m2. The key must
  // not be empty, since key[0] is read in the first step.
  void SeedByArray(const std::vector<std::uint32_t>& key, std::uint32_t start, std::uint32_t m1,
                   std::uint32_t m2) {
    Seed(start);
    std::uint32_t i = 1, j = 0;
    // Taking the larger count uses each key word at least once and reaches each of the words 1 to
    // 623. With a key of four words, j goes round 156 times.
    for (std::size_t k = std::max<std::size_t>(624, key.size()); k > 0; --k) {
      mt_[i] = (mt_[i] ^ ((mt_[i - 1] ^ (mt_[i - 1] >> 30)) * m1)) + key[j] + j;
      if (++i >= 624) {
        // The step for word 1 reads word 0 as its predecessor, so the last word is copied there
        // before i wraps.
        mt_[0] = mt_[623];
        i = 1;
      }
      if (++j >= key.size()) j = 0;
    }
    // i carries on from the first pass and is not reset: after 624 steps it stands at 2. The 623
    // steps then visit each of the words 1 to 623 once.
    for (std::size_t k = 623; k > 0; --k) {
      mt_[i] = (mt_[i] ^ ((mt_[i - 1] ^ (mt_[i - 1] >> 30)) * m2)) - i;
      if (++i >= 624) {
        mt_[0] = mt_[623];
        i = 1;
      }
    }
    // Keeps the state from being all zero, from which the twist would give only zeros. Only the
    // top bit of the old word 0 enters the next twist, so its other bits can be dropped.
    mt_[0] = 0x80000000u;
    index_ = 624;
  }
  std::uint32_t Next() {
    if (index_ >= 624) {
      // The block is twisted in place and in rising order. From k = 227 on, the word 397 places
      // ahead wraps round to one already renewed, and the last step reads the new word 0. The
      // recurrence needs these new values, so the order matters.
      for (std::size_t k = 0; k < 624; ++k) {
        const std::uint32_t y = (mt_[k] & 0x80000000u) | (mt_[(k + 1) % 624] & 0x7FFFFFFFu);
        mt_[k] = mt_[(k + 397) % 624] ^ (y >> 1) ^ ((y & 1) ? a_ : 0);
      }
      index_ = 0;
    }
    // Tempering changes only the output. The state word stays as it is for the next twist.
    std::uint32_t y = mt_[index_++];
    y ^= y >> 11;
    y ^= (y << 7) & b_;
    y ^= (y << 15) & c_;
    return y ^ (y >> 18);
  }

 private:
  std::uint32_t a_, b_, c_, multiplier_;
  std::uint32_t mt_[624];
  std::size_t index_ = 624;
};

TEST(OtherProofs, Mt19937ConstantsReproduceTheStandardSequences) {
  const std::uint32_t a = BlockValues("mt19937", 0, 1)[0];
  // Block 1 holds the two tempering masks, block 2 the seeding multiplier and the default seed,
  // and block 3 the start value and the two multipliers for SeedByArray.
  const auto& masks = BlockValues("mt19937", 1, 2);
  const auto& seeding = BlockValues("mt19937", 2, 2);
  const auto& byArray = BlockValues("mt19937", 3, 3);
  Twister32 twister(a, masks[0], masks[1], seeding[0], seeding[1]);
  std::mt19937 library;  // default seed 5489
  std::uint32_t value = 0;
  for (int i = 0; i < 10000; ++i) {
    value = twister.Next();
    ASSERT_EQ(value, library()) << "output " << i;
  }
  EXPECT_EQ(value, 4123659995u);  // the C++ standard's required 10000th value
  // The authors' mt19937ar.out: init_by_array({0x123, 0x234, 0x345, 0x456}).
  twister.SeedByArray({0x123, 0x234, 0x345, 0x456}, byArray[0], byArray[1], byArray[2]);
  // SeedByArray rebuilds the whole state and the index, so the 10000 outputs drawn above have no
  // effect on these.
  for (std::uint32_t expected : {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u}) {
    EXPECT_EQ(twister.Next(), expected);
  }
}

// MT19937-64 likewise.
class Twister64 {
 public:
  // Unlike Twister32 this does not seed: Seed or SeedByArray must run before the first Next, as
  // mt_ has no values until then.
  Twister64(std::uint64_t a, std::uint64_t d, std::uint64_t b, std::uint64_t c,
            std::uint64_t multiplier)
      : a_(a), d_(d), b_(b), c_(c), multiplier_(multiplier) {}
  void Seed(std::uint64_t seed) {
    mt_[0] = seed;
    for (std::uint64_t i = 1; i < 312; ++i) {
      // The shift of 62 folds the top two bits down, as 30 does for 32-bit words.
      mt_[i] = multiplier_ * (mt_[i - 1] ^ (mt_[i - 1] >> 62)) + i;
    }
    index_ = 312;
  }
  // The same two passes as in Twister32, over 312 words. The key must not be empty here either.
  void SeedByArray(const std::vector<std::uint64_t>& key, std::uint64_t start, std::uint64_t m1,
                   std::uint64_t m2) {
    Seed(start);
    std::uint64_t i = 1, j = 0;
    for (std::size_t k = std::max<std::size_t>(312, key.size()); k > 0; --k) {
      mt_[i] = (mt_[i] ^ ((mt_[i - 1] ^ (mt_[i - 1] >> 62)) * m1)) + key[j] + j;
      if (++i >= 312) {
        mt_[0] = mt_[311];
        i = 1;
      }
      if (++j >= key.size()) j = 0;
    }
    for (std::size_t k = 311; k > 0; --k) {
      mt_[i] = (mt_[i] ^ ((mt_[i - 1] ^ (mt_[i - 1] >> 62)) * m2)) - i;
      if (++i >= 312) {
        mt_[0] = mt_[311];
        i = 1;
      }
    }
    mt_[0] = std::uint64_t{1} << 63;
    index_ = 312;
  }
  std::uint64_t Next() {
    if (index_ >= 312) {
      for (std::size_t k = 0; k < 312; ++k) {
        // Joins the upper 33 bits of one word to the lower 31 of the next.
        const std::uint64_t y =
            (mt_[k] & 0xFFFFFFFF80000000ull) | (mt_[(k + 1) % 312] & 0x7FFFFFFFull);
        // From k = 156 on, this reads words already renewed in the same pass, so the loop must run
        // upwards.
        mt_[k] = mt_[(k + 156) % 312] ^ (y >> 1) ^ ((y & 1) ? a_ : 0);
      }
      index_ = 0;
    }
    std::uint64_t y = mt_[index_++];
    // The first tempering step has a mask too, where the 32-bit generator uses a plain shift.
    y ^= (y >> 29) & d_;
    y ^= (y << 17) & b_;
    y ^= (y << 37) & c_;
    return y ^ (y >> 43);
  }

 private:
  std::uint64_t a_, d_, b_, c_, multiplier_;
  std::uint64_t mt_[312];
  std::size_t index_ = 312;
};

TEST(OtherProofs, Mt19937_64ConstantsReproduceTheStandardSequences) {
  const std::uint64_t a = JoinHalves(BlockValues("mt19937_64", 0, 2))[0];
  // Every two stored 32-bit words make one 64-bit value, so six words give the three masks, in the
  // order d, b, c.
  const auto masks = JoinHalves(BlockValues("mt19937_64", 1, 6));
  const std::uint64_t multiplier = JoinHalves(BlockValues("mt19937_64", 2, 2))[0];
  const auto byArray = JoinHalves(BlockValues("mt19937_64", 3, 6));
  ASSERT_EQ(masks.size(), 3u);
  ASSERT_EQ(byArray.size(), 3u);
  Twister64 twister(a, masks[0], masks[1], masks[2], multiplier);
  twister.Seed(5489);
  std::mt19937_64 library;
  std::uint64_t value = 0;
  for (int n = 0; n < 10000; ++n) {
    value = twister.Next();
    ASSERT_EQ(value, library()) << "output " << n;
  }
  EXPECT_EQ(value, 9981545732273789042ull);  // the C++ standard's required 10000th value
  // The authors' mt19937-64.out: init_by_array64({0x12345, 0x23456, 0x34567, 0x45678}).
  twister.SeedByArray({0x12345, 0x23456, 0x34567, 0x45678}, byArray[0], byArray[1], byArray[2]);
  for (std::uint64_t expected :
       {7266447313870364031ull, 4946485549665804864ull, 16945909448695747420ull,
        16394063075524226720ull, 4873882236456199058ull}) {
    EXPECT_EQ(twister.Next(), expected);
  }
}

// n must lie between 1 and 31, and between 1 and 63 in Rotl64: a rotation by 0 would shift by the
// full width, which is undefined.
std::uint32_t Rotl32(std::uint32_t x, unsigned n) { return (x << n) | (x >> (32 - n)); }
std::uint64_t Rotl64(std::uint64_t x, unsigned n) { return (x << n) | (x >> (64 - n)); }

TEST(OtherProofs, FnvBasesAndPrimesGiveTheReferenceHashes) {
  const std::uint32_t basis32 = BlockValues("fnv", 0, 1)[0];
  const std::uint32_t prime32 = BlockValues("fnv", 1, 1)[0];
  const std::uint64_t basis64 = JoinHalves(BlockValues("fnv", 2, 2))[0];
  const std::uint64_t prime64 = JoinHalves(BlockValues("fnv", 3, 2))[0];
  struct Case {
    const char* text;
    std::uint32_t fnv1, fnv1a;
    std::uint64_t fnv1_64, fnv1a_64;
  };
  for (const Case& c :
       {Case{"a", 0x050C5D7Eu, 0xE40C292Cu, 0xAF63BD4C8601B7BEull, 0xAF63DC4C8601EC8Cull},
        Case{"foobar", 0x31F0B262u, 0xBF9CF968u, 0x340D8765A4DDA9C2ull, 0x85944171F73967E8ull}}) {
    SCOPED_TRACE(c.text);
    std::uint32_t h1 = basis32, h1a = basis32;
    std::uint64_t h64 = basis64, h64a = basis64;
    for (std::uint8_t b : TextBytes(c.text)) {
      // FNV-1 multiplies before the XOR and FNV-1a after it. For "a" the 32-bit product is
      // 0x050C5D1F, and XOR with 0x61 gives the expected 0x050C5D7E.
      h1 = (h1 * prime32) ^ b;
      h1a = (h1a ^ b) * prime32;
      h64 = (h64 * prime64) ^ b;
      h64a = (h64a ^ b) * prime64;
    }
    EXPECT_EQ(h1, c.fnv1);
    EXPECT_EQ(h1a, c.fnv1a);
    EXPECT_EQ(h64, c.fnv1_64);
    EXPECT_EQ(h64a, c.fnv1a_64);
  }
}

TEST(OtherProofs, Murmur3ConstantsGiveTheReferenceHashes) {
  const auto& c = BlockValues("murmur3", 0, 2);
  const std::uint32_t n = BlockValues("murmur3", 1, 1)[0];
  const auto& fmix = BlockValues("murmur3", 2, 2);
  auto murmur = [&](const Bytes& data, std::uint32_t seed) {
    std::uint32_t h = seed;
    const std::size_t blocks = data.size() / 4;
    for (std::size_t i = 0; i < blocks; ++i) {
      h ^= Rotl32(LoadLittleEndian32(&data[4 * i]) * c[0], 15) * c[1];
      h = Rotl32(h, 13) * 5 + n;
    }
    std::uint32_t k = 0;
    // Gathers the one to three bytes after the last whole block as a little-endian number, from
    // the end backwards. For "hello" only data[4] is read and k is 0x6F; for "foo" k is 0x6F6F66.
    for (std::size_t i = data.size(); i-- > 4 * blocks;) k = (k << 8) | data[i];
    if (data.size() % 4 != 0) h ^= Rotl32(k * c[0], 15) * c[1];
    h ^= static_cast<std::uint32_t>(data.size());
    h ^= h >> 16;
    h *= fmix[0];
    h ^= h >> 13;
    h *= fmix[1];
    return h ^ (h >> 16);
  };
  // Empty input goes straight to the final mixing, so this checks the fmix pair alone. The seed is
  // 1 because a zero state would stay zero whatever the multipliers.
  EXPECT_EQ(murmur(TextBytes(""), 1), 0x514E28B7u);
  EXPECT_EQ(murmur(TextBytes("hello"), 0), 0x248BFA47u);
  EXPECT_EQ(murmur(TextBytes("foo"), 0), 0xF6A5C420u);
}

TEST(OtherProofs, XxHashPrimesGiveTheReferenceHashes) {
  const auto& p = BlockValues("xxhash32", 0, 5);
  auto xxh32 = [&](const Bytes& d) {
    std::size_t i = 0;
    std::uint32_t h;
    // Inputs of 16 bytes or more run through four accumulators. i then stays at the first byte not
    // yet read, and the tail loops go on from there.
    if (d.size() >= 16) {
      // The seed is zero throughout, so the start values are built from the primes alone. The last
      // is minus the first prime, modulo 2^32.
      std::uint32_t v[4] = {p[0] + p[1], p[1], 0, 0u - p[0]};
      for (; i + 16 <= d.size(); i += 16) {
        for (int k = 0; k < 4; ++k)
          v[k] = Rotl32(v[k] + LoadLittleEndian32(&d[i + 4 * k]) * p[1], 13) * p[0];
      }
      h = Rotl32(v[0], 1) + Rotl32(v[1], 7) + Rotl32(v[2], 12) + Rotl32(v[3], 18);
    } else {
      h = p[4];
    }
    h += static_cast<std::uint32_t>(d.size());
    for (; i + 4 <= d.size(); i += 4) h = Rotl32(h + LoadLittleEndian32(&d[i]) * p[2], 17) * p[3];
    for (; i < d.size(); ++i) h = Rotl32(h + d[i] * p[4], 11) * p[0];
    h ^= h >> 15;
    h *= p[1];
    h ^= h >> 13;
    h *= p[2];
    return h ^ (h >> 16);
  };
  const auto q = JoinHalves(BlockValues("xxhash64", 0, 10));
  ASSERT_EQ(q.size(), 5u);
  // One accumulator step, used for the 32-byte stripes and, with a zero accumulator, for merging
  // the four lanes and for the 8-byte tail words.
  auto round = [&](std::uint64_t acc, std::uint64_t lane) {
    return Rotl64(acc + lane * q[1], 31) * q[0];
  };
  auto xxh64 = [&](const Bytes& d) {
    std::size_t i = 0;
    std::uint64_t h;
    if (d.size() >= 32) {
      std::uint64_t v[4] = {q[0] + q[1], q[1], 0, 0 - q[0]};
      for (; i + 32 <= d.size(); i += 32) {
        for (int k = 0; k < 4; ++k) v[k] = round(v[k], LoadLittleEndian(&d[i + 8 * k], 8));
      }
      h = Rotl64(v[0], 1) + Rotl64(v[1], 7) + Rotl64(v[2], 12) + Rotl64(v[3], 18);
      for (std::uint64_t lane : v) h = (h ^ round(0, lane)) * q[0] + q[3];
    } else {
      h = q[4];
    }
    h += d.size();
    for (; i + 8 <= d.size(); i += 8)
      h = Rotl64(h ^ round(0, LoadLittleEndian(&d[i], 8)), 27) * q[0] + q[3];
    // Fewer than eight bytes are left here, so at most one 4-byte word fits and no loop is needed.
    if (i + 4 <= d.size()) {
      h = Rotl64(h ^ (std::uint64_t{LoadLittleEndian32(&d[i])} * q[0]), 23) * q[1] + q[2];
      i += 4;
    }
    for (; i < d.size(); ++i) h = Rotl64(h ^ (d[i] * q[4]), 11) * q[0];
    h ^= h >> 33;
    h *= q[1];
    h ^= h >> 29;
    h *= q[2];
    return h ^ (h >> 32);
  };
  struct Case {
    const char* text;
    std::uint32_t h32;
    std::uint64_t h64;
  };
  // The empty text reaches only the start value and the final mixing, and "abc" adds the byte
  // loop. The 39-byte text takes two stripes, one word and three bytes in the 32-bit hash, and one
  // stripe, one 4-byte word and three bytes in the 64-bit one.
  for (const Case& c :
       {Case{"", 0x02CC5D05u, 0xEF46DB3751D8E999ull},
        Case{"abc", 0x32D153FFu, 0x44BC2CF5AD770999ull},
        Case{"Nobody inspects the spammish repetition", 0xE2293B2Fu, 0xFBCEA83C8A378BF1ull}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(xxh32(TextBytes(c.text)), c.h32);
    EXPECT_EQ(xxh64(TextBytes(c.text)), c.h64);
  }
}

TEST(OtherProofs, SipHashInitialStateGivesThePapersVectors) {
  const auto v = JoinHalves(BlockValues("siphash", 0, 8));
  ASSERT_EQ(v.size(), 4u);
  // The four group values are XORed with the two key halves in turn. Each message word goes into
  // v3 before its two rounds and into v0 after them.
  auto siphash = [&](std::uint64_t k0, std::uint64_t k1, const Bytes& m) {
    std::uint64_t v0 = k0 ^ v[0], v1 = k1 ^ v[1], v2 = k0 ^ v[2], v3 = k1 ^ v[3];
    auto sipRound = [&] {
      v0 += v1;
      v1 = Rotl64(v1, 13);
      v1 ^= v0;
      v0 = Rotl64(v0, 32);
      v2 += v3;
      v3 = Rotl64(v3, 16);
      v3 ^= v2;
      v0 += v3;
      v3 = Rotl64(v3, 21);
      v3 ^= v0;
      v2 += v1;
      v1 = Rotl64(v1, 17);
      v1 ^= v2;
      v2 = Rotl64(v2, 32);
    };
    std::size_t i = 0;
    for (; i + 8 <= m.size(); i += 8) {
      const std::uint64_t word = LoadLittleEndian(&m[i], 8);
      v3 ^= word;
      sipRound();
      sipRound();
      v0 ^= word;
    }
    // The last word carries the length modulo 256 in its top byte and the zero to seven remaining
    // bytes below. For the 15-byte message it is 0x0F0E0D0C0B0A0908. It is mixed in even when no
    // bytes remain.
    std::uint64_t last = std::uint64_t{m.size() & 0xFF} << 56;
    if (i < m.size()) last |= LoadLittleEndian(&m[i], static_cast<unsigned>(m.size() - i));
    v3 ^= last;
    sipRound();
    sipRound();
    v0 ^= last;
    // Sets the closing rounds apart from the message rounds; four follow instead of two.
    v2 ^= 0xFF;
    for (int r = 0; r < 4; ++r) sipRound();
    return v0 ^ v1 ^ v2 ^ v3;
  };
  // The key bytes 00 to 0F, read as two little-endian words.
  const std::uint64_t k0 = 0x0706050403020100ull, k1 = 0x0F0E0D0C0B0A0908ull;
  Bytes fifteen;
  for (std::uint8_t b = 0; b < 15; ++b) fifteen.push_back(b);
  EXPECT_EQ(siphash(k0, k1, fifteen), 0xA129CA6149BE45E5ull);
  EXPECT_EQ(siphash(k0, k1, {}), 0x726FDB47DD0E0E31ull);
}

}  // namespace
}  // namespace vantorel::data_proofs
