#include "tests/data_proofs/hight_implementation.h"

#include <array>

#include "tests/data_proofs/table_cipher_implementations.h"

namespace vantorel::data_proofs {

Bytes HightEncrypt(const HightTables& tables, const Bytes& key, const Bytes& block) {
  auto f0 = [&](unsigned x) { return unsigned{PackedByte(tables.f0, x)}; };
  auto f1 = [&](unsigned x) { return unsigned{PackedByte(tables.f1, x)}; };
  auto byte = [](unsigned x) { return static_cast<std::uint8_t>(x); };
  // Whitening keys: WK0..WK3 the key's bytes 12..15, WK4..WK7 its bytes 0..3. Round
  // keys: SK[16i + j] = K[(j - i) mod 8] + delta[16i + j], and with K[8..15] for the
  // second eight.
  std::array<std::uint8_t, 8> wk{};
  for (unsigned i = 0; i < 4; ++i) {
    wk[i] = key[12 + i];
    wk[4 + i] = key[i];
  }
  std::array<std::uint8_t, 128> sk{};
  for (unsigned i = 0; i < 8; ++i) {
    for (unsigned j = 0; j < 8; ++j) {
      sk[16 * i + j] = byte(key[(j + 8 - i) % 8] + PackedByte(tables.delta, 16 * i + j));
      sk[16 * i + j + 8] =
          byte(key[(j + 8 - i) % 8 + 8] + PackedByte(tables.delta, 16 * i + j + 8));
    }
  }
  std::array<std::uint8_t, 8> x{};
  for (unsigned i = 0; i < 8; ++i) x[i] = block[i];
  x[0] = byte(x[0] + wk[0]);
  x[2] ^= wk[1];
  x[4] = byte(x[4] + wk[2]);
  x[6] ^= wk[3];
  for (unsigned round = 0; round < 32; ++round) {
    const std::uint8_t* k = sk.data() + 4 * round;
    const std::uint8_t t0 = x[7] ^ byte(f0(x[6]) + k[3]);
    const std::uint8_t t2 = byte(x[1] + (f1(x[0]) ^ k[0]));
    const std::uint8_t t4 = x[3] ^ byte(f0(x[2]) + k[1]);
    const std::uint8_t t6 = byte(x[5] + (f1(x[4]) ^ k[2]));
    // Every round but the last turns the bytes one place.
    if (round < 31) {
      x = {t0, x[0], t2, x[2], t4, x[4], t6, x[6]};
    } else {
      x = {x[0], t2, x[2], t4, x[4], t6, x[6], t0};
    }
  }
  x[0] = byte(x[0] + wk[4]);
  x[2] ^= wk[5];
  x[4] = byte(x[4] + wk[6]);
  x[6] ^= wk[7];
  return Bytes(x.begin(), x.end());
}

}  // namespace vantorel::data_proofs
