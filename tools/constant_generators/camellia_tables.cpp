#include "tools/constant_generators/camellia_tables.h"

#include "tools/constant_generators/big_number.h"
#include "tools/constant_generators/published_tables.h"

namespace vantorel::generators {

std::vector<std::uint32_t> CamelliaSpTables() {
  const auto& s1 = CamelliaS1();
  auto rotl8 = [](unsigned x, unsigned n) { return ((x << n) | (x >> (8 - n))) & 0xFF; };
  std::vector<std::uint32_t> tables(1024);
  for (unsigned x = 0; x < 256; ++x) {
    const std::uint32_t a = s1[x], b = rotl8(s1[x], 1), c = rotl8(s1[x], 7), d = s1[rotl8(x, 1)];
    tables[x] = (a << 24) | (a << 16) | (a << 8);
    tables[256 + x] = (b << 16) | (b << 8) | b;
    tables[512 + x] = (c << 24) | (c << 8) | c;
    tables[768 + x] = (d << 24) | (d << 16) | d;
  }
  return tables;
}

std::vector<std::uint64_t> CamelliaSigmas() {
  std::vector<std::uint64_t> sigmas;
  for (std::uint32_t p : {2u, 3u, 5u, 7u, 11u, 13u}) {
    // floor(sqrt(p) * 2^68) holds the whole part above the 68 fraction bits; the
    // 64 bits below the first hexadecimal digit of the fraction are the sigma.
    const BigUnsigned scaled = IntegerRoot(BigUnsigned(p) << 136, 2);
    sigmas.push_back(scaled.Low64());
  }
  return sigmas;
}

}  // namespace vantorel::generators
