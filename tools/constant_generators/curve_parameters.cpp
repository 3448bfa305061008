/*
 * Fills in curve parameters, the two Weierstrass curves mostly from hex literals and Curve25519
 * mostly by arithmetic modulo p. In the latter p has to be set first, because the derived field
 * elements are reduced by it.
 */
#include "tools/constant_generators/curve_parameters.h"

#include "tools/constant_generators/modular_arithmetic.h"

namespace vantorel::generators {

WeierstrassCurve NistP256() {
  WeierstrassCurve c;
  c.p = BigUnsigned::FromHex("ffffffff00000001000000000000000000000000ffffffffffffffffffffffff");
  // The curve's a is -3, held as its residue p - 3.
  c.a = c.p - BigUnsigned(3);
  c.b = BigUnsigned::FromHex("5ac635d8aa3a93e7b3ebbd55769886bc651d06b0cc53b0f63bce3c3e27d2604b");
  c.n = BigUnsigned::FromHex("ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551");
  c.gx = BigUnsigned::FromHex("6b17d1f2e12c4247f8bce6e563a440f277037d812deb33a0f4a13945d898c296");
  c.gy = BigUnsigned::FromHex("4fe342e2fe1a7f9b8ee7eb4a7c0f9e162bce33576b315ececbb6406837bf51f5");
  return c;
}

WeierstrassCurve Secp256k1() {
  WeierstrassCurve c;
  c.p = BigUnsigned::FromHex("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFEFFFFFC2F");
  c.a = BigUnsigned(0);
  c.b = BigUnsigned(7);
  c.n = BigUnsigned::FromHex("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFEBAAEDCE6AF48A03BBFD25E8CD0364141");
  c.gx = BigUnsigned::FromHex("79BE667EF9DCBBAC55A06295CE870B07029BFCDB2DCE28D959F2815B16F81798");
  c.gy = BigUnsigned::FromHex("483ADA7726A3C4655DA4FBFC0E1108A8FD17B448A68554199C47D08FFB10D4B8");
  return c;
}

Curve25519Parameters Curve25519() {
  Curve25519Parameters c;
  c.p = BigUnsigned::PowerOfTwo(255) - BigUnsigned(19);
  c.a = 486662;
  // The division is exact: 486660 / 4 = 121665.
  c.a24 = (c.a - 2) / 4;
  c.order =
      BigUnsigned::FromHex("1000000000000000000000000000000014DEF9DEA2F79CD65812631A5CF5D3ED");
  const BigUnsigned minus121665 = c.p - BigUnsigned(121665);
  // Division in the field is multiplication by the inverse, so this is -121665/121666 with the
  // numerator held as p - 121665.
  c.d = ModMul(minus121665, ModInverse(BigUnsigned(121666), c.p), c.p);
  c.twoD = ModAdd(c.d, c.d, c.p);
  c.baseY = ModMul(BigUnsigned(4), ModInverse(BigUnsigned(5), c.p), c.p);
  // The curve equation gives x only up to sign, so y = 4/5 does not settle it. This literal is the
  // even one of the two roots.
  c.baseX =
      BigUnsigned::FromHex("216936D3CD6E53FEC0A4E231FDD6DC5C692CC7609525A7B2C9562D608F25D51A");
  // p is 5 modulo 8, so 2 is not a square and 2^((p - 1) / 2) is -1; half that exponent gives a
  // root of -1. The shift by 2 is exact, as p - 1 is divisible by 4.
  c.sqrtMinusOne = ModPow(BigUnsigned(2), (c.p - BigUnsigned(1)) >> 2, c.p);
  return c;
}

}  // namespace vantorel::generators
