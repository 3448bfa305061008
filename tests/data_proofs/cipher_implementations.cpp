/*
 * Runs block ciphers and keystream generators from constant tables that the caller passes in, so
 * that a result shows whether the tables are right. Each public function stands alone: it expands
 * the key, loads the input in the cipher's byte order, runs the rounds and appends the resulting
 * words as bytes or returns them. Nothing is kept between calls, and the key schedule is rebuilt
 * each time. Keys, blocks and tables must have the lengths the cipher indexes. Small helpers for
 * rotation, packed byte tables, the RC5/RC6 schedule and the Serpent S-boxes are shared between
 * ciphers.
 */
#include "tests/data_proofs/cipher_implementations.h"

#include <algorithm>
#include <vector>

#include "tests/data_proofs/byte_order.h"

namespace vantorel::data_proofs {
namespace {

// Takes any count and reduces it modulo 32, so ciphers with data-dependent rotations can pass a
// whole word. Zero is returned early because a shift right by 32 is undefined.
std::uint32_t Rotl(std::uint32_t x, unsigned n) {
  n %= 32;
  return n == 0 ? x : (x << n) | (x >> (32 - n));
}

// Byte tables arrive four entries to a word, lowest byte first: index 5 is bits 8 to 15 of
// packed[1].
std::uint8_t PackedByte(Words packed, unsigned index) {
  return static_cast<std::uint8_t>(packed[index / 4] >> (8 * (index % 4)));
}

// The byte order of an AES word: byte 0 is the first in memory of the state column.
struct AesWordOrder {
  bool little;
  // For w = 0x11223344, byte 0 is 0x44 in the little-endian order and 0x11 in the big-endian one.
  // Place is the reverse move, and both must agree with Load and Store.
  unsigned Byte(std::uint32_t w, unsigned k) const {
    return (w >> (little ? 8 * k : 24 - 8 * k)) & 0xFF;
  }
  std::uint32_t Place(std::uint32_t b, unsigned k) const {
    return b << (little ? 8 * k : 24 - 8 * k);
  }
  std::uint32_t Load(const std::uint8_t* p) const {
    return little ? LoadLittleEndian32(p) : LoadBigEndian32(p);
  }
  void Store(Bytes& out, std::uint32_t w) const {
    little ? AppendLittleEndian(out, w, 4) : AppendBigEndian(out, w, 4);
  }
};

// The FIPS-197 key expansion on bytes; returns 4 * (rounds + 1) words of 4 bytes.
std::vector<std::array<std::uint8_t, 4>> AesExpandKey(const AesTables& t, const Bytes& key) {
  // A 16-byte key gives nk = 4, 10 rounds and 44 words; a 32-byte key gives nk = 8, 14 rounds and
  // 60 words.
  const std::size_t nk = key.size() / 4, rounds = nk + 6;
  std::vector<std::array<std::uint8_t, 4>> w(4 * (rounds + 1));
  for (std::size_t i = 0; i < nk; ++i) {
    for (int b = 0; b < 4; ++b) w[i][b] = key[4 * i + b];
  }
  for (std::size_t i = nk; i < w.size(); ++i) {
    auto temp = w[i - 1];
    if (i % nk == 0) {
      std::rotate(temp.begin(), temp.begin() + 1, temp.end());
      for (auto& b : temp) b = PackedByte(t.sbox, b);
      // The round constant is taken from the top byte of its table word. With nk = 4, word 4 uses
      // entry 0 and word 40 uses entry 9.
      temp[0] ^= static_cast<std::uint8_t>(t.roundConstants[i / nk - 1] >> 24);
    } else if (nk > 6 && i % nk == 4) {
      for (auto& b : temp) b = PackedByte(t.sbox, b);
    }
    for (int b = 0; b < 4; ++b) w[i][b] = w[i - nk][b] ^ temp[b];
  }
  return w;
}

}  // namespace

// Each T-table entry joins the S-box with the MixColumns product of one byte, so a full round is
// four lookups per column XORed with the round key. The last round has no MixColumns and so goes
// through the plain S-box.
Bytes AesEncrypt(const AesTables& t, const Bytes& key, const Bytes& block) {
  const AesWordOrder order{t.littleEndian};
  const auto expanded = AesExpandKey(t, key);
  std::vector<std::uint32_t> rk;
  for (const auto& w : expanded) rk.push_back(order.Load(w.data()));
  const std::size_t rounds = rk.size() / 4 - 1;
  std::uint32_t s[4], n[4];
  for (int i = 0; i < 4; ++i) s[i] = order.Load(&block[4 * i]) ^ rk[i];
  for (std::size_t r = 1; r < rounds; ++r) {
    // ShiftRows is done by the index: column i takes its byte k from column i + k, so column 3
    // takes byte 2 from column 1. Results go to n because later columns still read the old state.
    for (int i = 0; i < 4; ++i) {
      n[i] = rk[4 * r + i];
      for (unsigned k = 0; k < 4; ++k) n[i] ^= t.tTables[256 * k + order.Byte(s[(i + k) % 4], k)];
    }
    std::copy(n, n + 4, s);
  }
  Bytes out;
  for (int i = 0; i < 4; ++i) {
    std::uint32_t w = rk[4 * rounds + i];
    for (unsigned k = 0; k < 4; ++k)
      w ^= order.Place(PackedByte(t.sbox, order.Byte(s[(i + k) % 4], k)), k);
    order.Store(out, w);
  }
  return out;
}

// Here t.tTables must be the decryption tables, while t.sbox stays the forward S-box: the key
// expansion and the round key conversion both need it. The inverse S-box serves only the last
// round.
Bytes AesDecrypt(const AesTables& t, const Bytes& key, const Bytes& block) {
  const AesWordOrder order{t.littleEndian};
  const auto expanded = AesExpandKey(t, key);
  std::vector<std::uint32_t> ek;
  for (const auto& w : expanded) ek.push_back(order.Load(w.data()));
  const std::size_t rounds = ek.size() / 4 - 1;
  // The equivalent inverse cipher: round keys in reverse order, InvMixColumns applied
  // to all but the first and last, as Td[S[x]] gives it.
  std::vector<std::uint32_t> dk(ek.size());
  for (std::size_t r = 0; r <= rounds; ++r) {
    for (int i = 0; i < 4; ++i) {
      // Round keys are taken from the end: with 10 rounds, dk[0] to dk[3] are ek[40] to ek[43].
      std::uint32_t w = ek[4 * (rounds - r) + i];
      if (r != 0 && r != rounds) {
        std::uint32_t mixed = 0;
        // The forward S-box cancels the inverse substitution built into the decryption tables,
        // which leaves InvMixColumns alone.
        for (unsigned k = 0; k < 4; ++k)
          mixed ^= t.tTables[256 * k + PackedByte(t.sbox, order.Byte(w, k))];
        w = mixed;
      }
      dk[4 * r + i] = w;
    }
  }
  std::uint32_t s[4], n[4];
  for (int i = 0; i < 4; ++i) s[i] = order.Load(&block[4 * i]) ^ dk[i];
  for (std::size_t r = 1; r < rounds; ++r) {
    for (int i = 0; i < 4; ++i) {
      n[i] = dk[4 * r + i];
      // The rows shift the opposite way from encryption: column 0 takes its byte 1 from column 3.
      for (unsigned k = 0; k < 4; ++k)
        n[i] ^= t.tTables[256 * k + order.Byte(s[(i + 4 - k) % 4], k)];
    }
    std::copy(n, n + 4, s);
  }
  Bytes out;
  for (int i = 0; i < 4; ++i) {
    std::uint32_t w = dk[4 * rounds + i];
    for (unsigned k = 0; k < 4; ++k) {
      w ^= order.Place(PackedByte(t.inverseSbox, order.Byte(s[(i + 4 - k) % 4], k)), k);
    }
    order.Store(out, w);
  }
  return out;
}

// Works on copies of the P-array and S-boxes, because the key schedule overwrites every entry and
// the caller's tables must keep their initial values.
Bytes BlowfishEncrypt(Words pArray, Words sboxes, const Bytes& key, const Bytes& block) {
  std::vector<std::uint32_t> p(pArray.begin(), pArray.end()), s(sboxes.begin(), sboxes.end());
  // The four S-boxes lie one after the other, 256 words each. Additions wrap modulo 2^32, and the
  // order add, XOR, add matters.
  auto f = [&](std::uint32_t x) {
    return ((s[x >> 24] + s[256 + ((x >> 16) & 0xFF)]) ^ s[512 + ((x >> 8) & 0xFF)]) +
           s[768 + (x & 0xFF)];
  };
  auto encrypt = [&](std::uint32_t& l, std::uint32_t& r) {
    for (int i = 0; i < 16; ++i) {
      l ^= p[i];
      r ^= f(l);
      std::swap(l, r);
    }
    // Undoes the swap of the sixteenth round, after which the last two P words are applied.
    std::swap(l, r);
    r ^= p[16];
    l ^= p[17];
  };
  for (std::size_t i = 0, j = 0; i < 18; ++i) {
    std::uint32_t data = 0;
    // j runs on from one word to the next and wraps at the end of the key: with a 5-byte key the
    // second word starts at key[4] and continues with key[0].
    for (int k = 0; k < 4; ++k, j = (j + 1) % key.size()) data = (data << 8) | key[j];
    p[i] ^= data;
  }
  // The pair is not reset between encryptions: each one encrypts the previous output with the
  // entries replaced so far. Filling P takes 9 encryptions and the S-boxes 512, so the order of
  // both loops is part of the result.
  std::uint32_t l = 0, r = 0;
  for (std::size_t i = 0; i < 18; i += 2) {
    encrypt(l, r);
    p[i] = l;
    p[i + 1] = r;
  }
  for (std::size_t i = 0; i < 1024; i += 2) {
    encrypt(l, r);
    s[i] = l;
    s[i + 1] = r;
  }
  l = LoadBigEndian32(&block[0]);
  r = LoadBigEndian32(&block[4]);
  encrypt(l, r);
  Bytes out;
  AppendBigEndian(out, l, 4);
  AppendBigEndian(out, r, 4);
  return out;
}

// `subtract` moves the sum down instead of up. A constant and its two's complement negation
// therefore give the same ciphertext when the flag is opposite.
Pair TeaEncrypt(std::uint32_t delta, bool subtract, const Key128& k, Pair v) {
  std::uint32_t sum = 0;
  for (int i = 0; i < 32; ++i) {
    sum = subtract ? sum - delta : sum + delta;
    v[0] += ((v[1] << 4) + k[0]) ^ (v[1] + sum) ^ ((v[1] >> 5) + k[1]);
    v[1] += ((v[0] << 4) + k[2]) ^ (v[0] + sum) ^ ((v[0] >> 5) + k[3]);
  }
  return v;
}

// Undoes TeaEncrypt's adding form, last half-round first. finalSum must be 32 * delta modulo 2^32;
// for 0x9E3779B9 that is 0xC6EF3720. The sum drops at the end of a round because encryption raised
// it at the start.
Pair TeaDecrypt(std::uint32_t delta, std::uint32_t finalSum, const Key128& k, Pair v) {
  std::uint32_t sum = finalSum;
  for (int i = 0; i < 32; ++i) {
    v[1] -= ((v[0] << 4) + k[2]) ^ (v[0] + sum) ^ ((v[0] >> 5) + k[3]);
    v[0] -= ((v[1] << 4) + k[0]) ^ (v[1] + sum) ^ ((v[1] >> 5) + k[1]);
    sum -= delta;
  }
  return v;
}

// The sum moves between the two half-rounds: the first picks its key word by the low two bits of
// the old sum, the second by bits 11 and 12 of the new one. The very first half-round thus uses
// k[0] with a sum of zero.
Pair XteaEncrypt(std::uint32_t delta, const Key128& k, Pair v) {
  std::uint32_t sum = 0;
  for (int i = 0; i < 32; ++i) {
    v[0] += (((v[1] << 4) ^ (v[1] >> 5)) + v[1]) ^ (sum + k[sum & 3]);
    sum += delta;
    v[1] += (((v[0] << 4) ^ (v[0] >> 5)) + v[0]) ^ (sum + k[(sum >> 11) & 3]);
  }
  return v;
}

// Mirrors XteaEncrypt, so the sum has to drop between the two subtractions; finalSum is again 32 *
// delta modulo 2^32.
Pair XteaDecrypt(std::uint32_t delta, std::uint32_t finalSum, const Key128& k, Pair v) {
  std::uint32_t sum = finalSum;
  for (int i = 0; i < 32; ++i) {
    v[1] -= (((v[0] << 4) ^ (v[0] >> 5)) + v[0]) ^ (sum + k[(sum >> 11) & 3]);
    sum -= delta;
    v[0] -= (((v[1] << 4) ^ (v[1] >> 5)) + v[1]) ^ (sum + k[sum & 3]);
  }
  return v;
}

namespace {

// The RC5/RC6 key schedule: S[0] = P, S[i] = S[i-1] + Q, then 3 * max(t, c) mixing
// steps with the key's little-endian words.
std::vector<std::uint32_t> Rc5KeyTable(std::uint32_t p, std::uint32_t q, const Bytes& key,
                                       std::size_t t) {
  // An empty key still gets one zero word, which keeps the modulo by c below valid; a 5-byte key
  // gets two words.
  const std::size_t c = std::max<std::size_t>(1, (key.size() + 3) / 4);
  std::vector<std::uint32_t> l(c, 0);
  // Going from the last byte down leaves the first byte lowest: 01 02 03 04 05 becomes 0x04030201
  // and 0x00000005.
  for (std::size_t i = key.size(); i-- > 0;) l[i / 4] = (l[i / 4] << 8) + key[i];
  std::vector<std::uint32_t> s(t);
  s[0] = p;
  for (std::size_t i = 1; i < t; ++i) s[i] = s[i - 1] + q;
  std::uint32_t a = 0, b = 0;
  // RC5 with 26 table words and a 16-byte key makes 78 steps, three passes over the longer array.
  // a and b carry from step to step, so every entry depends on those before it.
  for (std::size_t k = 0, i = 0, j = 0; k < 3 * std::max(t, c); ++k) {
    a = s[i] = Rotl(s[i] + a + b, 3);
    // Uses the a just computed, both in the sum and in the rotation count, which Rotl reduces
    // modulo 32.
    b = l[j] = Rotl(l[j] + a + b, a + b);
    i = (i + 1) % t;
    j = (j + 1) % c;
  }
  return s;
}

}  // namespace

// Fixed at 12 rounds with 32-bit words, hence 26 table words: two added to the input and two for
// each round.
Bytes Rc5Encrypt(std::uint32_t p, std::uint32_t q, const Bytes& key, const Bytes& block) {
  const int rounds = 12;
  const auto s = Rc5KeyTable(p, q, key, 2 * rounds + 2);
  std::uint32_t a = LoadLittleEndian32(&block[0]) + s[0], b = LoadLittleEndian32(&block[4]) + s[1];
  for (int i = 1; i <= rounds; ++i) {
    // The second half-round must see the new a, both as operand and as rotation count.
    a = Rotl(a ^ b, b) + s[2 * i];
    b = Rotl(b ^ a, a) + s[2 * i + 1];
  }
  Bytes out;
  AppendLittleEndian(out, a, 4);
  AppendLittleEndian(out, b, 4);
  return out;
}

// Fixed at 20 rounds, hence 44 table words: s[0] and s[1] before the rounds, two for each round,
// and s[42] and s[43] after them. The schedule is the one RC5 uses, only longer.
Bytes Rc6Encrypt(std::uint32_t p, std::uint32_t q, const Bytes& key, const Bytes& block) {
  const int rounds = 20;
  const auto s = Rc5KeyTable(p, q, key, 2 * rounds + 4);
  std::uint32_t a = LoadLittleEndian32(&block[0]), b = LoadLittleEndian32(&block[4]),
                c = LoadLittleEndian32(&block[8]), d = LoadLittleEndian32(&block[12]);
  b += s[0];
  d += s[1];
  for (int i = 1; i <= rounds; ++i) {
    // The product wraps modulo 2^32. Rotating by 5 brings its top five bits to the bottom, where
    // they act as the rotation count for the other half.
    const std::uint32_t t = Rotl(b * (2 * b + 1), 5), u = Rotl(d * (2 * d + 1), 5);
    a = Rotl(a ^ t, u) + s[2 * i];
    c = Rotl(c ^ u, t) + s[2 * i + 1];
    // All four registers move one place left, so the next round's b and d are the words just left
    // unchanged or mixed; a has to be saved before it is overwritten.
    const std::uint32_t oldA = a;
    a = b;
    b = c;
    c = d;
    d = oldA;
  }
  a += s[2 * rounds + 2];
  c += s[2 * rounds + 3];
  Bytes out;
  for (std::uint32_t w : {a, b, c, d}) AppendLittleEndian(out, w, 4);
  return out;
}

namespace {

// The key words of a 32-byte key, or of a 16-byte key taken twice.
std::array<std::uint32_t, 8> KeyWords(const Bytes& key) {
  std::array<std::uint32_t, 8> words{};
  // The modulo makes a 16-byte key start over at its first byte from word 4 on. The key length
  // must be a nonzero multiple of four, or a load would run past its end.
  for (std::size_t i = 0; i < 8; ++i) words[i] = LoadLittleEndian32(&key[(4 * i) % key.size()]);
  return words;
}

}  // namespace

// The state is four constant words, eight key words, a 32-bit counter and a 12-byte nonce, in that
// order. The caller picks the constants that suit the key length.
Bytes ChaCha20Block(Words constants, const Bytes& key, std::uint32_t counter, const Bytes& nonce) {
  std::uint32_t x[16];
  const auto k = KeyWords(key);
  for (int i = 0; i < 4; ++i) x[i] = constants[i];
  for (int i = 0; i < 8; ++i) x[4 + i] = k[i];
  x[12] = counter;
  for (int i = 0; i < 3; ++i) x[13 + i] = LoadLittleEndian32(&nonce[4 * i]);
  std::uint32_t w[16];
  std::copy(x, x + 16, w);
  auto quarter = [&](int a, int b, int c, int d) {
    w[a] += w[b];
    w[d] = Rotl(w[d] ^ w[a], 16);
    w[c] += w[d];
    w[b] = Rotl(w[b] ^ w[c], 12);
    w[a] += w[b];
    w[d] = Rotl(w[d] ^ w[a], 8);
    w[c] += w[d];
    w[b] = Rotl(w[b] ^ w[c], 7);
  };
  // Ten passes are twenty rounds: the first four calls work on the columns, the next four on the
  // diagonals.
  for (int i = 0; i < 10; ++i) {
    quarter(0, 4, 8, 12);
    quarter(1, 5, 9, 13);
    quarter(2, 6, 10, 14);
    quarter(3, 7, 11, 15);
    quarter(0, 5, 10, 15);
    quarter(1, 6, 11, 12);
    quarter(2, 7, 8, 13);
    quarter(3, 4, 9, 14);
  }
  Bytes out;
  // Adds the starting state back in. The rounds alone can be run backwards, so without this sum
  // the key could be read off a block.
  for (int i = 0; i < 16; ++i) AppendLittleEndian(out, w[i] + x[i], 4);
  return out;
}

// Unlike ChaCha20, the constants sit on the diagonal (words 0, 5, 10 and 15), the counter has 64
// bits with its low word first, and the nonce has 8 bytes.
Bytes Salsa20Block(Words constants, const Bytes& key, std::uint64_t counter, const Bytes& nonce) {
  std::uint32_t x[16];
  const auto k = KeyWords(key);
  x[0] = constants[0];
  x[5] = constants[1];
  x[10] = constants[2];
  x[15] = constants[3];
  // The first half of the key goes to words 1 to 4 and the second to words 11 to 14, around the
  // nonce and counter.
  for (int i = 0; i < 4; ++i) {
    x[1 + i] = k[i];
    x[11 + i] = k[4 + i];
  }
  x[6] = LoadLittleEndian32(&nonce[0]);
  x[7] = LoadLittleEndian32(&nonce[4]);
  x[8] = static_cast<std::uint32_t>(counter);
  x[9] = static_cast<std::uint32_t>(counter >> 32);
  std::uint32_t w[16];
  std::copy(x, x + 16, w);
  // Each step reads the words changed just before it. The argument order matters too: every call
  // below starts at a diagonal word, for the columns as for the rows.
  auto quarter = [&](int a, int b, int c, int d) {
    w[b] ^= Rotl(w[a] + w[d], 7);
    w[c] ^= Rotl(w[b] + w[a], 9);
    w[d] ^= Rotl(w[c] + w[b], 13);
    w[a] ^= Rotl(w[d] + w[c], 18);
  };
  for (int i = 0; i < 10; ++i) {
    quarter(0, 4, 8, 12);
    quarter(5, 9, 13, 1);
    quarter(10, 14, 2, 6);
    quarter(15, 3, 7, 11);
    quarter(0, 1, 2, 3);
    quarter(5, 6, 7, 4);
    quarter(10, 11, 8, 9);
    quarter(15, 12, 13, 14);
  }
  Bytes out;
  for (int i = 0; i < 16; ++i) AppendLittleEndian(out, w[i] + x[i], 4);
  return out;
}

namespace {

// The standard's bit numbering: bit 1 is the most significant of `width` bits.
std::uint64_t Permute(std::uint64_t input, unsigned width, const std::uint8_t* table,
                      unsigned outputWidth) {
  std::uint64_t output = 0;
  for (unsigned k = 0; k < outputWidth; ++k) {
    // Entry 1 picks the top input bit, and the first entry ends up as the top output bit. Entries
    // must lie between 1 and `width`; they may repeat, which is how the 32-bit half grows to 48
    // bits.
    output = (output << 1) | ((input >> (width - table[k])) & 1);
  }
  return output;
}

}  // namespace

// Runs the DES rounds with the S-box step left to the caller. roundPiece gets a box number from 0
// to 7 and its six input bits, and must return that box's output already moved through the round's
// final permutation P, because the loop only XORs the eight pieces. One set of rounds can so test
// tables of different layouts.
std::uint64_t DesEncrypt(std::uint64_t key, std::uint64_t block, DesPiece roundPiece,
                         const void* tables) {
  static const std::uint8_t kIp[64] = {
      58, 50, 42, 34, 26, 18, 10, 2,  60, 52, 44, 36, 28, 20, 12, 4,  62, 54, 46, 38, 30, 22,
      14, 6,  64, 56, 48, 40, 32, 24, 16, 8,  57, 49, 41, 33, 25, 17, 9,  1,  59, 51, 43, 35,
      27, 19, 11, 3,  61, 53, 45, 37, 29, 21, 13, 5,  63, 55, 47, 39, 31, 23, 15, 7};
  static const std::uint8_t kE[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,
                                      8,  9,  10, 11, 12, 13, 12, 13, 14, 15, 16, 17,
                                      16, 17, 18, 19, 20, 21, 20, 21, 22, 23, 24, 25,
                                      24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
  static const std::uint8_t kPc1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                                        10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                                        63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                                        14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
  static const std::uint8_t kPc2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10,
                                        23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
                                        41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
                                        44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
  static const unsigned kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
  std::uint8_t finalPermutation[64];
  // Inverts the initial permutation instead of listing a second table: kIp[0] is 58, so entry 57
  // becomes 1.
  for (unsigned k = 0; k < 64; ++k) finalPermutation[kIp[k] - 1] = static_cast<std::uint8_t>(k + 1);

  // The 56 positions leave out every eighth key bit, the parity bits, so these have no effect and
  // are not checked.
  const std::uint64_t cd = Permute(key, 64, kPc1, 56);
  std::uint32_t c = static_cast<std::uint32_t>(cd >> 28),
                d = static_cast<std::uint32_t>(cd & 0xFFFFFFF);
  const std::uint64_t permuted = Permute(block, 64, kIp, 64);
  std::uint32_t l = static_cast<std::uint32_t>(permuted >> 32),
                r = static_cast<std::uint32_t>(permuted);
  for (unsigned round = 0; round < 16; ++round) {
    // The shifts add up to 28, the length of each half, and carry on from round to round.
    for (unsigned s = 0; s < kShifts[round]; ++s) {
      c = ((c << 1) | (c >> 27)) & 0xFFFFFFF;
      d = ((d << 1) | (d >> 27)) & 0xFFFFFFF;
    }
    const std::uint64_t subkey = Permute((std::uint64_t{c} << 28) | d, 56, kPc2, 48);
    const std::uint64_t mixed = Permute(r, 32, kE, 48) ^ subkey;
    std::uint32_t f = 0;
    for (unsigned box = 0; box < 8; ++box) {
      // Box 0 takes the top six of the 48 bits (shift 42), box 7 the lowest six (shift 0).
      f ^= roundPiece(tables, box, static_cast<unsigned>(mixed >> (42 - 6 * box)) & 0x3F);
    }
    const std::uint32_t next = l ^ f;
    l = r;
    r = next;
  }
  // The right half goes first, which undoes the swap of the last round.
  return Permute((std::uint64_t{r} << 32) | l, 64, finalPermutation, 64);
}

// Takes a 16-byte key and all eight S-boxes in one run of 2048 words. Boxes 5 to 8 serve only the
// key schedule, boxes 1 to 4 only the rounds.
Bytes Cast128Encrypt(Words sboxes, const Bytes& key, const Bytes& block) {
  // Boxes count from 1, as in the RFC. The index is masked here, so the rounds can pass a shifted
  // word such as i >> 16 as it is.
  auto S = [&](int box, unsigned index) { return sboxes[256 * (box - 1) + (index & 0xFF)]; };
  // The key schedule of RFC 2144, section 2.4: x and z are 16-byte buffers; each line
  // builds a word of one from the other and the S-boxes 5 to 8.
  std::uint8_t x[16], z[16];
  std::copy(key.begin(), key.begin() + 16, x);
  auto word = [](const std::uint8_t* b, int i) { return LoadBigEndian32(b + 4 * i); };
  auto put = [](std::uint8_t* b, int i, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b[4 * i + k] = static_cast<std::uint8_t>(v >> (24 - 8 * k));
  };
  std::uint32_t k[32];
  // The second pass goes on from the x the first one left. It must not be reset, or the rotation
  // keys k[16] to k[31] would equal the masking keys k[0] to k[15].
  for (int half = 0; half < 2; ++half) {
    std::uint32_t* out = k + 16 * half;
    put(z, 0, word(x, 0) ^ S(5, x[13]) ^ S(6, x[15]) ^ S(7, x[12]) ^ S(8, x[14]) ^ S(7, x[8]));
    // Reads bytes of z that the line before has just written, and so on down the block: these
    // lines cannot be reordered.
    put(z, 1, word(x, 2) ^ S(5, z[0]) ^ S(6, z[2]) ^ S(7, z[1]) ^ S(8, z[3]) ^ S(8, x[10]));
    put(z, 2, word(x, 3) ^ S(5, z[7]) ^ S(6, z[6]) ^ S(7, z[5]) ^ S(8, z[4]) ^ S(5, x[9]));
    put(z, 3, word(x, 1) ^ S(5, z[10]) ^ S(6, z[9]) ^ S(7, z[11]) ^ S(8, z[8]) ^ S(6, x[11]));
    out[0] = S(5, z[8]) ^ S(6, z[9]) ^ S(7, z[7]) ^ S(8, z[6]) ^ S(5, z[2]);
    out[1] = S(5, z[10]) ^ S(6, z[11]) ^ S(7, z[5]) ^ S(8, z[4]) ^ S(6, z[6]);
    out[2] = S(5, z[12]) ^ S(6, z[13]) ^ S(7, z[3]) ^ S(8, z[2]) ^ S(7, z[9]);
    out[3] = S(5, z[14]) ^ S(6, z[15]) ^ S(7, z[1]) ^ S(8, z[0]) ^ S(8, z[12]);
    put(x, 0, word(z, 2) ^ S(5, z[5]) ^ S(6, z[7]) ^ S(7, z[4]) ^ S(8, z[6]) ^ S(7, z[0]));
    put(x, 1, word(z, 0) ^ S(5, x[0]) ^ S(6, x[2]) ^ S(7, x[1]) ^ S(8, x[3]) ^ S(8, z[2]));
    put(x, 2, word(z, 1) ^ S(5, x[7]) ^ S(6, x[6]) ^ S(7, x[5]) ^ S(8, x[4]) ^ S(5, z[1]));
    put(x, 3, word(z, 3) ^ S(5, x[10]) ^ S(6, x[9]) ^ S(7, x[11]) ^ S(8, x[8]) ^ S(6, z[3]));
    out[4] = S(5, x[3]) ^ S(6, x[2]) ^ S(7, x[12]) ^ S(8, x[13]) ^ S(5, x[8]);
    out[5] = S(5, x[1]) ^ S(6, x[0]) ^ S(7, x[14]) ^ S(8, x[15]) ^ S(6, x[13]);
    out[6] = S(5, x[7]) ^ S(6, x[6]) ^ S(7, x[8]) ^ S(8, x[9]) ^ S(7, x[3]);
    out[7] = S(5, x[5]) ^ S(6, x[4]) ^ S(7, x[10]) ^ S(8, x[11]) ^ S(8, x[7]);
    put(z, 0, word(x, 0) ^ S(5, x[13]) ^ S(6, x[15]) ^ S(7, x[12]) ^ S(8, x[14]) ^ S(7, x[8]));
    put(z, 1, word(x, 2) ^ S(5, z[0]) ^ S(6, z[2]) ^ S(7, z[1]) ^ S(8, z[3]) ^ S(8, x[10]));
    put(z, 2, word(x, 3) ^ S(5, z[7]) ^ S(6, z[6]) ^ S(7, z[5]) ^ S(8, z[4]) ^ S(5, x[9]));
    put(z, 3, word(x, 1) ^ S(5, z[10]) ^ S(6, z[9]) ^ S(7, z[11]) ^ S(8, z[8]) ^ S(6, x[11]));
    out[8] = S(5, z[3]) ^ S(6, z[2]) ^ S(7, z[12]) ^ S(8, z[13]) ^ S(5, z[9]);
    out[9] = S(5, z[1]) ^ S(6, z[0]) ^ S(7, z[14]) ^ S(8, z[15]) ^ S(6, z[12]);
    out[10] = S(5, z[7]) ^ S(6, z[6]) ^ S(7, z[8]) ^ S(8, z[9]) ^ S(7, z[2]);
    out[11] = S(5, z[5]) ^ S(6, z[4]) ^ S(7, z[10]) ^ S(8, z[11]) ^ S(8, z[6]);
    put(x, 0, word(z, 2) ^ S(5, z[5]) ^ S(6, z[7]) ^ S(7, z[4]) ^ S(8, z[6]) ^ S(7, z[0]));
    put(x, 1, word(z, 0) ^ S(5, x[0]) ^ S(6, x[2]) ^ S(7, x[1]) ^ S(8, x[3]) ^ S(8, z[2]));
    put(x, 2, word(z, 1) ^ S(5, x[7]) ^ S(6, x[6]) ^ S(7, x[5]) ^ S(8, x[4]) ^ S(5, z[1]));
    put(x, 3, word(z, 3) ^ S(5, x[10]) ^ S(6, x[9]) ^ S(7, x[11]) ^ S(8, x[8]) ^ S(6, z[3]));
    out[12] = S(5, x[8]) ^ S(6, x[9]) ^ S(7, x[7]) ^ S(8, x[6]) ^ S(5, x[3]);
    out[13] = S(5, x[10]) ^ S(6, x[11]) ^ S(7, x[5]) ^ S(8, x[4]) ^ S(6, x[7]);
    out[14] = S(5, x[12]) ^ S(6, x[13]) ^ S(7, x[3]) ^ S(8, x[2]) ^ S(7, x[8]);
    out[15] = S(5, x[14]) ^ S(6, x[15]) ^ S(7, x[1]) ^ S(8, x[0]) ^ S(8, x[13]);
  }
  std::uint32_t l = LoadBigEndian32(&block[0]), r = LoadBigEndian32(&block[4]);
  for (int round = 0; round < 16; ++round) {
    const std::uint32_t km = k[round];
    // Only the low five bits of a rotation key count.
    const unsigned kr = k[16 + round] & 31;
    std::uint32_t f;
    // Three round functions take turns. They differ in how the masking key enters (add, XOR,
    // subtract) and in the order of the operations that join the four boxes; round 0 uses the
    // first kind and round 15 does again.
    switch (round % 3) {
      case 0: {
        const std::uint32_t i = Rotl(km + r, kr);
        f = ((S(1, i >> 24) ^ S(2, i >> 16)) - S(3, i >> 8)) + S(4, i);
        break;
      }
      case 1: {
        const std::uint32_t i = Rotl(km ^ r, kr);
        f = ((S(1, i >> 24) - S(2, i >> 16)) + S(3, i >> 8)) ^ S(4, i);
        break;
      }
      default: {
        const std::uint32_t i = Rotl(km - r, kr);
        f = ((S(1, i >> 24) + S(2, i >> 16)) ^ S(3, i >> 8)) - S(4, i);
        break;
      }
    }
    const std::uint32_t next = l ^ f;
    l = r;
    r = next;
  }
  Bytes out;
  // The halves are written in reverse, which undoes the last swap.
  AppendBigEndian(out, r, 4);
  AppendBigEndian(out, l, 4);
  return out;
}

// Covers 16-byte keys only, with 18 rounds and the first four sigma constants. The subkeys are all
// rotations of the key kl and of ka, a value derived from it.
Bytes Camellia128Encrypt(Words sp, std::span<const std::uint64_t> sigmas, const Bytes& key,
                         const Bytes& block) {
  // F as the reference code computes it from the four tables: two table sums, one
  // mixed into the other, one rotated.
  auto f = [&](std::uint64_t in, std::uint64_t k) {
    const std::uint64_t x = in ^ k;
    const std::uint32_t il = static_cast<std::uint32_t>(x >> 32),
                        ir = static_cast<std::uint32_t>(x);
    std::uint32_t yl = sp[ir & 0xFF] ^ sp[256 + (ir >> 24)] ^ sp[512 + ((ir >> 16) & 0xFF)] ^
                       sp[768 + ((ir >> 8) & 0xFF)];
    std::uint32_t yr = sp[il >> 24] ^ sp[256 + ((il >> 16) & 0xFF)] ^ sp[512 + ((il >> 8) & 0xFF)] ^
                       sp[768 + (il & 0xFF)];
    yl ^= yr;
    // Rotates yr right by 8 before mixing in yl, which already contains the old yr.
    yr = ((yr >> 8) | (yr << 24)) ^ yl;
    return (std::uint64_t{yl} << 32) | yr;
  };
  auto fl = [](std::uint64_t x, std::uint64_t k) {
    std::uint32_t xl = static_cast<std::uint32_t>(x >> 32), xr = static_cast<std::uint32_t>(x);
    const std::uint32_t kl = static_cast<std::uint32_t>(k >> 32),
                        kr = static_cast<std::uint32_t>(k);
    xr ^= Rotl(xl & kl, 1);
    xl ^= xr | kr;
    return (std::uint64_t{xl} << 32) | xr;
  };
  auto flInverse = [](std::uint64_t y, std::uint64_t k) {
    std::uint32_t yl = static_cast<std::uint32_t>(y >> 32), yr = static_cast<std::uint32_t>(y);
    const std::uint32_t kl = static_cast<std::uint32_t>(k >> 32),
                        kr = static_cast<std::uint32_t>(k);
    // Takes back the steps of fl in reverse order, so the left word must be restored before the
    // right one can be.
    yl ^= yr | kr;
    yr ^= Rotl(yl & kl, 1);
    return (std::uint64_t{yl} << 32) | yr;
  };
  struct U128 {
    std::uint64_t hi, lo;
  };
  // (v <<< n) of a 128-bit value, 0 <= n < 128.
  auto rotate = [](U128 v, unsigned n) {
    // A rotation by 64 or more swaps the halves first: 94 becomes a swap and a rotation by 30.
    // Zero returns early, since shifting a 64-bit half by 64 is undefined.
    if (n >= 64) {
      std::swap(v.hi, v.lo);
      n -= 64;
    }
    if (n == 0) return v;
    return U128{(v.hi << n) | (v.lo >> (64 - n)), (v.lo << n) | (v.hi >> (64 - n))};
  };
  const U128 kl{LoadBigEndian64(&key[0]), LoadBigEndian64(&key[8])};
  std::uint64_t d1 = kl.hi, d2 = kl.lo;
  d2 ^= f(d1, sigmas[0]);
  d1 ^= f(d2, sigmas[1]);
  // The key is mixed in again between the second and third F step; ka depends on this position.
  d1 ^= kl.hi;
  d2 ^= kl.lo;
  d2 ^= f(d1, sigmas[2]);
  d1 ^= f(d2, sigmas[3]);
  const U128 ka{d1, d2};
  auto left = [&](U128 v, unsigned n) { return rotate(v, n).hi; };
  auto right = [&](U128 v, unsigned n) { return rotate(v, n).lo; };
  const std::uint64_t kw[4] = {left(kl, 0), right(kl, 0), left(ka, 111), right(ka, 111)};
  // Listed in the order of use. The ninth and tenth subkeys come from different values, ka rotated
  // by 45 and kl rotated by 60, as the cipher defines them.
  const std::uint64_t k[18] = {
      left(ka, 0),  right(ka, 0),  left(kl, 15), right(kl, 15), left(ka, 15),  right(ka, 15),
      left(kl, 45), right(kl, 45), left(ka, 45), right(kl, 60), left(ka, 60),  right(ka, 60),
      left(kl, 94), right(kl, 94), left(ka, 94), right(ka, 94), left(kl, 111), right(kl, 111)};
  const std::uint64_t ke[4] = {left(ka, 30), right(ka, 30), left(kl, 77), right(kl, 77)};
  std::uint64_t m1 = LoadBigEndian64(&block[0]) ^ kw[0], m2 = LoadBigEndian64(&block[8]) ^ kw[1];
  // Handles two rounds in each pass with the roles of m1 and m2 exchanged, so no swap is needed.
  for (int round = 0; round < 18; round += 2) {
    // The key-dependent layer comes after six and after twelve rounds: round 6 uses ke[0] and
    // ke[1], round 12 uses ke[2] and ke[3].
    if (round == 6 || round == 12) {
      m1 = fl(m1, ke[round / 6 * 2 - 2]);
      m2 = flInverse(m2, ke[round / 6 * 2 - 1]);
    }
    m2 ^= f(m1, k[round]);
    m1 ^= f(m2, k[round + 1]);
  }
  m2 ^= kw[2];
  m1 ^= kw[3];
  Bytes out;
  for (std::uint64_t w : {m2, m1}) AppendBigEndian(out, w, 8);
  return out;
}

// ss holds four tables of 256 words that join substitution and mixing, the first for the lowest
// byte. kc holds one constant for each of the 16 rounds.
Bytes SeedEncrypt(Words ss, Words kc, const Bytes& key, const Bytes& block) {
  auto g = [&](std::uint32_t x) {
    return ss[x & 0xFF] ^ ss[256 + ((x >> 8) & 0xFF)] ^ ss[512 + ((x >> 16) & 0xFF)] ^
           ss[768 + (x >> 24)];
  };
  std::uint32_t a = LoadBigEndian32(&key[0]), b = LoadBigEndian32(&key[4]),
                c = LoadBigEndian32(&key[8]), d = LoadBigEndian32(&key[12]);
  std::uint32_t k[32];
  for (int i = 0; i < 16; ++i) {
    // Sums and differences wrap modulo 2^32. Both subkeys of a round are taken before the key
    // halves rotate.
    k[2 * i] = g(a + c - kc[i]);
    k[2 * i + 1] = g(b - d + kc[i]);
    if (i % 2 == 0) {  // rounds 1, 3, ...: A||B >>> 8
      const std::uint32_t t = a;
      a = (a >> 8) | (b << 24);
      b = (b >> 8) | (t << 24);
    } else {  // rounds 2, 4, ...: C||D <<< 8
      const std::uint32_t t = c;
      c = (c << 8) | (d >> 24);
      d = (d << 8) | (t >> 24);
    }
  }
  std::uint32_t l0 = LoadBigEndian32(&block[0]), l1 = LoadBigEndian32(&block[4]),
                r0 = LoadBigEndian32(&block[8]), r1 = LoadBigEndian32(&block[12]);
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t x = r0 ^ k[2 * i], y = r1 ^ k[2 * i + 1];
    // A chain of three g calls, each fed by the one before. dOut is the last of them, and cOut
    // adds the middle value to it.
    const std::uint32_t u = g(x ^ y), v = g(u + x), dOut = g(v + u), cOut = dOut + v;
    const std::uint32_t n0 = l0 ^ cOut, n1 = l1 ^ dOut;
    l0 = r0;
    l1 = r1;
    r0 = n0;
    r1 = n1;
  }
  Bytes out;
  // The right half comes first, undoing the swap of the sixteenth round.
  for (std::uint32_t w : {r0, r1, l0, l1}) AppendBigEndian(out, w, 4);
  return out;
}

// With an empty tTables the rounds are computed from the S-box alone; otherwise they go through
// the four lookup tables. Running both ways checks the tables against the S-box. The key schedule
// uses the S-box in either case.
Bytes Sm4Encrypt(Words sbox, Words fk, Words ck, Words tTables, const Bytes& key,
                 const Bytes& block) {
  auto tau = [&](std::uint32_t x) {
    std::uint32_t out = 0;
    for (int k = 3; k >= 0; --k) out = (out << 8) | PackedByte(sbox, (x >> (8 * k)) & 0xFF);
    return out;
  };
  auto roundT = [&](std::uint32_t x) {
    if (!tTables.empty()) {
      return tTables[x >> 24] ^ tTables[256 + ((x >> 16) & 0xFF)] ^
             tTables[512 + ((x >> 8) & 0xFF)] ^ tTables[768 + (x & 0xFF)];
    }
    const std::uint32_t b = tau(x);
    return b ^ Rotl(b, 2) ^ Rotl(b, 10) ^ Rotl(b, 18) ^ Rotl(b, 24);
  };
  // Has rotations of its own (13 and 23), so the round tables cannot stand in for it.
  auto keyT = [&](std::uint32_t x) {
    const std::uint32_t b = tau(x);
    return b ^ Rotl(b, 13) ^ Rotl(b, 23);
  };
  std::uint32_t k[36], x[36];
  for (int i = 0; i < 4; ++i) {
    k[i] = LoadBigEndian32(&key[4 * i]) ^ fk[i];
    x[i] = LoadBigEndian32(&block[4 * i]);
  }
  // Each round key is made just before the data round that uses it. Both arrays hold four starting
  // words and one new word for each of the 32 rounds.
  for (int i = 0; i < 32; ++i) {
    k[i + 4] = k[i] ^ keyT(k[i + 1] ^ k[i + 2] ^ k[i + 3] ^ ck[i]);
    x[i + 4] = x[i] ^ roundT(x[i + 1] ^ x[i + 2] ^ x[i + 3] ^ k[i + 4]);
  }
  Bytes out;
  // The last four words are the ciphertext, in reverse order: x[35] first.
  for (int i = 35; i >= 32; --i) AppendBigEndian(out, x[i], 4);
  return out;
}

// Covers 16-byte keys only. q0 and q1 are byte permutations packed four to a word, and mds is four
// tables of 256 words, one for each byte of the result's input.
Bytes TwofishEncrypt(Words q0Packed, Words q1Packed, Words mds, const Bytes& key,
                     const Bytes& block) {
  auto q0 = [&](unsigned x) { return PackedByte(q0Packed, x & 0xFF); };
  auto q1 = [&](unsigned x) { return PackedByte(q1Packed, x & 0xFF); };
  auto byteOf = [](std::uint32_t w, int i) { return (w >> (8 * i)) & 0xFF; };
  // h for a 128-bit key: two key words, the last q of each byte folded into the MDS
  // tables.
  auto h = [&](std::uint32_t x, std::uint32_t l0, std::uint32_t l1) {
    // l1 is mixed in before l0, so exchanging the two key words gives a different function.
    return mds[q0(q0(byteOf(x, 0)) ^ byteOf(l1, 0)) ^ byteOf(l0, 0)] ^
           mds[256 + (q0(q1(byteOf(x, 1)) ^ byteOf(l1, 1)) ^ byteOf(l0, 1))] ^
           mds[512 + (q1(q0(byteOf(x, 2)) ^ byteOf(l1, 2)) ^ byteOf(l0, 2))] ^
           mds[768 + (q1(q1(byteOf(x, 3)) ^ byteOf(l1, 3)) ^ byteOf(l0, 3))];
  };
  // The key's S words by the Reed-Solomon code over GF(2^8) modulo 0x14D.
  static const std::uint8_t kRs[4][8] = {{0x01, 0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E},
                                         {0xA4, 0x56, 0x82, 0xF3, 0x1E, 0xC6, 0x68, 0xE5},
                                         {0x02, 0xA1, 0xFC, 0xC1, 0x47, 0xAE, 0x3D, 0x19},
                                         {0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E, 0x03}};
  auto gfMul = [](unsigned a, unsigned b) {
    unsigned product = 0;
    for (; b != 0; b >>= 1) {
      if (b & 1) product ^= a;
      a <<= 1;
      // Reduces as soon as bit 8 is set: doubling 0x80 gives 0x100, which becomes 0x4D.
      if (a & 0x100) a ^= 0x14D;
    }
    return product;
  };
  std::uint32_t s[2];
  for (int i = 0; i < 2; ++i) {
    std::uint32_t word = 0;
    for (int row = 0; row < 4; ++row) {
      unsigned v = 0;
      // Each S word comes from eight key bytes: bytes 0 to 7 give s[0], bytes 8 to 15 give s[1].
      for (int c = 0; c < 8; ++c) v ^= gfMul(kRs[row][c], key[8 * i + c]);
      word |= std::uint32_t{v} << (8 * row);
    }
    s[i] = word;
  }
  const std::uint32_t m[4] = {LoadLittleEndian32(&key[0]), LoadLittleEndian32(&key[4]),
                              LoadLittleEndian32(&key[8]), LoadLittleEndian32(&key[12])};
  std::uint32_t k[40];
  for (std::uint32_t i = 0; i < 20; ++i) {
    // The multiplication copies a small number into all four bytes: i = 3 gives 0x06060606, and
    // 0x07070707 for b. The even key words feed a, the odd ones b.
    const std::uint32_t a = h(2 * i * 0x01010101u, m[0], m[2]);
    const std::uint32_t b = Rotl(h((2 * i + 1) * 0x01010101u, m[1], m[3]), 8);
    k[2 * i] = a + b;
    k[2 * i + 1] = Rotl(a + 2 * b, 9);
  }
  // g uses the S words in reverse order: (S1, S0).
  auto g = [&](std::uint32_t x) { return h(x, s[1], s[0]); };
  std::uint32_t r[4];
  for (int i = 0; i < 4; ++i) r[i] = LoadLittleEndian32(&block[4 * i]) ^ k[i];
  for (int round = 0; round < 16; ++round) {
    const std::uint32_t t0 = g(r[0]), t1 = g(Rotl(r[1], 8));
    // Round keys start at k[8]: k[0] to k[3] are XORed into the input and k[4] to k[7] into the
    // output. The last round uses k[38] and k[39].
    const std::uint32_t f0 = t0 + t1 + k[2 * round + 8], f1 = t0 + 2 * t1 + k[2 * round + 9];
    // The two words rotate at different moments: r[2] goes right by one (left by 31) after the
    // XOR, r[3] left by one before it.
    const std::uint32_t r2 = Rotl(r[2] ^ f0, 31), r3 = Rotl(r[3], 1) ^ f1;
    r[2] = r[0];
    r[3] = r[1];
    r[0] = r2;
    r[1] = r3;
  }
  Bytes out;
  // The offset of two undoes the swap of the last round.
  for (int i = 0; i < 4; ++i) AppendLittleEndian(out, r[(i + 2) % 4] ^ k[4 + i], 4);
  return out;
}

// effectiveBits limits the key strength apart from the key's length, from 1 to 1024 bits. The key
// itself has 1 to 128 bytes.
Bytes Rc2Encrypt(Words piTable, const Bytes& key, unsigned effectiveBits, const Bytes& block) {
  auto pi = [&](unsigned x) { return PackedByte(piTable, x & 0xFF); };
  std::uint8_t l[128];
  const std::size_t t = key.size();
  std::copy(key.begin(), key.end(), l);
  // Fills the 128-byte buffer from the key; the sum of the two bytes wraps at 256 inside pi.
  for (std::size_t i = t; i < 128; ++i) l[i] = pi(l[i - 1] + l[i - t]);
  // For 63 effective bits, t8 is 8 and tm is 0x7F, so one bit of the top effective byte is
  // cleared.
  const unsigned t8 = (effectiveBits + 7) / 8;
  const unsigned tm = 0xFFu >> (8 * t8 - effectiveBits);
  l[128 - t8] = pi(l[128 - t8] & tm);
  // Runs downwards from the reduced part, rewriting every byte below it, so that the whole buffer
  // depends only on the effective bits.
  for (std::size_t i = 128 - t8; i-- > 0;) l[i] = pi(l[i + 1] ^ l[i + t8]);
  std::uint16_t k[64];
  for (int i = 0; i < 64; ++i) k[i] = static_cast<std::uint16_t>(LoadLittleEndian(&l[2 * i], 2));
  std::uint16_t r[4];
  for (int i = 0; i < 4; ++i) r[i] = static_cast<std::uint16_t>(LoadLittleEndian(&block[2 * i], 2));
  static const unsigned kShift[4] = {1, 2, 3, 5};
  int j = 0;
  // Each call uses the next four key words; j is shared between calls, so 16 calls use each of the
  // 64 words once.
  auto mix = [&]() {
    for (int i = 0; i < 4; ++i) {
      const unsigned v =
          r[i] + k[j++] + (r[(i + 3) % 4] & r[(i + 2) % 4]) + (~r[(i + 3) % 4] & r[(i + 1) % 4]);
      // The complement sets bits above 15, which must go before the 16-bit rotation.
      const unsigned w = v & 0xFFFF;
      r[i] = static_cast<std::uint16_t>((w << kShift[i]) | (w >> (16 - kShift[i])));
    }
  };
  auto mash = [&]() {
    // The low six bits of the neighbouring word choose the key word, so this step depends on data
    // and leaves j alone.
    for (int i = 0; i < 4; ++i) r[i] = static_cast<std::uint16_t>(r[i] + k[r[(i + 3) % 4] & 63]);
  };
  for (int round = 0; round < 16; ++round) {
    mix();
    // Gives five mixing rounds, a mash, six more, a mash, and the last five.
    if (round == 4 || round == 10) mash();
  }
  Bytes out;
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<std::uint8_t>(r[i]));
    out.push_back(static_cast<std::uint8_t>(r[i] >> 8));
  }
  return out;
}

