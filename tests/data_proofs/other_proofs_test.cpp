// Base64 and the Mersenne Twisters run with their groups' values: RFC 4648's examples
// for the alphabet, and for the twisters the sequences of the C++ library (whose
// 10000th outputs the C++ standard fixes) and of the authors' init_by_array programs.
#include <gtest/gtest.h>

#include <random>

#include "tests/data_proofs/catalog_access.h"

namespace vantorel::data_proofs {
namespace {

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

std::string WordsAsText(const std::vector<std::uint32_t>& words) {
  std::string text;
  for (std::uint32_t w : words) {
    for (int i = 0; i < 4; ++i) text += static_cast<char>((w >> (8 * i)) & 0xFF);
  }
  return text;
}

TEST(OtherProofs, Base64AlphabetEncodesRfc4648Examples) {
  const std::string alphabet = WordsAsText(BlockValues("base64", 0, 16));
  ASSERT_EQ(alphabet.size(), 64u);
  struct Case {
    const char *plain, *encoded;
  };
  for (const Case& c : {Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                        Case{"foobar", "Zm9vYmFy"}}) {
    EXPECT_EQ(Base64(alphabet, TextBytes(c.plain)), c.encoded);
  }
  // Every 6-bit value maps to a distinct character: the bytes 00 10 83 10 51 87 ...
  // spell the alphabet itself.
  Bytes all;
  for (unsigned i = 0; i < 64; i += 4) {
    const std::uint32_t chunk = (i << 18) | ((i + 1) << 12) | ((i + 2) << 6) | (i + 3);
    for (int k = 2; k >= 0; --k) all.push_back(static_cast<std::uint8_t>(chunk >> (8 * k)));
  }
  EXPECT_EQ(Base64(alphabet, all),
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
  std::string urlSafe = alphabet.substr(0, 60) + WordsAsText(BlockValues("base64", 1, 1));
  EXPECT_EQ(Base64(urlSafe, BytesOfHex("fbff")), "-_8=");
}

// MT19937 with the group's constants in place of the usual literals.
class Twister32 {
 public:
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
    index_ = 624;
  }
  void SeedByArray(const std::vector<std::uint32_t>& key, std::uint32_t start,
                   std::uint32_t m1, std::uint32_t m2) {
    Seed(start);
    std::uint32_t i = 1, j = 0;
    for (std::size_t k = std::max<std::size_t>(624, key.size()); k > 0; --k) {
      mt_[i] = (mt_[i] ^ ((mt_[i - 1] ^ (mt_[i - 1] >> 30)) * m1)) + key[j] + j;
      if (++i >= 624) {
        mt_[0] = mt_[623];
        i = 1;
      }
      if (++j >= key.size()) j = 0;
    }
    for (std::size_t k = 623; k > 0; --k) {
      mt_[i] = (mt_[i] ^ ((mt_[i - 1] ^ (mt_[i - 1] >> 30)) * m2)) - i;
      if (++i >= 624) {
        mt_[0] = mt_[623];
        i = 1;
      }
    }
    mt_[0] = 0x80000000u;
    index_ = 624;
  }
  std::uint32_t Next() {
    if (index_ >= 624) {
      for (std::size_t k = 0; k < 624; ++k) {
        const std::uint32_t y = (mt_[k] & 0x80000000u) | (mt_[(k + 1) % 624] & 0x7FFFFFFFu);
        mt_[k] = mt_[(k + 397) % 624] ^ (y >> 1) ^ ((y & 1) ? a_ : 0);
      }
      index_ = 0;
    }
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
  for (std::uint32_t expected : {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u}) {
    EXPECT_EQ(twister.Next(), expected);
  }
}

// MT19937-64 likewise.
class Twister64 {
 public:
  Twister64(std::uint64_t a, std::uint64_t d, std::uint64_t b, std::uint64_t c,
            std::uint64_t multiplier)
      : a_(a), d_(d), b_(b), c_(c), multiplier_(multiplier) {}
  void Seed(std::uint64_t seed) {
    mt_[0] = seed;
    for (std::uint64_t i = 1; i < 312; ++i) {
      mt_[i] = multiplier_ * (mt_[i - 1] ^ (mt_[i - 1] >> 62)) + i;
    }
    index_ = 312;
  }
  void SeedByArray(const std::vector<std::uint64_t>& key, std::uint64_t start,
                   std::uint64_t m1, std::uint64_t m2) {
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
        const std::uint64_t y =
            (mt_[k] & 0xFFFFFFFF80000000ull) | (mt_[(k + 1) % 312] & 0x7FFFFFFFull);
        mt_[k] = mt_[(k + 156) % 312] ^ (y >> 1) ^ ((y & 1) ? a_ : 0);
      }
      index_ = 0;
    }
    std::uint64_t y = mt_[index_++];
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
  for (std::uint64_t expected : {7266447313870364031ull, 4946485549665804864ull,
                                 16945909448695747420ull, 16394063075524226720ull,
                                 4873882236456199058ull}) {
    EXPECT_EQ(twister.Next(), expected);
  }
}

}  // namespace
}  // namespace vantorel::data_proofs
