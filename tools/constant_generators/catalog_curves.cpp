/*
 * Builds the elliptic-curve part of a constant catalogue: named groups, each made of labelled
 * blocks of 32-bit words. CurveGroups fetches each curve's parameters once and writes them out in
 * several number layouts, so the same number can turn up in more than one group. The two
 * Weierstrass curves go through a shared helper that is handed the layout as a function, while the
 * Curve25519 and Ed25519 groups are written in place, with two local lambdas for the split-limb
 * forms.
 */
#include "tools/constant_generators/curve_parameters.h"
#include "tools/constant_generators/hash_constants.h"
#include "tools/constant_generators/group_catalog.h"
#include "tools/constant_generators/modular_arithmetic.h"

namespace vantorel::generators {
namespace {

using WordsOf = std::vector<std::uint32_t> (*)(const BigUnsigned&, std::size_t);

// Taking the layout as a function pointer lets one builder yield both the limb group and the byte
// group of a curve, with the same blocks in the same order. A further layout only has to match the
// WordsOf signature. The count of 8 is in 32-bit words, which gives 256 bits for each number.
ConstantGroup Weierstrass(std::string stem, std::string name, std::vector<std::string> about,
                          const WeierstrassCurve& c, bool withB, WordsOf words) {
  ConstantGroup group{std::move(stem), std::move(name), std::move(about), {}};
  group.blocks.push_back({"field prime p", words(c.p, 8)});
  // secp256k1 passes false here: its b is 7, which as eight limbs would be one 7 and seven zeros.
  if (withB) group.blocks.push_back({"coefficient b", words(c.b, 8)});
  group.blocks.push_back({"base point x", words(c.gx, 8)});
  group.blocks.push_back({"base point y", words(c.gy, 8)});
  group.blocks.push_back({"group order n", words(c.n, 8)});
  return group;
}

}  // namespace

std::vector<ConstantGroup> CurveGroups() {
  std::vector<ConstantGroup> groups;
  const char* limbNote =
      "each number as eight 32-bit limbs, least significant first (also "
      "the words of 64-bit limbs).";
  const char* byteNote =
      "each number as 32 big-endian bytes, most significant first, as "
      "encodings and byte tables hold it.";
  const auto p256 = NistP256();
  groups.push_back(Weierstrass("p256_limbs", "NIST P-256 (little-endian 32-bit limbs)",
                               {"NIST P-256 (secp256r1, prime256v1): p, b, the base point and the "
                                "order,",
                                limbNote},
                               p256, true, Limbs));
  groups.push_back(Weierstrass("p256_bytes", "NIST P-256 (big-endian bytes)",
                               {"NIST P-256 (secp256r1, prime256v1): p, b, the base point and the "
                                "order,",
                                byteNote},
                               p256, true, BigEndianByteWords));
  const auto k1 = Secp256k1();
  groups.push_back(Weierstrass("secp256k1_limbs", "secp256k1 (little-endian 32-bit limbs)",
                               {"secp256k1 (Bitcoin's curve, b = 7): p, the base point and the "
                                "order,",
                                limbNote},
                               k1, false, Limbs));
  groups.push_back(Weierstrass("secp256k1_bytes", "secp256k1 (big-endian bytes)",
                               {"secp256k1 (Bitcoin's curve, b = 7): p, the base point and the "
                                "order,",
                                byteNote},
                               k1, false, BigEndianByteWords));
  // A and a24 go in as one-word blocks without a layout function, since each is far below 2^32:
  // (486662 - 2) / 4 = 121665.
  const auto c = Curve25519();
  // X25519's ladder and Ed25519's point arithmetic share no constant: a group each.
  groups.push_back(
      {"curve25519",
       "Curve25519 (Montgomery constants, 32-bit words)",
       {"Curve25519 (X25519, RFC 7748): the Montgomery coefficient A and the ladder's",
        "constant (A - 2) / 4. p = 2^255 - 19 is all 0xFFFFFFFF but its ends, so it",
        "tells nothing and is not listed."},
       {{"Montgomery coefficient A = 486662", {c.a}},
        {"ladder constant (A - 2) / 4 = 121665", {c.a24}}}});
  groups.push_back(
      {"ed25519",
       "Ed25519 (little-endian 32-bit words)",
       {"Ed25519 (RFC 8032): the group order and the curve's d, 2d, base point and",
        "sqrt(-1), each number as little-endian 32-bit words as the curve encodes it."},
       {{"group order L = 2^252 + 27742317777372353535851937790883648493", Limbs(c.order, 8)},
        {"d = -121665/121666", Limbs(c.d, 8)},
        {"2d", Limbs(c.twoD, 8)},
        {"base point x", Limbs(c.baseX, 8)},
        {"base point y = 4/5", Limbs(c.baseY, 8)},
        {"sqrt(-1) = 2^((p - 1) / 4)", Limbs(c.sqrtMinusOne, 8)}}});

  // The field elements Ed25519's formulas use, in the two limb forms of fast code:
  // five unsigned 51-bit limbs in 64-bit words, and ten signed limbs of 26 and 25 bits
  // alternately in 32-bit words, each brought into [-2^(w-1), 2^(w-1)) by carries.
  auto radix51 = [](const BigUnsigned& x) {
    // Limb i holds bits 51i to 51i + 50, so limb 1 is bits 51 to 101 and the five limbs end at bit
    // 254. Low64 brings along bits of the next limb, which the mask clears. Halves then turns five
    // limbs into ten 32-bit words.
    std::vector<std::uint64_t> limbs;
    for (unsigned i = 0; i < 5; ++i) limbs.push_back((x >> (51 * i)).Low64() & ((1ull << 51) - 1));
    return Halves(limbs);
  };
  auto radix25 = [](const BigUnsigned& x) {
    // Each offset is the sum of the widths before it: 26, 26 + 25 = 51, 51 + 26 = 77. The last
    // limb starts at 230 and is 25 bits wide, so the ten cover exactly 255 bits. The table and the
    // width rule below must change together.
    static constexpr unsigned kOffset[10] = {0, 26, 51, 77, 102, 128, 153, 179, 204, 230};
    std::int64_t h[10];
    for (unsigned i = 0; i < 10; ++i) {
      const unsigned width = (i % 2 == 0) ? 26 : 25;
      h[i] = static_cast<std::int64_t>((x >> kOffset[i]).Low64() & ((1ull << width) - 1));
    }
    // Rounding carries, upward; the top limb's carry comes back times 19 (2^255 = 19).
    for (unsigned pass = 0; pass < 3; ++pass) {
      // One pass is not enough: the 19 added to h[0] at its end can lift that limb out of range
      // again, and only another pass carries it onward.
      for (unsigned i = 0; i < 10; ++i) {
        const unsigned width = (i % 2 == 0) ? 26 : 25;
        // Adding half the limb's range before the shift rounds to nearest. With width 26 and h =
        // 2^26 - 1 the carry is 1, which leaves h = -1 and adds 1 to the next limb; the number as
        // a whole keeps its value.
        const std::int64_t carry = (h[i] + (std::int64_t{1} << (width - 1))) >> width;
        h[i] -= carry * (std::int64_t{1} << width);
        if (i == 9) {
          h[0] += 19 * carry;
        } else {
          h[i + 1] += carry;
        }
      }
    }
    std::vector<std::uint32_t> words;
    // The cast wraps modulo 2^32, so a limb of -1 is stored as 0xFFFFFFFF.
    for (std::int64_t limb : h) words.push_back(static_cast<std::uint32_t>(limb));
    return words;
  };
  groups.push_back(
      {"ed25519_51",
       "Ed25519 (d, 2d and square root of -1, 51-bit limbs)",
       {"Ed25519's d, 2d and sqrt(-1) as code with 64-bit limbs keeps them: five",
        "51-bit limbs, least significant first, each 64-bit word as its low and high half."},
       {{"d in 51-bit limbs (low, high half)", radix51(c.d)},
        {"2d in 51-bit limbs (low, high half)", radix51(c.twoD)},
        {"sqrt(-1) in 51-bit limbs (low, high half)", radix51(c.sqrtMinusOne)}}});
  groups.push_back(
      {"ed25519_25",
       "Ed25519 (d, 2d and square root of -1, 25.5-bit limbs)",
       {"Ed25519's d, 2d and sqrt(-1) as code with 32-bit limbs keeps them: ten signed",
        "limbs of 26 and 25 bits alternately (two's complement words), least",
        "significant first, each within [-2^(w-1), 2^(w-1))."},
       {{"d in 25.5-bit limbs", radix25(c.d)},
        {"2d in 25.5-bit limbs", radix25(c.twoD)},
        {"sqrt(-1) in 25.5-bit limbs", radix25(c.sqrtMinusOne)}}});
  return groups;
}

}  // namespace vantorel::generators