// Expects a 10-byte key and an 8-byte block of big-endian 16-bit words. fTable is a byte
// permutation packed four to a word.
Bytes SkipjackEncrypt(Words fTable, const Bytes& key, const Bytes& block) {
  auto f = [&](unsigned x) { return PackedByte(fTable, x & 0xFF); };
  // G, a four-round Feistel on 16 bits keyed by four bytes of the key (cyclic).
  auto g = [&](unsigned step, std::uint16_t w) {
    unsigned high = w >> 8, low = w & 0xFF;
    for (unsigned i = 0; i < 4; ++i) {
      // Four key bytes are used in each step and wrap after ten: step 2 takes bytes 8, 9, 0 and 1.
      const unsigned next = f(low ^ key[(4 * step + i) % 10]) ^ high;
      high = low;
      low = next;
    }
    return static_cast<std::uint16_t>((high << 8) | low);
  };
  std::uint16_t w[4];
  for (int i = 0; i < 4; ++i)
    w[i] = static_cast<std::uint16_t>((block[2 * i] << 8) | block[2 * i + 1]);
  for (unsigned step = 0; step < 32; ++step) {
    // The step counter mixed into the words starts at 1, while the key position starts at 0.
    const std::uint16_t counter = static_cast<std::uint16_t>(step + 1);
    const std::uint16_t gw1 = g(step, w[0]);
    // Eight steps of rule A, eight of rule B, then both again. Either way the words move on by one
    // place, so old values are saved before they are overwritten.
    if ((step / 8) % 2 == 0) {  // rule A
      const std::uint16_t w4 = w[3];
      w[3] = w[2];
      w[2] = w[1];
      w[1] = gw1;
      w[0] = static_cast<std::uint16_t>(gw1 ^ w4 ^ counter);
    } else {  // rule B
      const std::uint16_t w1 = w[0], w2 = w[1], w4 = w[3];
      w[3] = w[2];
      w[2] = static_cast<std::uint16_t>(w1 ^ w2 ^ counter);
      w[1] = gw1;
      w[0] = w4;
    }
  }
  Bytes out;
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<std::uint8_t>(w[i] >> 8));
    out.push_back(static_cast<std::uint8_t>(w[i]));
  }
  return out;
}

