#include "tools/constant_generators/curve_parameters.h"
#include "tools/constant_generators/group_catalog.h"
#include "tools/constant_generators/modular_arithmetic.h"

namespace vantorel::generators {
namespace {

using WordsOf = std::vector<std::uint32_t> (*)(const BigUnsigned&, std::size_t);

ConstantGroup Weierstrass(std::string stem, std::string name, std::vector<std::string> about,
                          const WeierstrassCurve& c, bool withB, WordsOf words) {
  ConstantGroup group{std::move(stem), std::move(name), std::move(about), {}};
  group.blocks.push_back({"field prime p", words(c.p, 8)});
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
  return groups;
}

}  // namespace vantorel::generators
