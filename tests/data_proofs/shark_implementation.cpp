#include "tests/data_proofs/shark_implementation.h"

#include <array>

#include "tests/data_proofs/byte_order.h"
#include "tests/data_proofs/table_cipher_implementations.h"

namespace vantorel::data_proofs {
namespace {

constexpr unsigned kRounds = 6;
using RoundKeys = std::array<std::uint64_t, kRounds + 1>;

unsigned ByteOf(std::uint64_t word, unsigned j) { return (word >> (56 - 8 * j)) & 0xFF; }

// A round: byte j of the state (from the top) selects an entry of table j.
std::uint64_t Diffuse(std::span<const std::uint64_t> tables, std::uint64_t state) {
  std::uint64_t out = 0;
  for (unsigned j = 0; j < 8; ++j) out ^= tables[256 * j + ByteOf(state, j)];
  return out;
}

std::uint64_t Substitute(std::span<const std::uint32_t> sbox, std::uint64_t state) {
  std::uint64_t out = 0;
  for (unsigned j = 0; j < 8; ++j)
    out |= std::uint64_t{PackedByte(sbox, ByteOf(state, j))} << (56 - 8 * j);
  return out;
}

std::uint64_t Crypt(std::span<const std::uint64_t> tables, std::span<const std::uint32_t> sbox,
                    const RoundKeys& keys, std::uint64_t block) {
  std::uint64_t state = block ^ keys[0];
  for (unsigned r = 1; r < kRounds; ++r) state = Diffuse(tables, state) ^ keys[r];
  return Substitute(sbox, state) ^ keys[kRounds];
}

// The inverse diffusion applied to a word. Decryption table j holds column j of the
// inverse matrix times S^-1[x], so at x = S[a] it is that column times a.
std::uint64_t InverseDiffusion(const SharkTables& tables, std::uint64_t word) {
  std::uint64_t out = 0;
  for (unsigned j = 0; j < 8; ++j)
    out ^= tables.decryption[256 * j + PackedByte(tables.sbox, ByteOf(word, j))];
  return out;
}

// The last round has no diffusion, so its key is taken through the inverse matrix.
RoundKeys EncryptionKeys(const SharkTables& tables, const Bytes& key) {
  RoundKeys setup{};
  for (unsigned r = 0; r < kRounds; ++r) setup[r] = tables.encryption[r];
  setup[kRounds] = InverseDiffusion(tables, tables.encryption[kRounds]);
  RoundKeys keys{};
  std::uint64_t feedback = 0;
  for (unsigned r = 0; r <= kRounds; ++r) {
    std::uint64_t plain = 0;
    for (unsigned b = 0; b < 8; ++b) plain = plain << 8 | key[(8 * r + b) % key.size()];
    feedback = plain ^ Crypt(tables.encryption, tables.sbox, setup, feedback);
    keys[r] = feedback;
  }
  keys[kRounds] = InverseDiffusion(tables, keys[kRounds]);
  return keys;
}

Bytes BlockBytes(std::uint64_t word) {
  Bytes out;
  AppendBigEndian(out, word, 8);
  return out;
}

}  // namespace

Bytes SharkEncrypt(const SharkTables& tables, const Bytes& key, const Bytes& block) {
  return BlockBytes(Crypt(tables.encryption, tables.sbox, EncryptionKeys(tables, key),
                          LoadBigEndian64(block.data())));
}

// Decryption runs the rounds backwards with the inverse tables: the keys in reverse
// order, those between the first and the last through the inverse diffusion.
Bytes SharkDecrypt(const SharkTables& tables, const Bytes& key, const Bytes& block) {
  const RoundKeys forward = EncryptionKeys(tables, key);
  RoundKeys keys{};
  keys[0] = forward[kRounds];
  for (unsigned r = 1; r < kRounds; ++r) keys[r] = InverseDiffusion(tables, forward[kRounds - r]);
  keys[kRounds] = forward[0];
  return BlockBytes(
      Crypt(tables.decryption, tables.inverseSbox, keys, LoadBigEndian64(block.data())));
}

}  // namespace vantorel::data_proofs