// Adds the key modulo 2^32, replaces the eight nibbles and rotates left by 11. Row k of the S-box
// table has 16 bytes and serves nibble k, counted from the lowest.
std::uint32_t MagmaRound(Words sbox, std::uint32_t key, std::uint32_t a) {
  const std::uint32_t x = a + key;
  std::uint32_t t = 0;
  for (unsigned k = 0; k < 8; ++k)
    t |= std::uint32_t{PackedByte(sbox, 16 * k + ((x >> (4 * k)) & 0xF))} << (4 * k);
  return Rotl(t, 11);
}

Bytes MagmaEncrypt(Words sbox, const Bytes& key, const Bytes& block) {
  std::uint32_t k[8];
  for (int i = 0; i < 8; ++i) k[i] = LoadBigEndian32(&key[4 * i]);
  std::uint32_t a1 = LoadBigEndian32(&block[0]), a0 = LoadBigEndian32(&block[4]);
  for (int round = 0; round < 32; ++round) {
    // The eight key words are used forwards three times, then backwards once: round 24 takes k[7]
    // and round 31 takes k[0].
    const std::uint32_t roundKey = round < 24 ? k[round % 8] : k[7 - round % 8];
    const std::uint32_t next = MagmaRound(sbox, roundKey, a0) ^ a1;
    if (round == 31) {
      a1 = next;  // the last round does not swap
    } else {
      a1 = a0;
      a0 = next;
    }
  }
  Bytes out;
  AppendBigEndian(out, a1, 4);
  AppendBigEndian(out, a0, 4);
  return out;
}

