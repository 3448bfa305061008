// The curve groups hold valid domain parameters: read back from the groups' words, the
// base points lie on their curves and the group orders send them to the neutral point
// (n * G = O), so no word of p, b, G or n can be wrong. Both word layouts of P-256 and
// secp256k1 give the same numbers.
#include <gtest/gtest.h>

#include "tests/data_proofs/catalog_access.h"
#include "tools/constant_generators/modular_arithmetic.h"

namespace vantorel::data_proofs {
namespace {

using generators::BigUnsigned;
using generators::ModAdd;
using generators::ModMul;
using generators::ModSub;

BigUnsigned NumberFromLimbs(const std::vector<std::uint32_t>& limbs) {
  return generators::FromLimbs(limbs);
}

BigUnsigned NumberFromBigEndianWords(const std::vector<std::uint32_t>& words) {
  std::vector<std::uint32_t> limbs;
  for (std::size_t i = words.size(); i-- > 0;) {
    const std::uint32_t w = words[i];
    limbs.push_back((w >> 24) | ((w >> 8) & 0xFF00) | ((w << 8) & 0xFF0000) | (w << 24));
  }
  return generators::FromLimbs(limbs);
}

// Jacobian coordinates over GF(p) of y^2 = x^3 + a x + b; Z = 0 is the neutral point.
struct Jacobian {
  BigUnsigned x, y, z;
};

class WeierstrassArithmetic {
 public:
  WeierstrassArithmetic(BigUnsigned p, BigUnsigned a) : p_(std::move(p)), a_(std::move(a)) {}

  Jacobian Double(const Jacobian& q) const {
    if (q.z.IsZero() || q.y.IsZero()) return {BigUnsigned(1), BigUnsigned(1), BigUnsigned()};
    const BigUnsigned yy = Mul(q.y, q.y);
    const BigUnsigned s = Mul(BigUnsigned(4), Mul(q.x, yy));
    const BigUnsigned zz = Mul(q.z, q.z);
    const BigUnsigned m = Add(Mul(BigUnsigned(3), Mul(q.x, q.x)), Mul(a_, Mul(zz, zz)));
    const BigUnsigned x = Sub(Mul(m, m), Add(s, s));
    const BigUnsigned y = Sub(Mul(m, Sub(s, x)), Mul(BigUnsigned(8), Mul(yy, yy)));
    return {x, y, Mul(BigUnsigned(2), Mul(q.y, q.z))};
  }

  Jacobian Add(const Jacobian& q, const Jacobian& r) const {
    if (q.z.IsZero()) return r;
    if (r.z.IsZero()) return q;
    const BigUnsigned qz2 = Mul(q.z, q.z), rz2 = Mul(r.z, r.z);
    const BigUnsigned u1 = Mul(q.x, rz2), u2 = Mul(r.x, qz2);
    const BigUnsigned s1 = Mul(q.y, Mul(rz2, r.z)), s2 = Mul(r.y, Mul(qz2, q.z));
    if (u1 == u2) {
      if (s1 == s2) return Double(q);
      return {BigUnsigned(1), BigUnsigned(1), BigUnsigned()};
    }
    const BigUnsigned h = Sub(u2, u1), rr = Sub(s2, s1);
    const BigUnsigned hh = Mul(h, h), hhh = Mul(hh, h), u1hh = Mul(u1, hh);
    const BigUnsigned x = Sub(Sub(Mul(rr, rr), hhh), Add(u1hh, u1hh));
    const BigUnsigned y = Sub(Mul(rr, Sub(u1hh, x)), Mul(s1, hhh));
    return {x, y, Mul(h, Mul(q.z, r.z))};
  }

  Jacobian Multiply(const BigUnsigned& k, const Jacobian& g) const {
    Jacobian result{BigUnsigned(1), BigUnsigned(1), BigUnsigned()};
    for (unsigned bit = k.BitLength(); bit-- > 0;) {
      result = Double(result);
      if (k.Bit(bit)) result = Add(result, g);
    }
    return result;
  }

  bool OnCurve(const BigUnsigned& x, const BigUnsigned& y, const BigUnsigned& b) const {
    const BigUnsigned right = Add(Add(Mul(Mul(x, x), x), Mul(a_, x)), b);
    return Mul(y, y) == right;
  }

