#include "tests/data_proofs/kalyna_implementation.h"

#include <vector>

#include "tests/data_proofs/byte_order.h"
#include "tests/data_proofs/table_cipher_implementations.h"

namespace vantorel::data_proofs {
namespace {

using State = std::vector<std::uint64_t>;  // the block's columns, little-endian words

unsigned ByteOf(std::uint64_t word, unsigned k) { return (word >> (8 * k)) & 0xFF; }

std::uint64_t SwapHalves(std::uint64_t word) { return word << 32 | word >> 32; }

class Kalyna {
 public:
  Kalyna(const KalynaTables& tables, std::size_t columns) : tables_(tables), columns_(columns) {}

  // Table k of T0..T7 (or IT0..IT7) at x.
  std::uint64_t T(unsigned k, unsigned x) const {
    return k < 4 ? tables_.t[256 * k + x] : SwapHalves(tables_.t[256 * (k - 4) + x]);
  }
  std::uint64_t It(unsigned k, unsigned x) const {
    return k < 4 ? tables_.it[256 * k + x] : SwapHalves(tables_.it[256 * (k - 4) + x]);
  }
  unsigned Pi(unsigned k, unsigned x) const {
    return PackedByte(tables_.sboxes, 256 * (k % 4) + x);
  }
  unsigned InversePi(unsigned k, unsigned x) const {
    return PackedByte(tables_.inverseSboxes, 256 * (k % 4) + x);
  }

  // Row k moves k * columns / 8 columns on: byte k of column j comes from column
  // j - shift (to encrypt) or j + shift (to decrypt).
  std::size_t From(std::size_t j, unsigned k, bool forward) const {
    const std::size_t shift = k * columns_ / 8;
    return forward ? (j + columns_ - shift) % columns_ : (j + shift) % columns_;
  }

  // Substitution, row shift and column mixing, through T.
  State Round(const State& x) const {
    State y(columns_, 0);
    for (std::size_t j = 0; j < columns_; ++j) {
      for (unsigned k = 0; k < 8; ++k) y[j] ^= T(k, ByteOf(x[From(j, k, true)], k));
    }
    return y;
  }
  // Inverse row shift, inverse substitution and inverse mixing, through IT.
  State InverseRound(const State& x) const {
    State y(columns_, 0);
    for (std::size_t j = 0; j < columns_; ++j) {
      for (unsigned k = 0; k < 8; ++k) y[j] ^= It(k, ByteOf(x[From(j, k, false)], k));
    }
    return y;
  }
  // The inverse mixing alone: IT at pi_k[x] cancels the inverse S-box it holds.
  State InverseMix(const State& x) const {
    State y(columns_, 0);
    for (std::size_t j = 0; j < columns_; ++j) {
      for (unsigned k = 0; k < 8; ++k) y[j] ^= It(k, Pi(k, ByteOf(x[j], k)));
    }
    return y;
  }
  State InverseSubstitute(const State& x) const {
    State y(columns_, 0);
    for (std::size_t j = 0; j < columns_; ++j) {
      for (unsigned k = 0; k < 8; ++k) {
        y[j] |= std::uint64_t{InversePi(k, ByteOf(x[From(j, k, false)], k))} << (8 * k);
      }
    }
    return y;
  }

  std::size_t columns() const { return columns_; }

 private:
  const KalynaTables& tables_;
  std::size_t columns_;
};

State Add(State x, const State& k) {
  for (std::size_t j = 0; j < x.size(); ++j) x[j] += k[j];
  return x;
}
State Subtract(State x, const State& k) {
  for (std::size_t j = 0; j < x.size(); ++j) x[j] -= k[j];
  return x;
}
State Xor(State x, const State& k) {
  for (std::size_t j = 0; j < x.size(); ++j) x[j] ^= k[j];
  return x;
}

State Words(const Bytes& bytes, std::size_t from, std::size_t count) {
  State words(count);
  for (std::size_t j = 0; j < count; ++j)
    words[j] = LoadLittleEndian(bytes.data() + from + 8 * j, 8);
  return words;
}

// Round keys 0..R of the key schedule.
std::vector<State> RoundKeys(const Kalyna& cipher, const Bytes& key) {
  const std::size_t nb = cipher.columns(), nk = key.size() / 8;
  const unsigned rounds = nk == 2 ? 10 : nk == 4 ? 14 : 18;
  const State whole = Words(key, 0, nk);
  const State ka = Words(key, 0, nb), ko = nk == nb ? ka : Words(key, 8 * nb, nb);
  // The intermediate key from a state holding the block and key lengths.
  State kt(nb, 0);
  kt[0] = nb + nk + 1;
  kt = Xor(cipher.Round(Add(kt, ka)), ko);
  kt = cipher.Round(Add(cipher.Round(kt), ka));
  std::vector<State> keys(rounds + 1);
  for (unsigned step = 0; 2 * step <= rounds; ++step) {
    State constant = kt;
    for (auto& word : constant) word += std::uint64_t{0x0001000100010001} << step;
    // The key turned by one word every round pair (keys as long as the block) or every
    // two pairs, which take its halves in turn.
    const std::size_t turn = nk == nb ? step : step / 2;
    const std::size_t offset = nk == nb ? 0 : (step % 2) * nb;
    State id(nb);
    for (std::size_t j = 0; j < nb; ++j) id[j] = whole[(j + offset + turn) % nk];
    const State t = Xor(cipher.Round(Add(id, constant)), constant);
    keys[2 * step] = Add(cipher.Round(t), constant);
    if (2 * step == rounds) break;
    // The odd key: the even one's bytes rotated by 2 * nb + 3 places.
    const std::size_t length = 8 * nb, by = 2 * nb + 3;
    Bytes even, odd(length);
    for (const auto word : keys[2 * step]) AppendLittleEndian(even, word, 8);
    for (std::size_t b = 0; b < length; ++b) odd[b] = even[(b + by) % length];
    keys[2 * step + 1] = Words(odd, 0, nb);
  }
  return keys;
}

Bytes BlockBytes(const State& state) {
  Bytes out;
  for (const auto word : state) AppendLittleEndian(out, word, 8);
  return out;
}

}  // namespace

// Key added mod 2^64 per column, rounds with the key XORed, the last with it added.
Bytes KalynaEncrypt(const KalynaTables& tables, const Bytes& key, const Bytes& block) {
  const Kalyna cipher(tables, block.size() / 8);
  const auto keys = RoundKeys(cipher, key);
  State state = Add(Words(block, 0, cipher.columns()), keys[0]);
  for (std::size_t r = 1; r + 1 < keys.size(); ++r) state = Xor(cipher.Round(state), keys[r]);
  return BlockBytes(Add(cipher.Round(state), keys.back()));
}

// The equivalent inverse: the middle keys taken through the inverse mixing, so that
// each round is one pass through IT.
Bytes KalynaDecrypt(const KalynaTables& tables, const Bytes& key, const Bytes& block) {
  const Kalyna cipher(tables, block.size() / 8);
  const auto keys = RoundKeys(cipher, key);
  State state = cipher.InverseMix(Subtract(Words(block, 0, cipher.columns()), keys.back()));
  for (std::size_t r = keys.size() - 2; r >= 1; --r) {
    state = Xor(cipher.InverseRound(state), cipher.InverseMix(keys[r]));
  }
  return BlockBytes(Subtract(cipher.InverseSubstitute(state), keys[0]));
}

}  // namespace vantorel::data_proofs