namespace {

// Serpent's eight S-boxes, applied bitsliced: bit j of words x0..x3 form the nibble of
// column j, x0 giving its lowest bit.
const std::uint8_t kSerpentSboxes[8][16] = {{3, 8, 15, 1, 10, 6, 5, 11, 14, 13, 4, 2, 7, 0, 9, 12},
                                            {15, 12, 2, 7, 9, 0, 5, 10, 1, 11, 14, 8, 6, 13, 3, 4},
                                            {8, 6, 7, 9, 3, 12, 10, 15, 13, 1, 14, 4, 0, 11, 5, 2},
                                            {0, 15, 11, 8, 12, 9, 6, 3, 13, 1, 2, 4, 10, 7, 5, 14},
                                            {1, 15, 8, 3, 12, 0, 11, 6, 2, 5, 4, 10, 9, 14, 7, 13},
                                            {15, 5, 2, 11, 4, 10, 9, 12, 0, 3, 14, 8, 13, 6, 7, 1},
                                            {7, 2, 12, 5, 8, 4, 6, 11, 14, 9, 1, 15, 13, 3, 10, 0},
                                            {1, 13, 15, 0, 14, 8, 2, 11, 7, 4, 12, 10, 9, 3, 5, 6}};

// Goes through the 32 columns one by one, which is slow but follows the definition directly. With
// all words zero, box 0 turns each nibble 0 into 3, so y[0] and y[1] become all ones.
std::array<std::uint32_t, 4> SerpentSbox(unsigned box, const std::array<std::uint32_t, 4>& x) {
  std::array<std::uint32_t, 4> y{};
  for (unsigned j = 0; j < 32; ++j) {
    unsigned nibble = 0;
    for (unsigned k = 0; k < 4; ++k) nibble |= ((x[k] >> j) & 1) << k;
    const unsigned out = kSerpentSboxes[box][nibble];
    for (unsigned k = 0; k < 4; ++k) y[k] |= std::uint32_t{(out >> k) & 1} << j;
  }
  return y;
}

// Changes x in place, and each line reads the words updated above it, so the order is fixed.
void SerpentLinear(std::array<std::uint32_t, 4>& x) {
  x[0] = Rotl(x[0], 13);
  x[2] = Rotl(x[2], 3);
  x[1] ^= x[0] ^ x[2];
  x[3] ^= x[2] ^ (x[0] << 3);
  x[1] = Rotl(x[1], 1);
  x[3] = Rotl(x[3], 7);
  x[0] ^= x[1] ^ x[3];
  x[2] ^= x[3] ^ (x[1] << 7);
  x[0] = Rotl(x[0], 5);
  x[2] = Rotl(x[2], 22);
}

}  // namespace