 private:
  BigUnsigned Mul(const BigUnsigned& a, const BigUnsigned& b) const { return ModMul(a, b, p_); }
  BigUnsigned Add(const BigUnsigned& a, const BigUnsigned& b) const { return ModAdd(a, b, p_); }
  BigUnsigned Sub(const BigUnsigned& a, const BigUnsigned& b) const { return ModSub(a, b, p_); }
  BigUnsigned p_, a_;
};

struct WeierstrassNumbers {
  BigUnsigned p, b, gx, gy, n;
};

WeierstrassNumbers ReadWeierstrass(const std::string& stem, bool withB, bool bigEndian) {
  auto number = [&](std::size_t block) {
    const auto& words = BlockValues(stem, block, 8);
    return bigEndian ? NumberFromBigEndianWords(words) : NumberFromLimbs(words);
  };
  WeierstrassNumbers c;
  std::size_t block = 0;
  c.p = number(block++);
  c.b = withB ? number(block++) : BigUnsigned(7);
  c.gx = number(block++);
  c.gy = number(block++);
  c.n = number(block++);
  return c;
}

TEST(CurveProofs, WeierstrassBasePointsLieOnTheirCurvesAndHaveTheirOrders) {
  struct Case {
    const char* stem;
    bool withB, bigEndian;
    std::uint32_t aBelowP;  // a = p - aBelowP, 0 meaning a = 0
    const char* pFormula;
  };
  const Case cases[] = {
      {"p256_limbs", true, false, 3, "2^256 - 2^224 + 2^192 + 2^96 - 1"},
      {"p256_bytes", true, true, 3, "2^256 - 2^224 + 2^192 + 2^96 - 1"},
      {"secp256k1_limbs", false, false, 0, "2^256 - 2^32 - 977"},
      {"secp256k1_bytes", false, true, 0, "2^256 - 2^32 - 977"},
  };
  const BigUnsigned p256 = BigUnsigned::PowerOfTwo(256) - BigUnsigned::PowerOfTwo(224) +
                           BigUnsigned::PowerOfTwo(192) + BigUnsigned::PowerOfTwo(96) -
                           BigUnsigned(1);
  const BigUnsigned pk1 =
      BigUnsigned::PowerOfTwo(256) - BigUnsigned::PowerOfTwo(32) - BigUnsigned(977);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stem);
    const auto curve = ReadWeierstrass(c.stem, c.withB, c.bigEndian);
    EXPECT_EQ(curve.p, c.aBelowP == 3 ? p256 : pk1) << c.pFormula;
    const BigUnsigned a = c.aBelowP == 0 ? BigUnsigned() : curve.p - BigUnsigned(c.aBelowP);
    const WeierstrassArithmetic arithmetic(curve.p, a);
    EXPECT_TRUE(arithmetic.OnCurve(curve.gx, curve.gy, curve.b));
    const Jacobian g{curve.gx, curve.gy, BigUnsigned(1)};
    EXPECT_TRUE(arithmetic.Multiply(curve.n, g).z.IsZero()) << "n * G is not the neutral point";
    EXPECT_FALSE(arithmetic.Multiply(curve.n - BigUnsigned(1), g).z.IsZero());
  }
}

