// Camellia's lookup tables and key schedule constants: SP1110, SP0222, SP3033 and
// SP4404 built from the published s1 by the rules s2 = s1 <<< 1, s3 = s1 >>> 1,
// s4(x) = s1(x <<< 1), and the sigmas cut from the square roots of the first six
// primes. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace vantorel::generators {

// SP1110, SP0222, SP3033, SP4404: 1024 words; SP1110[x] has s1(x) in its three high
// bytes, SP0222 s2 in its three low, SP3033 s3 in all but the second, SP4404 s4 in all
// but the third.
std::vector<std::uint32_t> CamelliaSpTables();
// Sigma1..Sigma6: hexadecimal digits 2 to 17 of the fractions of sqrt(2, 3, 5, 7, 11, 13).
std::vector<std::uint64_t> CamelliaSigmas();

}  // namespace vantorel::generators