Bytes SosemanukKeystream(Words mulA, Words divA, const Bytes& key, const Bytes& iv,
                         std::size_t count) {
  // Serpent24's key schedule: the key padded with a 1 bit to 256 bits, the prekeys
  // w_i = (w_i-8 ^ w_i-5 ^ w_i-3 ^ w_i-1 ^ phi ^ i) <<< 11, and 25 round keys through
  // the S-boxes S3, S2, S1, S0, S7, ...
  std::uint8_t padded[32] = {};
  std::copy(key.begin(), key.end(), padded);
  // A 16-byte key gets its 1 bit as the lowest bit of byte 16. A full 32-byte key has no room for
  // one and needs none.
  if (key.size() < 32) padded[key.size()] = 0x01;
  std::uint32_t w[108];
  for (int i = 0; i < 8; ++i) w[i] = LoadLittleEndian32(padded + 4 * i);
  for (std::uint32_t i = 0; i < 100; ++i) {
    // The first eight words are the padded key, so prekey i is kept at w[i + 8] and the counter
    // mixed in starts at 0.
    w[i + 8] = Rotl(w[i] ^ w[i + 3] ^ w[i + 5] ^ w[i + 7] ^ 0x9E3779B9u ^ i, 11);
  }
  std::array<std::uint32_t, 4> roundKeys[25];
  for (unsigned j = 0; j < 25; ++j) {
    // Round key 0 uses box 3, key 3 uses box 0 and key 4 goes on with box 7; the added 8 keeps the
    // difference from going below zero.
    roundKeys[j] = SerpentSbox((3 + 8 - j % 8) % 8,
                               {w[8 + 4 * j], w[9 + 4 * j], w[10 + 4 * j], w[11 + 4 * j]});
  }
  // Serpent24 over the IV; the states after rounds 12 and 18 and the output fill the
  // LFSR and the FSM.
  std::array<std::uint32_t, 4> x{LoadLittleEndian32(&iv[0]), LoadLittleEndian32(&iv[4]),
                                 LoadLittleEndian32(&iv[8]), LoadLittleEndian32(&iv[12])};
  std::array<std::uint32_t, 4> y12{}, y18{};
  for (unsigned round = 0; round < 24; ++round) {
    for (int k = 0; k < 4; ++k) x[k] ^= roundKeys[round][k];
    x = SerpentSbox(round % 8, x);
    // Applied in all 24 rounds, the last one included, before the final round key is added.
    SerpentLinear(x);
    // Rounds count from 0 here, so 11 is the twelfth; the state is taken after the linear step.
    if (round == 11) y12 = x;
    if (round == 17) y18 = x;
  }
  for (int k = 0; k < 4; ++k) x[k] ^= roundKeys[24][k];
  std::uint32_t s[10] = {x[3], x[2], x[1], x[0], y18[1], y18[3], y12[3], y12[2], y12[1], y12[0]};
  std::uint32_t r1 = y18[0], r2 = y18[2];
  // Multiplies by the field element alpha: a shift by one byte, with the byte that falls out
  // corrected through a table. The lambda below divides by it, shifting the other way.
  auto times = [&](std::uint32_t v) { return (v << 8) ^ mulA[v >> 24]; };
  auto divided = [&](std::uint32_t v) { return (v >> 8) ^ divA[v & 0xFF]; };
  Bytes out;
  while (out.size() < count) {
    std::array<std::uint32_t, 4> f{}, dropped{};
    for (int step = 0; step < 4; ++step) {
      // FSM, then the LFSR, then the output word f_t = (s_t+9 + R1) ^ R2.
      const std::uint32_t mux = (r1 & 1) ? s[1] ^ s[8] : s[1];
      // r2 is computed from the r1 of the step before, while r1 needs the old r2, so one has to be
      // saved.
      const std::uint32_t oldR1 = r1;
      r1 = r2 + mux;
      r2 = Rotl(oldR1 * 0x54655307u, 7);
      dropped[step] = s[0];
      // The feedback and the output word both read the register before it shifts; s[9] is still
      // the old last word.
      const std::uint32_t next = times(s[0]) ^ divided(s[3]) ^ s[9];
      f[step] = (s[9] + r1) ^ r2;
      std::copy(s + 1, s + 10, s);
      s[9] = next;
    }
    // Four steps are collected, passed through S-box 2 together and XORed with the four words that
    // left the register.
    const auto z = SerpentSbox(2, f);
    for (int k = 0; k < 4; ++k) AppendLittleEndian(out, z[k] ^ dropped[k], 4);
  }
  // Output grows by 16 bytes a pass, so the surplus is cut off: a count of 20 makes 32 bytes
  // first.
  out.resize(count);
  return out;
}

