// Arithmetic modulo a prime on BigUnsigned values, for curve constants that are
// defined as field elements (Ed25519's d, its base point's y) and for checking curve
// parameters. Slow but exact; pure functions, any thread.
#pragma once

#include "tools/constant_generators/big_number.h"

namespace vantorel::generators {

// Operands are reduced (below the modulus) and results are too.
BigUnsigned ModAdd(const BigUnsigned& a, const BigUnsigned& b, const BigUnsigned& m);
BigUnsigned ModSub(const BigUnsigned& a, const BigUnsigned& b, const BigUnsigned& m);
BigUnsigned ModMul(const BigUnsigned& a, const BigUnsigned& b, const BigUnsigned& m);
BigUnsigned ModPow(BigUnsigned base, const BigUnsigned& exponent, const BigUnsigned& m);
// The inverse modulo a prime m (Fermat), 0 for 0.
BigUnsigned ModInverse(const BigUnsigned& a, const BigUnsigned& m);
// The 32-bit limbs of `value`, least significant first, exactly `count` of them.
std::vector<std::uint32_t> Limbs(const BigUnsigned& value, std::size_t count);
// The words a little-endian machine reads from `value` stored as `count` * 4 big-endian
// bytes (most significant byte first).
std::vector<std::uint32_t> BigEndianByteWords(const BigUnsigned& value, std::size_t count);
// Inverse of Limbs.
BigUnsigned FromLimbs(const std::vector<std::uint32_t>& limbs);

}  // namespace vantorel::generators