TEST(CurveProofs, Curve25519AndEd25519Constants) {
  const BigUnsigned p = BigUnsigned::PowerOfTwo(255) - BigUnsigned(19);
  const std::uint32_t a = BlockValues("curve25519", 0, 1)[0];
  const std::uint32_t a24 = BlockValues("curve25519", 1, 1)[0];
  const BigUnsigned order = NumberFromLimbs(BlockValues("ed25519", 0, 8));
  const BigUnsigned d = NumberFromLimbs(BlockValues("ed25519", 1, 8));
  const BigUnsigned twoD = NumberFromLimbs(BlockValues("ed25519", 2, 8));
  const BigUnsigned x = NumberFromLimbs(BlockValues("ed25519", 3, 8));
  const BigUnsigned y = NumberFromLimbs(BlockValues("ed25519", 4, 8));
  const BigUnsigned i = NumberFromLimbs(BlockValues("ed25519", 5, 8));
  auto mul = [&](const BigUnsigned& u, const BigUnsigned& v) { return ModMul(u, v, p); };
  auto add = [&](const BigUnsigned& u, const BigUnsigned& v) { return ModAdd(u, v, p); };
  auto sub = [&](const BigUnsigned& u, const BigUnsigned& v) { return ModSub(u, v, p); };

  EXPECT_EQ(a24, (a - 2) / 4);
  EXPECT_EQ(mul(d, BigUnsigned(121666)), p - BigUnsigned(121665));
  EXPECT_EQ(twoD, add(d, d));
  EXPECT_EQ(mul(i, i), p - BigUnsigned(1));
  EXPECT_EQ(mul(y, BigUnsigned(5)), BigUnsigned(4));
  // -x^2 + y^2 = 1 + d x^2 y^2
  const BigUnsigned xx = mul(x, x), yy = mul(y, y);
  EXPECT_EQ(sub(yy, xx), add(BigUnsigned(1), mul(d, mul(xx, yy))));

  // L * B = (0, 1) on Ed25519, in extended coordinates with the unified addition that
  // uses 2d (complete on this curve, so it also doubles).
  struct Extended {
    BigUnsigned x, y, z, t;
  };
  auto edAdd = [&](const Extended& q, const Extended& r) {
    const BigUnsigned aa = mul(sub(q.y, q.x), sub(r.y, r.x));
    const BigUnsigned bb = mul(add(q.y, q.x), add(r.y, r.x));
    const BigUnsigned cc = mul(mul(q.t, twoD), r.t);
    const BigUnsigned dd = mul(add(q.z, q.z), r.z);
    const BigUnsigned e = sub(bb, aa), f = sub(dd, cc), g = add(dd, cc), h = add(bb, aa);
    return Extended{mul(e, f), mul(g, h), mul(f, g), mul(e, h)};
  };
  Extended result{BigUnsigned(), BigUnsigned(1), BigUnsigned(1), BigUnsigned()};
  const Extended base{x, y, BigUnsigned(1), mul(x, y)};
  for (unsigned bit = order.BitLength(); bit-- > 0;) {
    result = edAdd(result, result);
    if (order.Bit(bit)) result = edAdd(result, base);
  }
  EXPECT_TRUE(result.x.IsZero());
  EXPECT_EQ(result.y, result.z);

  // L * 9 on Curve25519 by the X25519 ladder with the group's (A - 2) / 4: the point at
  // infinity, Z = 0.
  const BigUnsigned u(9);
  BigUnsigned x2(1), z2, x3 = u, z3(1);
  for (unsigned bit = order.BitLength(); bit-- > 0;) {
    if (order.Bit(bit)) {
      std::swap(x2, x3);
      std::swap(z2, z3);
    }
    const BigUnsigned ap = add(x2, z2), aa = mul(ap, ap), bp = sub(x2, z2), bb = mul(bp, bp);
    const BigUnsigned e = sub(aa, bb), c = add(x3, z3), dm = sub(x3, z3);
    const BigUnsigned da = mul(dm, ap), cb = mul(c, bp);
    x3 = mul(add(da, cb), add(da, cb));
    z3 = mul(u, mul(sub(da, cb), sub(da, cb)));
    x2 = mul(aa, bb);
    z2 = mul(e, add(aa, mul(BigUnsigned(a24), e)));
    if (order.Bit(bit)) {
      std::swap(x2, x3);
      std::swap(z2, z3);
    }
  }
  EXPECT_TRUE(z2.IsZero());
  EXPECT_FALSE(x2.IsZero());
}

}  // namespace
}  // namespace vantorel::data_proofs

namespace vantorel::data_proofs {
namespace {

// Both limb forms of d, 2d and sqrt(-1) are, reduced mod p, the numbers of the Ed25519
// group that the curve tests above prove; the signed form's limbs also lie in their
// centred ranges, as the code that keeps them requires.
TEST(CurveProofs, Ed25519LimbFormsAreTheProvenFieldElements) {
  const BigUnsigned p = generators::BigUnsigned::PowerOfTwo(255) - BigUnsigned(19);
  // d, 2d and sqrt(-1) are blocks 1, 2 and 5 of the Ed25519 group.
  const std::size_t provenBlock[3] = {1, 2, 5};
  for (std::size_t block = 0; block < 3; ++block) {
    SCOPED_TRACE(block);
    const BigUnsigned proven = generators::FromLimbs(BlockValues("ed25519", provenBlock[block], 8));
    const auto& halves = BlockValues("ed25519_51", block, 10);
    BigUnsigned from51;
    for (std::size_t i = 5; i-- > 0;) {
      const std::uint64_t limb = (std::uint64_t{halves[2 * i + 1]} << 32) | halves[2 * i];
      EXPECT_LT(limb, std::uint64_t{1} << 51);
      from51 = (from51 << 51) + BigUnsigned(limb);
    }
    EXPECT_EQ(from51 % p, proven);

    static constexpr unsigned kOffset[10] = {0, 26, 51, 77, 102, 128, 153, 179, 204, 230};
    const auto& limbs = BlockValues("ed25519_25", block, 10);
    BigUnsigned positive, negative;
    for (unsigned i = 0; i < 10; ++i) {
      const std::int64_t limb = static_cast<std::int32_t>(limbs[i]);
      const std::int64_t half = std::int64_t{1} << ((i % 2 == 0) ? 25 : 24);
      EXPECT_TRUE(limb >= -half && limb < half) << i << ": " << limb;
      const BigUnsigned magnitude = BigUnsigned(static_cast<std::uint64_t>(limb < 0 ? -limb : limb))
                                    << kOffset[i];
      (limb < 0 ? negative : positive) += magnitude;
    }
    // p * 2^8 exceeds any sum of ten such limbs, so the difference stays positive.
    EXPECT_EQ((positive + (p << 8) - negative) % p, proven);
  }
}

}  // namespace
}  // namespace vantorel::data_proofs