namespace {

// SOBER-128's register of 17 words, r[0] the oldest, and its nonlinear filter.
struct Sober128 {
  // Each table has 256 words and is indexed by the top byte of a word.
  Words multab, sbox;
  std::array<std::uint32_t, 17> r{};
  std::uint32_t konst = 0x6996C53A;  // the key loading's constant, replaced once the key is in

  // One LFSR step: the new word r[0] * alpha + r[4] + r[15] enters at the top.
  void Step() {
    // Computed before the rotation, which moves r[0] to the top place, where the new word then
    // replaces it.
    const std::uint32_t next = (r[0] << 8) ^ multab[r[0] >> 24] ^ r[4] ^ r[15];
    std::rotate(r.begin(), r.begin() + 1, r.end());
    r[16] = next;
  }
  // Reads five words of the register and changes none, so it gives the same value until the next
  // Step.
  std::uint32_t Filter() const {
    std::uint32_t t = r[0] + r[16];
    t ^= sbox[t >> 24];
    // Left by 24 is right by 8: the lowest byte moves to the top, where the second lookup will use
    // it after the additions.
    t = Rotl(t, 24);
    t = ((t + r[1]) ^ konst) + r[6];
    t ^= sbox[t >> 24];
    return t + r[13];
  }
  // Adds each word of `bytes` at r[15], stepping and folding the filter into r[4]; then
  // the length, and 17 more steps of folding to spread it.
  void Load(const Bytes& bytes) {
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
      r[15] += LoadLittleEndian32(bytes.data() + at);
      Step();
      r[4] ^= Filter();
    }
    r[15] += static_cast<std::uint32_t>(bytes.size());
    for (int i = 0; i < 17; ++i) {
      Step();
      r[4] ^= Filter();
    }
  }
};

}  // namespace

