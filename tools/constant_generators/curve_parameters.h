// Domain parameters of the curves the database holds: NIST P-256's and secp256k1's as
// published (libgcrypt's curve table); for Curve25519 and Ed25519 what follows from their
// definitions (2^255 - 19, d = -121665/121666, y = 4/5, sqrt(-1)) and the published order
// and base point x. Pure functions; any thread.
#pragma once

#include "tools/constant_generators/big_number.h"

namespace vantorel::generators {

struct WeierstrassCurve {
  BigUnsigned p, a, b, gx, gy, n;  // y^2 = x^3 + a x + b over GF(p), base point G of order n
};
WeierstrassCurve NistP256();
WeierstrassCurve Secp256k1();

struct Curve25519Parameters {
  BigUnsigned p;             // 2^255 - 19
  std::uint32_t a;           // 486662, of v^2 = u^3 + A u^2 + u
  std::uint32_t a24;         // (A - 2) / 4 = 121665, the ladder's constant
  BigUnsigned order;         // L, the prime order of both base points
  BigUnsigned d;             // Ed25519's -121665/121666
  BigUnsigned twoD;          // 2d, which the extended-coordinate formulas use
  BigUnsigned baseX, baseY;  // Ed25519's base point, y = 4/5
  BigUnsigned sqrtMinusOne;  // 2^((p - 1) / 4)
};
Curve25519Parameters Curve25519();

}  // namespace vantorel::generators