Bytes Sober128Keystream(Words multab, Words sbox, const Bytes& key, const Bytes& iv,
                        std::size_t count) {
  // Sets only the two tables; the register starts at zero and konst at its loading value through
  // their default initialisers.
  Sober128 cipher{multab, sbox};
  cipher.r[0] = cipher.r[1] = 1;
  // Fills the register with Fibonacci numbers, 1, 1, 2, 3, 5 and so on up to 1597 in r[16].
  for (std::size_t i = 2; i < cipher.r.size(); ++i) cipher.r[i] = cipher.r[i - 1] + cipher.r[i - 2];
  cipher.Load(key);
  // The running constant: the first filter output with a nonzero top byte.
  std::uint32_t konst = 0;
  // Steps at least once. The filter still works with the loading constant here, since the member
  // is replaced only after the loop.
  do {
    cipher.Step();
    konst = cipher.Filter();
  } while ((konst >> 24) == 0);
  cipher.konst = konst;
  // The IV goes on top of the keyed state and already uses the new constant. An empty IV still
  // runs the 17 spreading steps.
  cipher.Load(iv);
  Bytes out;
  while (out.size() < count) {
    // The register moves before each output word, so the state left by the loading is never output
    // directly.
    cipher.Step();
    AppendLittleEndian(out, cipher.Filter(), 4);
  }
  out.resize(count);
  return out;
}

}  // namespace vantorel::data_proofs
