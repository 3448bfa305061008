/*
 * Computes digests and single-block encryptions from S-boxes, round tables and constants that the
 * caller supplies, so a result depends on the table entries its input reaches. The cipher and hash
 * functions share a shape: bytes are gathered into words, subkeys or a chaining value are derived,
 * the rounds run, and the words are written back out as bytes. Narrow table entries arrive packed
 * in 32-bit words and are read through two small accessors. No state survives a call, and the
 * functions do not depend on one another's results. Lengths are not checked here, so keys, blocks
 * and tables must have the sizes that the loops index.
 */
#include "tests/data_proofs/table_cipher_implementations.h"

#include <array>
#include <vector>

#include "tests/data_proofs/byte_order.h"

namespace vantorel::data_proofs {

// Entries fill a word from its low end: index 6 lies in word 1, bits 16 to 23. The cast drops the
// higher entries that the shift leaves in place.
std::uint8_t PackedByte(PackedWords table, std::size_t index) {
  return static_cast<std::uint8_t>(table[index / 4] >> (8 * (index % 4)));
}

// Two entries share a word, the even index in the low half: index 5 is the upper half of word 2.
std::uint16_t PackedSixteenBit(PackedWords table, std::size_t index) {
  return static_cast<std::uint16_t>(table[index / 2] >> (16 * (index % 2)));
}

// Two passes over the padded message: the first builds a 16-byte checksum through the S-box, the
// second hashes message and checksum together in a 48-byte state whose first 16 bytes become the
// digest.
Bytes Md2(PackedWords sbox, const Bytes& message) {
  auto s = [&](std::uint8_t x) { return PackedByte(sbox, x); };
  Bytes padded = message;
  // The pad length runs from 1 to 16 and is also the value of the pad bytes. A 16-byte message
  // therefore gains a whole block of sixteens, and an empty one becomes a single such block.
  const std::size_t pad = 16 - message.size() % 16;
  padded.insert(padded.end(), pad, static_cast<std::uint8_t>(pad));
  std::array<std::uint8_t, 16> checksum{};
  // Carried from byte to byte and across block boundaries, so the checksum depends on the order of
  // the blocks as well as on their content.
  std::uint8_t last = 0;
  for (std::size_t block = 0; block < padded.size(); block += 16) {
    for (std::size_t j = 0; j < 16; ++j) {
      // The S-box output is XORed into the old checksum byte rather than replacing it; with plain
      // assignment, messages longer than one block would get a different checksum.
      checksum[j] ^= s(padded[block + j] ^ last);
      last = checksum[j];
    }
  }
  // The checksum becomes one more block for the hashing loop below, so it must be complete before
  // that loop starts.
  padded.insert(padded.end(), checksum.begin(), checksum.end());
  std::array<std::uint8_t, 48> x{};
  for (std::size_t block = 0; block < padded.size(); block += 16) {
    for (std::size_t j = 0; j < 16; ++j) {
      // The middle third takes the block and the last third its XOR with the chaining value; the
      // first third is left alone because it carries the result of the previous block.
      x[16 + j] = padded[block + j];
      x[32 + j] = static_cast<std::uint8_t>(x[16 + j] ^ x[j]);
    }
    // Restarts at zero for each block, while x is kept from one block to the next.
    std::uint8_t t = 0;
    for (unsigned round = 0; round < 18; ++round) {
      // Each byte is changed by the S-box entry that the previous new byte selected, so the bytes
      // must be visited in order; the last one feeds the next round through t.
      for (auto& byte : x) t = byte ^= s(t);
      t = static_cast<std::uint8_t>(t + round);
    }
  }
  return Bytes(x.begin(), x.begin() + 16);
}

namespace {

// The operands are promoted to int, so the bits pushed past bit 7 survive until the cast drops
// them: 0x81 rotated by 3 gives 0x0C.
std::uint8_t RotateByteLeft(std::uint8_t x, unsigned n) {
  return static_cast<std::uint8_t>((x << n) | (x >> (8 - n)));
}

// The pseudo-Hadamard transform of SAFER: (a, b) -> (2a + b, a + b) mod 256.
void Pht(std::uint8_t& a, std::uint8_t& b) {
  // b is updated first, and adding the new b to a yields 2a + b. From (1, 2) b becomes 3 and a
  // becomes 4; in the other order the result would differ.
  b = static_cast<std::uint8_t>(b + a);
  a = static_cast<std::uint8_t>(a + b);
}

}  // namespace

// Needs an 8-byte key and block. Each round uses two subkeys around its byte substitutions, and
// the one left over whitens the output, hence 2 * rounds + 1 subkeys.
Bytes SaferK64Encrypt(PackedWords exp, PackedWords log, unsigned rounds, const Bytes& key,
                      const Bytes& block) {
  auto e = [&](std::uint8_t x) { return PackedByte(exp, x); };
  auto l = [&](std::uint8_t x) { return PackedByte(log, x); };
  // Subkeys K1..K(2r+1): K1 is the key; each next one rotates every key byte left by
  // three bits and adds the bias B_i[j] = exp(exp(9i + j)).
  std::vector<std::array<std::uint8_t, 8>> subkeys(2 * rounds + 1);
  std::array<std::uint8_t, 8> rolling{};
  for (unsigned j = 0; j < 8; ++j) rolling[j] = subkeys[0][j] = key[j];
  // i is the subkey number counted from 1, so it is stored at i - 1, and the bias index gets j + 1
  // in place of j. For i = 2 and j = 0 the inner lookup reads entry 19.
  for (unsigned i = 2; i <= 2 * rounds + 1; ++i) {
    for (unsigned j = 0; j < 8; ++j) {
      // The rotation accumulates in rolling, while the bias goes only into the stored subkey.
      // Subkey 3 thus holds the key bytes turned by six bits plus its own bias.
      rolling[j] = RotateByteLeft(rolling[j], 3);
      subkeys[i - 1][j] =
          static_cast<std::uint8_t>(rolling[j] + e(e(static_cast<std::uint8_t>(9 * i + j + 1))));
    }
  }
  std::array<std::uint8_t, 8> x{};
  for (unsigned j = 0; j < 8; ++j) x[j] = block[j];
  // Bytes 0, 3, 4 and 7 go through XOR, exp and addition, the other four through addition, log and
  // XOR. The output step below reuses the pattern for its choice between XOR and addition.
  constexpr bool kXorFirst[8] = {true, false, false, true, true, false, false, true};
  for (unsigned r = 0; r < rounds; ++r) {
    const auto& ka = subkeys[2 * r];
    const auto& kb = subkeys[2 * r + 1];
    for (unsigned j = 0; j < 8; ++j) {
      if (kXorFirst[j]) {
        x[j] = e(x[j] ^ ka[j]);
        x[j] = static_cast<std::uint8_t>(x[j] + kb[j]);
      } else {
        x[j] = l(static_cast<std::uint8_t>(x[j] + ka[j]));
        x[j] ^= kb[j];
      }
    }
    // The names are references into x, so the transforms work in place on pairs one, two and four
    // positions apart. The reordering that ends the round copies all eight values into a temporary
    // array before assigning, so no byte is overwritten before it is read.
    auto& [a, b, c, d, f, g, h, k] = x;
    Pht(a, b), Pht(c, d), Pht(f, g), Pht(h, k);
    Pht(a, c), Pht(f, h), Pht(b, d), Pht(g, k);
    Pht(a, f), Pht(b, g), Pht(c, h), Pht(d, k);
    // The three layers above leave the bytes in the order a e b f c g d h of the first layer.
    x = {a, f, b, g, c, h, d, k};
  }
  const auto& last = subkeys[2 * rounds];
  Bytes out(8);
  for (unsigned j = 0; j < 8; ++j) {
    // A final half-round: the key is mixed in by the same pattern as at the start of a round, with
    // no table lookup or transform after it.
    out[j] = kXorFirst[j] ? x[j] ^ last[j] : static_cast<std::uint8_t>(x[j] + last[j]);
  }
  return out;
}

namespace {

// Bits above 15 are dropped by the cast, so 0x8001 rotated by 1 gives 0x0003.
std::uint16_t Rotate16(std::uint16_t x, unsigned n) {
  return static_cast<std::uint16_t>((x << n) | (x >> (16 - n)));
}

// Lets the rounds look up S7 without knowing how it is stored: s7Bytes tells whether its entries
// are packed four or two to a word. S9 entries need nine bits and so take sixteen-bit slots.
struct KasumiBoxes {
  PackedWords s7;
  bool s7Bytes;
  PackedWords s9;
  std::uint16_t S7(unsigned x) const { return s7Bytes ? PackedByte(s7, x) : PackedSixteenBit(s7, x); }
  std::uint16_t S9(unsigned x) const { return PackedSixteenBit(s9, x); }
};

// An unbalanced Feistel network on a 9-bit and a 7-bit part. The short part is XORed into the long
// one as it is, the long one into the short one cut to seven bits. The subkey enters in the
// middle, its top seven bits into the short part and its low nine into the long one. The parts
// come back in swapped positions, seven on top.
std::uint16_t KasumiFi(const KasumiBoxes& boxes, std::uint16_t in, std::uint16_t subkey) {
  unsigned nine = in >> 7, seven = in & 0x7F;
  nine = boxes.S9(nine) ^ seven;
  seven = boxes.S7(seven) ^ (nine & 0x7F);
  seven ^= subkey >> 9;
  nine ^= subkey & 0x1FF;
  nine = boxes.S9(nine) ^ seven;
  seven = boxes.S7(seven) ^ (nine & 0x7F);
  return static_cast<std::uint16_t>((seven << 9) | nine);
}

}  // namespace

// Eight Feistel rounds over two 32-bit halves, with a 16-byte key and an 8-byte block. The subkeys
// are worked out inside each round from the key words and from the same words XORed with the eight
// constants.
Bytes KasumiEncrypt(PackedWords s7, bool s7Bytes, PackedWords s9, PackedWords constants,
                    const Bytes& key, const Bytes& block) {
  const KasumiBoxes boxes{s7, s7Bytes, s9};
  std::uint16_t k[8], kPrime[8];
  for (unsigned i = 0; i < 8; ++i) {
    k[i] = static_cast<std::uint16_t>((key[2 * i] << 8) | key[2 * i + 1]);
    // The second key set differs from the first only by the constants, which keeps rounds that
    // reuse a key word from repeating the same subkeys.
    kPrime[i] = k[i] ^ PackedSixteenBit(constants, i);
  }
  auto at = [](unsigned i) { return i % 8; };
  std::uint32_t left = (std::uint32_t{block[0]} << 24) | (block[1] << 16) | (block[2] << 8) | block[3];
  std::uint32_t right = (std::uint32_t{block[4]} << 24) | (block[5] << 16) | (block[6] << 8) | block[7];
  for (unsigned i = 0; i < 8; ++i) {
    // Indices wrap modulo 8. In the last round, i = 7, KL2 comes from kPrime[1], the three KO
    // words from k[0], k[4] and k[5], and the KI words from kPrime[3], kPrime[2] and kPrime[6].
    const std::uint16_t kl1 = Rotate16(k[i], 1), kl2 = kPrime[at(i + 2)];
    const std::uint16_t ko[3] = {Rotate16(k[at(i + 1)], 5), Rotate16(k[at(i + 5)], 8),
                                 Rotate16(k[at(i + 6)], 13)};
    const std::uint16_t ki[3] = {kPrime[at(i + 4)], kPrime[at(i + 3)], kPrime[at(i + 7)]};
    auto fl = [&](std::uint32_t in) {
      std::uint16_t l = static_cast<std::uint16_t>(in >> 16), r = static_cast<std::uint16_t>(in);
      // The order matters: l is changed with the r just computed, not with the one that came in.
      r ^= Rotate16(l & kl1, 1);
      l ^= Rotate16(r | kl2, 1);
      return (std::uint32_t{l} << 16) | r;
    };
    auto fo = [&](std::uint32_t in) {
      std::uint16_t l = static_cast<std::uint16_t>(in >> 16), r = static_cast<std::uint16_t>(in);
      for (unsigned j = 0; j < 3; ++j) {
        // Three small Feistel steps, each sending one half through KasumiFi with its own KO and KI
        // word and XORing in the other half before the halves trade places.
        const std::uint16_t next = KasumiFi(boxes, l ^ ko[j], ki[j]) ^ r;
        l = r;
        r = next;
      }
      return (std::uint32_t{l} << 16) | r;
    };
    // Rounds counted from 0: the even ones apply FL before FO, the odd ones FO before FL.
    const std::uint32_t f = (i % 2 == 0) ? fo(fl(left)) : fl(fo(left));
    const std::uint32_t next = right ^ f;
    right = left;
    left = next;
  }
  // The halves go out as the last round left them, left first; the swap of that round is not
  // undone.
  Bytes out(8);
  for (unsigned j = 0; j < 4; ++j) {
    out[j] = static_cast<std::uint8_t>(left >> (24 - 8 * j));
    out[4 + j] = static_cast<std::uint8_t>(right >> (24 - 8 * j));
  }
  return out;
}

namespace {

struct Misty1Boxes {
  PackedWords s7, s9;
};

// Differs from KasumiFi in having three lookups instead of four: after the subkey only the
// nine-bit part is substituted again, and the seven-bit part is returned as the subkey left it.
std::uint16_t Misty1Fi(const Misty1Boxes& boxes, std::uint16_t in, std::uint16_t subkey) {
  auto s7 = [&](unsigned x) { return unsigned{PackedByte(boxes.s7, x)}; };
  auto s9 = [&](unsigned x) { return unsigned{PackedSixteenBit(boxes.s9, x)}; };
  unsigned nine = in >> 7, seven = in & 0x7F;
  nine = s9(nine) ^ seven;
  // The mask keeps seven to seven bits. Without it bits 7 and 8 of nine would pass through seven
  // into the last XOR and change the result.
  seven = (s7(seven) ^ nine) & 0x7F;
  seven ^= subkey >> 9;
  nine ^= subkey & 0x1FF;
  nine = s9(nine) ^ seven;
  return static_cast<std::uint16_t>(seven << 9 | nine);
}

}  // namespace

// The key schedule and rounds of RFC 2994, its subkeys counted from 0: K[0..7] the
// key's 16-bit words, K'[i] = FI(K[i], K[i+1]).
Bytes Misty1Encrypt(PackedWords s7, PackedWords s9, const Bytes& key, const Bytes& block) {
  const Misty1Boxes boxes{s7, s9};
  std::array<std::uint16_t, 8> k{}, kp{};
  for (unsigned i = 0; i < 8; ++i) k[i] = static_cast<std::uint16_t>(key[2 * i] << 8 | key[2 * i + 1]);
  // The word after K[i] serves as the FI subkey, and the index wraps, so K[7] is paired with K[0].
  // All of k must be loaded before this loop runs.
  for (unsigned i = 0; i < 8; ++i) kp[i] = Misty1Fi(boxes, k[i], k[(i + 1) % 8]);
  // The round function uses four words of k and three of kp, offset from the round number i. The
  // last word is XORed in without a lookup, and the halves are returned swapped, t1 on top.
  auto fo = [&](std::uint32_t in, unsigned i) {
    std::uint16_t t0 = static_cast<std::uint16_t>(in >> 16), t1 = static_cast<std::uint16_t>(in);
    t0 = static_cast<std::uint16_t>(Misty1Fi(boxes, t0 ^ k[i], kp[(i + 5) % 8]) ^ t1);
    t1 = static_cast<std::uint16_t>(Misty1Fi(boxes, t1 ^ k[(i + 2) % 8], kp[(i + 1) % 8]) ^ t0);
    t0 = static_cast<std::uint16_t>(Misty1Fi(boxes, t0 ^ k[(i + 7) % 8], kp[(i + 3) % 8]) ^ t1);
    t1 = static_cast<std::uint16_t>(t1 ^ k[(i + 4) % 8]);
    return std::uint32_t{t1} << 16 | t0;
  };
  // FL with layer i = 0..9: counted from 1, odd layers take K[(i+1)/2] and K'[(i+1)/2+6],
  // even ones K'[i/2+2] and K[i/2+4].
  auto fl = [&](std::uint32_t in, unsigned i) {
    std::uint16_t d0 = static_cast<std::uint16_t>(in >> 16), d1 = static_cast<std::uint16_t>(in);
    const unsigned n = i + 1;
    // For i = 0, n is 1 and the pair is k[0] and kp[6]; for i = 1, n is 2 and the pair is kp[2]
    // and k[4]. The - 1 in each index turns a count from 1 into an array position.
    const std::uint16_t kl1 = n % 2 ? k[((n + 1) / 2 - 1) % 8] : kp[(n / 2 + 2 - 1) % 8];
    const std::uint16_t kl2 = n % 2 ? kp[((n + 1) / 2 + 6 - 1) % 8] : k[(n / 2 + 4 - 1) % 8];
    // d1 must change first, because the OR step below works on its new value.
    d1 = static_cast<std::uint16_t>(d1 ^ (d0 & kl1));
    d0 = static_cast<std::uint16_t>(d0 ^ (d1 | kl2));
    return std::uint32_t{d0} << 16 | d1;
  };
  std::uint32_t d0 = 0, d1 = 0;
  for (unsigned b = 0; b < 4; ++b) {
    d0 = d0 << 8 | block[b];
    d1 = d1 << 8 | block[4 + b];
  }
  // One pass covers two rounds: FL on both halves, then FO from d0 into d1 and from the new d1
  // into d0. Alternating the direction replaces the swap between rounds. FL layers 0 to 7 are used
  // here, 8 and 9 after the loop.
  for (unsigned i = 0; i < 8; i += 2) {
    d0 = fl(d0, i);
    d1 = fl(d1, i + 1);
    d1 ^= fo(d0, i);
    d0 ^= fo(d1, i + 1);
  }
  d0 = fl(d0, 8);
  d1 = fl(d1, 9);
  Bytes out;
  // d1 goes out first, which supplies the exchange of halves that the in-place rounds left out.
  for (const std::uint32_t half : {d1, d0}) {
    for (unsigned b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(half >> (24 - 8 * b)));
  }
  return out;
}

namespace {

// Reads eight bytes from `at`, the first becoming the most significant, so at + 8 must not exceed
// the size.
std::uint64_t BigEndian64(const Bytes& bytes, std::size_t at) {
  std::uint64_t word = 0;
  for (std::size_t j = 0; j < 8; ++j) word = (word << 8) | bytes[at + j];
  return word;
}

}  // namespace

// Expects eight tables of 256 words, nine constants, a 16-byte key and an 8-byte block. The key
// schedule and the rounds share rho.
Bytes KhazadEncrypt(std::span<const std::uint64_t> tables, std::span<const std::uint64_t> constants,
                    const Bytes& key, const Bytes& block) {
  // rho without the key: gamma (the S-box) and theta (the matrix), one table a byte.
  auto rho = [&](std::uint64_t x) {
    std::uint64_t y = 0;
    for (unsigned k = 0; k < 8; ++k) y ^= tables[256 * k + ((x >> (56 - 8 * k)) & 0xFF)];
    return y;
  };
  // The two key halves act as the round keys before the first. Every new key is rho of the latest
  // one, XORed with a constant and with the key before that, so both values must move along
  // together.
  std::uint64_t before = BigEndian64(key, 0), last = BigEndian64(key, 8);
  std::uint64_t roundKeys[9];
  for (unsigned r = 0; r <= 8; ++r) {
    roundKeys[r] = rho(last) ^ constants[r] ^ before;
    before = last;
    last = roundKeys[r];
  }
  std::uint64_t state = BigEndian64(block, 0) ^ roundKeys[0];
  for (unsigned r = 1; r < 8; ++r) state = rho(state) ^ roundKeys[r];
  // The last round has no theta: S[x] is the top byte of T0[x] (the matrix's 01).
  std::uint64_t substituted = 0;
  for (unsigned k = 0; k < 8; ++k) {
    // Only table 0 is needed here: its top byte supplies the substituted value, and the shift puts
    // the eight results back in their original positions.
    substituted = (substituted << 8) | (tables[(state >> (56 - 8 * k)) & 0xFF] >> 56);
  }
  state = substituted ^ roundKeys[8];
  Bytes out(8);
  for (unsigned j = 0; j < 8; ++j) out[j] = static_cast<std::uint8_t>(state >> (56 - 8 * j));
  return out;
}

// The key is n 32-bit words, read as rows of a matrix with four byte columns, and its length sets
// the round count: 16 bytes give n = 4, 12 rounds and 13 round keys. Each round key is extracted
// from kappa, which is then evolved for the next one.
Bytes AnubisEncrypt(PackedWords t0to3, PackedWords t4, PackedWords t5, PackedWords roundConstants,
                    const Bytes& key, const Bytes& block) {
  auto byteOf = [](std::uint32_t word, unsigned j) { return (word >> (24 - 8 * j)) & 0xFF; };
  // The low byte of a T4 entry serves as the plain S-box value, for the last round, which has no
  // theta.
  auto sbox = [&](unsigned x) { return t4[x] & 0xFF; };
  const std::size_t n = key.size() / 4;
  const unsigned rounds = 8 + static_cast<unsigned>(n);
  std::vector<std::uint32_t> kappa(n);
  for (std::size_t i = 0; i < n; ++i) {
    kappa[i] = (std::uint32_t{key[4 * i]} << 24) | (key[4 * i + 1] << 16) | (key[4 * i + 2] << 8) |
               key[4 * i + 3];
  }
  std::vector<std::array<std::uint32_t, 4>> roundKeys(rounds + 1);
  for (unsigned r = 0; r <= rounds; ++r) {
    // Key extraction: the S-box, then the Vandermonde matrix of T5 evaluated by
    // Horner's rule down the key's rows, one column of bytes at a time.
    for (unsigned j = 0; j < 4; ++j) {
      std::uint32_t k = t4[byteOf(kappa[n - 1], j)];
      // Starts at row n - 2 and ends at row 0; the test comes before the decrement, so the
      // unsigned index does not wrap inside the body. With n = 4 the rows are taken as 3, then 2,
      // 1, 0.
      for (std::size_t i = n - 1; i-- > 0;) {
        std::uint32_t mixed = 0;
        // Byte m of k selects a T5 entry, of which only byte m is kept, so the four columns stay
        // separate.
        for (unsigned m = 0; m < 4; ++m) mixed |= t5[byteOf(k, m)] & (0xFF000000u >> (8 * m));
        k = t4[byteOf(kappa[i], j)] ^ mixed;
      }
      roundKeys[r][j] = k;
    }
    // The last round key needs no further evolution, so only `rounds` constants are read, 12 for a
    // 16-byte key.
    if (r == rounds) break;
    // Key evolution: gamma, the cyclic shift of column j down by j rows, theta, then
    // the round constant into the first row.
    std::vector<std::uint32_t> next(n);
    for (std::size_t i = 0; i < n; ++i) {
      std::uint32_t word = 0;
      // Adding n before subtracting j keeps the unsigned index from wrapping: with n = 4, row 0
      // takes its byte 1 from row 3. The result goes to next because later rows still read the old
      // kappa.
      for (unsigned j = 0; j < 4; ++j) word ^= t0to3[256 * j + byteOf(kappa[(i + n - j) % n], j)];
      next[i] = word;
    }
    next[0] ^= roundConstants[r];
    kappa = next;
  }
  std::array<std::uint32_t, 4> state{};
  for (unsigned i = 0; i < 4; ++i) {
    state[i] = ((std::uint32_t{block[4 * i]} << 24) | (block[4 * i + 1] << 16) |
                (block[4 * i + 2] << 8) | block[4 * i + 3]) ^
               roundKeys[0][i];
  }
  for (unsigned r = 1; r <= rounds; ++r) {
    std::array<std::uint32_t, 4> next{};
    for (unsigned i = 0; i < 4; ++i) {
      std::uint32_t word = 0;
      for (unsigned k = 0; k < 4; ++k) {
        // Output word i gathers byte i of all four state words, which performs the transposition;
        // k chooses the table, or the byte position in the last round. The old state must stay
        // intact until all four words are done.
        const unsigned x = byteOf(state[k], i);
        // gamma and tau (the transposition); theta too, except in the last round.
        word ^= (r < rounds) ? t0to3[256 * k + x] : sbox(x) << (24 - 8 * k);
      }
      next[i] = word ^ roundKeys[r][i];
    }
    state = next;
  }
  Bytes out(16);
  for (unsigned i = 0; i < 16; ++i) out[i] = static_cast<std::uint8_t>(state[i / 4] >> (24 - 8 * (i % 4)));
  return out;
}

namespace {

std::uint32_t Rotate32(std::uint32_t x, unsigned n) {
  // A rotation of 0 or 32 is handled apart, since shifting a 32-bit word by 32 is undefined.
  // Key-derived amounts can be zero.
  n &= 31;
  return n == 0 ? x : (x << n) | (x >> (32 - n));
}

// CAST's three round function types; S1..S4 indexed by the bytes of I, most
// significant first.
std::uint32_t CastF(PackedWords s, unsigned type, std::uint32_t d, std::uint32_t km, unsigned kr) {
  // The type decides how the mask meets the data and, below, the order of the operations joining
  // the four lookups. Additions and subtractions wrap modulo 2^32; a type other than 1 and 2 is
  // treated as 3.
  const std::uint32_t i = Rotate32(type == 1 ? km + d : type == 2 ? km ^ d : km - d, kr);
  const std::uint32_t a = s[i >> 24], b = s[256 + ((i >> 16) & 0xFF)],
                      c = s[512 + ((i >> 8) & 0xFF)], e = s[768 + (i & 0xFF)];
  if (type == 1) return ((a ^ b) - c) + e;
  if (type == 2) return ((a - b) + c) ^ e;
  return ((a + b) ^ c) - e;
}

}  // namespace

// Key words are scrambled by octaves, two for each of twelve quad-rounds, and every quad-round
// gets four masks and four rotations from them. The schedule reads 192 mask words, while the 32
// rotation bytes are used cyclically.
Bytes Cast256Encrypt(PackedWords sboxes, PackedWords masks, PackedWords rotations,
                     const Bytes& key, const Bytes& block) {
  std::uint32_t k[8] = {};
  // Key bytes fill the words from the top; words that a key shorter than 32 bytes does not reach
  // stay zero.
  for (std::size_t i = 0; i < key.size(); ++i) k[i / 4] |= std::uint32_t{key[i]} << (24 - 8 * (i % 4));
  std::uint32_t km[12][4], kr[12][4];
  // Counts across all octaves, not within one, so each key-word update gets its own mask: 24
  // octaves of 8 steps.
  unsigned step = 0;
  // One octave W: each key word in turn takes f of the one after it (A..H, G..A, H).
  auto octave = [&]() {
    static constexpr unsigned kTarget[8] = {6, 5, 4, 3, 2, 1, 0, 7};
    static constexpr unsigned kType[8] = {1, 2, 3, 1, 2, 3, 1, 2};
    for (unsigned j = 0; j < 8; ++j, ++step) {
      const unsigned target = kTarget[j];
      // The source word is often one that this octave has just changed: target 5 reads the new
      // word 6, and target 7, coming last, wraps round to the new word 0. The order in kTarget is
      // therefore part of the result.
      k[target] ^= CastF(sboxes, kType[j], k[(target + 1) % 8], masks[step],
                         PackedByte(rotations, step % 32));
    }
  };
  for (unsigned i = 0; i < 12; ++i) {
    octave();
    octave();
    for (unsigned j = 0; j < 4; ++j) {
      // The low five bits of the even words become rotations; the odd words, taken from the last
      // down, become masks.
      kr[i][j] = k[2 * j] & 31;  // A, C, E, G
      km[i][j] = k[7 - 2 * j];   // H, F, D, B
    }
  }
  std::uint32_t b[4];
  for (unsigned j = 0; j < 4; ++j) {
    b[j] = (std::uint32_t{block[4 * j]} << 24) | (block[4 * j + 1] << 16) | (block[4 * j + 2] << 8) |
           block[4 * j + 3];
  }
  for (unsigned i = 0; i < 12; ++i) {
    // The reverse quad-round performs the steps of the forward one in opposite order, with the
    // same key slots, so with equal keys it would undo it. Swapping statements within either
    // branch breaks this.
    if (i < 6) {  // forward quad-round Q
      b[2] ^= CastF(sboxes, 1, b[3], km[i][0], kr[i][0]);
      b[1] ^= CastF(sboxes, 2, b[2], km[i][1], kr[i][1]);
      b[0] ^= CastF(sboxes, 3, b[1], km[i][2], kr[i][2]);
      b[3] ^= CastF(sboxes, 1, b[0], km[i][3], kr[i][3]);
    } else {  // reverse quad-round QBAR
      b[3] ^= CastF(sboxes, 1, b[0], km[i][3], kr[i][3]);
      b[0] ^= CastF(sboxes, 3, b[1], km[i][2], kr[i][2]);
      b[1] ^= CastF(sboxes, 2, b[2], km[i][1], kr[i][1]);
      b[2] ^= CastF(sboxes, 1, b[3], km[i][0], kr[i][0]);
    }
  }
  Bytes out(16);
  for (unsigned j = 0; j < 16; ++j) out[j] = static_cast<std::uint8_t>(b[j / 4] >> (24 - 8 * (j % 4)));
  return out;
}

namespace {

using Block128 = std::array<std::uint8_t, 16>;

Block128 Xor(const Block128& a, const Block128& b) {
  Block128 c{};
  for (unsigned j = 0; j < 16; ++j) c[j] = a[j] ^ b[j];
  return c;
}

// The block rotated right by `n` bits, as one 128-bit big-endian number.
Block128 RotateRight(const Block128& a, unsigned n) {
  // Whole bytes are moved by index and the remaining bits joined from two neighbours. For n = 19
  // that is two bytes and three bits, so c[0] takes a[14] >> 3 and the low three bits of a[13] on
  // top. Adding 16 or 15 first keeps the index from going below zero for n under 128.
  Block128 c{};
  const unsigned bytes = n / 8, bits = n % 8;
  for (unsigned j = 0; j < 16; ++j) {
    const unsigned hi = a[(j + 16 - bytes) % 16], lo = a[(j + 15 - bytes) % 16];
    c[j] = static_cast<std::uint8_t>(bits == 0 ? hi : (hi >> bits) | (lo << (8 - bits)));
  }
  return c;
}

// ARIA's diffusion layer A: byte i of the result is the XOR of the seven input bytes
// of row i of its 16 x 16 binary involution.
Block128 AriaDiffusion(const Block128& x) {
  // Row 0, for example, makes y[0] the XOR of x[3], x[4], x[6], x[8], x[9], x[13] and x[14].
  static constexpr std::uint8_t kRows[16][7] = {
      {3, 4, 6, 8, 9, 13, 14},    {2, 5, 7, 8, 9, 12, 15},   {1, 4, 6, 10, 11, 12, 15},
      {0, 5, 7, 10, 11, 13, 14},  {0, 2, 5, 8, 11, 14, 15},  {1, 3, 4, 9, 10, 14, 15},
      {0, 2, 7, 9, 10, 12, 13},   {1, 3, 6, 8, 11, 12, 13},  {0, 1, 4, 7, 10, 13, 15},
      {0, 1, 5, 6, 11, 12, 14},   {2, 3, 5, 6, 8, 13, 15},   {2, 3, 4, 7, 9, 12, 14},
      {1, 2, 6, 7, 9, 11, 12},    {0, 3, 6, 7, 8, 10, 13},   {0, 3, 4, 5, 9, 11, 14},
      {1, 2, 4, 5, 8, 10, 15}};
  Block128 y{};
  for (unsigned i = 0; i < 16; ++i) {
    for (std::uint8_t j : kRows[i]) y[i] ^= x[j];
  }
  return y;
}

}  // namespace

// Takes the four S-boxes one after another as plain bytes, and three 128-bit constants as four
// big-endian words each. The key is first expanded to four blocks W with the round functions
// themselves, then to the round keys by rotation and XOR.
Bytes AriaEncrypt(std::span<const std::uint8_t> sboxes, PackedWords constants, const Bytes& key,
                  const Bytes& block) {
  // Substitution layers: odd rounds use SB1 SB2 SB3 SB4, even ones SB3 SB4 SB1 SB2.
  auto substitute = [&](const Block128& x, bool odd) {
    Block128 y{};
    for (unsigned j = 0; j < 16; ++j) {
      const unsigned box = odd ? j % 4 : (j + 2) % 4;
      y[j] = sboxes[256 * box + x[j]];
    }
    return y;
  };
  auto fo = [&](const Block128& d, const Block128& k) { return AriaDiffusion(substitute(Xor(d, k), true)); };
  auto fe = [&](const Block128& d, const Block128& k) { return AriaDiffusion(substitute(Xor(d, k), false)); };
  auto constant = [&](unsigned index) {  // C1..C3, then C1, C2 again
    Block128 c{};
    for (unsigned j = 0; j < 16; ++j) {
      c[j] = static_cast<std::uint8_t>(constants[4 * (index % 3) + j / 4] >> (24 - 8 * (j % 4)));
    }
    return c;
  };
  // Key lengths of 16, 24 and 32 bytes give 0, 1 and 2, which picks the first constant and leads
  // to 12, 14 or 16 rounds.
  const unsigned first = static_cast<unsigned>(key.size() / 8 - 2);  // 0, 1, 2
  const unsigned rounds = 12 + 2 * first;
  Block128 kl{}, kr{};
  // The key's first 16 bytes are KL, the rest (up to 16) KR.
  for (std::size_t j = 0; j < key.size() && j < 16; ++j) kl[j] = key[j];
  for (std::size_t j = 16; j < key.size() && j < 32; ++j) kr[j - 16] = key[j];
  Block128 w[4];
  w[0] = kl;
  // Each W depends on the ones before it, so the order is fixed. A 24-byte key starts at the
  // second constant and uses C2, C3, C1.
  w[1] = Xor(fo(w[0], constant(first)), kr);
  w[2] = Xor(fe(w[1], constant(first + 1)), w[0]);
  w[3] = Xor(fo(w[2], constant(first + 2)), w[1]);
  // ek(4g + i + 1) = W[i] ^ (W[(i + 1) mod 4] >>> r_g), r = 19, 31, 128 - 61, 128 - 31, 128 - 19.
  const unsigned shifts[5] = {19, 31, 128 - 61, 128 - 31, 128 - 19};
  std::vector<Block128> ek;
  // One more key than there are rounds, for the final whitening. The fifth shift is reached only
  // with 16 rounds, where key 16 is W[0] XORed with W[1] rotated by 128 - 19.
  for (unsigned n = 0; n < rounds + 1; ++n) {
    ek.push_back(Xor(w[n % 4], RotateRight(w[(n + 1) % 4], shifts[n / 4])));
  }
  Block128 p{};
  for (unsigned j = 0; j < 16; ++j) p[j] = block[j];
  // r counts from 0, so an even r is an odd round and uses fo. The last round is left to the next
  // line, because it substitutes without diffusion and adds a second key.
  for (unsigned r = 0; r + 1 < rounds; ++r) p = (r % 2 == 0) ? fo(p, ek[r]) : fe(p, ek[r]);
  p = Xor(substitute(Xor(p, ek[rounds - 1]), false), ek[rounds]);
  return Bytes(p.begin(), p.end());
}

namespace {

using Vector512 = std::array<std::uint64_t, 8>;

Vector512 Xor512(const Vector512& a, const Vector512& b) {
  Vector512 c{};
  for (unsigned j = 0; j < 8; ++j) c[j] = a[j] ^ b[j];
  return c;
}

// a + b mod 2^512, least significant word first.
Vector512 Add512(const Vector512& a, const Vector512& b) {
  // The carry out of a word comes either from a[j] + b[j] or from adding the incoming carry, and
  // not from both at once. With a[j] all ones, b[j] zero and a carry of 1, the first sum does not
  // wrap but the second does. The carry out of the last word is dropped, which gives the modulus.
  Vector512 c{};
  std::uint64_t carry = 0;
  for (unsigned j = 0; j < 8; ++j) {
    const std::uint64_t sum = a[j] + b[j];
    const std::uint64_t withCarry = sum + carry;
    carry = (sum < a[j]) || (withCarry < sum) ? 1 : 0;
    c[j] = withCarry;
  }
  return c;
}

// Byte `at` becomes the lowest byte of word 0, matching the word order that Add512 expects.
Vector512 Load512(const Bytes& bytes, std::size_t at) {
  Vector512 v{};
  for (unsigned j = 0; j < 8; ++j) v[j] = LoadLittleEndian(&bytes[at + 8 * j], 8);
  return v;
}

}  // namespace

// Full 64-byte blocks are compressed first, then one padded block, then the bit count n and the
// sum of blocks sigma. A digestBytes of 32 selects its own starting value; other sizes start from
// zero.
Bytes Streebog(std::span<const std::uint64_t> lpsTables, std::span<const std::uint64_t> constants,
               const Bytes& message, std::size_t digestBytes) {
  // LPS: output word i takes byte i of every input word k through table k.
  auto lps = [&](const Vector512& a) {
    Vector512 out{};
    for (unsigned i = 0; i < 8; ++i) {
      for (unsigned k = 0; k < 8; ++k) out[i] ^= lpsTables[256 * k + ((a[k] >> (8 * i)) & 0xFF)];
    }
    return out;
  };
  // Twelve rounds of a block cipher keyed from h and n, encrypting m. The key advances after each
  // round, so the value left after the loop is a thirteenth key, XORed in with h and m to make the
  // step one-way.
  auto compress = [&](const Vector512& h, const Vector512& m, const Vector512& n) {
    Vector512 key = lps(Xor512(h, n));
    Vector512 state = m;
    for (unsigned r = 0; r < 12; ++r) {
      state = lps(Xor512(state, key));
      Vector512 c{};
      for (unsigned j = 0; j < 8; ++j) c[j] = constants[8 * r + j];
      key = lps(Xor512(key, c));
    }
    return Xor512(Xor512(Xor512(state, key), h), m);
  };
  Vector512 h{};
  if (digestBytes == 32) h.fill(0x0101010101010101ull);
  Vector512 n{}, sigma{};
  const Vector512 blockBits{512, 0, 0, 0, 0, 0, 0, 0};
  std::size_t at = 0;
  // `at` does not pass the message size, so the unsigned difference cannot wrap. The bits of a
  // block are added to n only after it has been compressed, so the first block sees n = 0.
  for (; message.size() - at >= 64; at += 64) {
    const Vector512 m = Load512(message, at);
    h = compress(h, m, n);
    n = Add512(n, blockBits);
    sigma = Add512(sigma, m);
  }
  Bytes last(message.begin() + static_cast<std::ptrdiff_t>(at), message.end());
  // Taken before padding, because n must count message bits only. A 70-byte message leaves 6 bytes
  // here, so 48 bits are added to 512 and n ends at 560.
  const std::uint64_t tailBits = 8 * last.size();
  // At most 63 bytes are left over, so the marker byte fits and the resize only appends zeros. A
  // message that fills its blocks exactly still gets a block holding nothing but padding.
  last.push_back(0x01);
  last.resize(64, 0);
  const Vector512 m = Load512(last, 0);
  h = compress(h, m, n);
  n = Add512(n, Vector512{tailBits, 0, 0, 0, 0, 0, 0, 0});
  sigma = Add512(sigma, m);
  // The two closing compressions use a zero counter and must come after the padded block has
  // entered both n and sigma.
  h = compress(h, n, Vector512{});
  h = compress(h, sigma, Vector512{});
  Bytes digest;
  for (std::uint64_t w : h) AppendLittleEndian(digest, w, 8);
  // The digest is the last digestBytes bytes of the state.
  digest.erase(digest.begin(), digest.end() - static_cast<std::ptrdiff_t>(digestBytes));
  return digest;
}

// The key words are used as they are in every theta, with no key schedule. Key and block are 16
// bytes each, and sixteen round constants are read.
Bytes NoekeonEncrypt(PackedWords roundConstants, const Bytes& key, const Bytes& block) {
  auto load = [](const Bytes& bytes) {
    std::array<std::uint32_t, 4> w{};
    for (unsigned j = 0; j < 16; ++j) w[j / 4] |= std::uint32_t{bytes[j]} << (24 - 8 * (j % 4));
    return w;
  };
  const auto k = load(key);
  auto a = load(block);
  auto theta = [&]() {
    // Words 0 and 2 feed words 1 and 3, the key is added, then words 1 and 3 feed back into 0 and
    // 2. The second half needs the values the first has produced.
    std::uint32_t t = a[0] ^ a[2];
    t ^= Rotate32(t, 24) ^ Rotate32(t, 8);
    a[1] ^= t;
    a[3] ^= t;
    for (unsigned j = 0; j < 4; ++j) a[j] ^= k[j];
    t = a[1] ^ a[3];
    t ^= Rotate32(t, 24) ^ Rotate32(t, 8);
    a[0] ^= t;
    a[2] ^= t;
  };
  auto gamma = [&]() {
    // The same two nonlinear steps stand before and after a linear middle part, and each statement
    // reads words changed by those above it.
    a[1] ^= ~a[3] & ~a[2];
    a[0] ^= a[2] & a[1];
    std::swap(a[0], a[3]);
    a[2] ^= a[0] ^ a[1] ^ a[3];
    a[1] ^= ~a[3] & ~a[2];
    a[0] ^= a[2] & a[1];
  };
  std::uint8_t rc = 0;
  for (unsigned r = 0; r < 16; ++r) {
    rc = PackedByte(roundConstants, r);
    a[0] ^= rc;
    theta();
    // The rotations before gamma are undone after it: 1 and 31, 5 and 27, 2 and 30 each add up to
    // 32.
    a[1] = Rotate32(a[1], 1), a[2] = Rotate32(a[2], 5), a[3] = Rotate32(a[3], 2);
    gamma();
    a[1] = Rotate32(a[1], 31), a[2] = Rotate32(a[2], 27), a[3] = Rotate32(a[3], 30);
  }
  // The closing constant is not read from the table but derived from the last one, which is why rc
  // lives outside the loop. It is doubled and, if bit 8 is set, reduced: 0x80 would become 0x100
  // and then 0x1B.
  const unsigned doubled = rc << 1;
  a[0] ^= (doubled & 0x100) ? doubled ^ 0x11B : doubled;
  theta();
  Bytes out(16);
  for (unsigned j = 0; j < 16; ++j) out[j] = static_cast<std::uint8_t>(a[j / 4] >> (24 - 8 * (j % 4)));
  return out;
}

// Follows the bit tables literally: the key schedule first, then sixteen Feistel rounds between
// the initial and the final permutation. Key and block are 64-bit numbers whose most significant
// bit is bit 1 of the tables.
std::uint64_t DesEncryptBitwise(const DesBitTables& tables, std::uint64_t key, std::uint64_t block) {
  // Output bit k (from 1, the most significant of `outBits`) is input bit table[k - 1].
  auto permute = [](std::uint64_t in, unsigned inBits, PackedWords table, unsigned outBits) {
    std::uint64_t out = 0;
    for (unsigned k = 0; k < outBits; ++k) {
      // Table entries count from 1 at the top, so entry 1 of a 64-bit input shifts by 63 and entry
      // 64 by 0.
      out = (out << 1) | ((in >> (inBits - PackedByte(table, k))) & 1);
    }
    return out;
  };
  // The shifts add up to 28, so after sixteen rounds both halves are back where they started.
  static constexpr unsigned kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
  const std::uint64_t cd = permute(key, 64, tables.pc1, 56);
  std::uint32_t c = static_cast<std::uint32_t>(cd >> 28), d = static_cast<std::uint32_t>(cd & 0xFFFFFFF);
  std::uint64_t subkeys[16];
  for (unsigned r = 0; r < 16; ++r) {
    // c and d are 28-bit values in 32-bit words; the mask removes what the left shift pushes
    // beyond bit 27.
    c = ((c << kShifts[r]) | (c >> (28 - kShifts[r]))) & 0xFFFFFFF;
    d = ((d << kShifts[r]) | (d >> (28 - kShifts[r]))) & 0xFFFFFFF;
    subkeys[r] = permute((std::uint64_t{c} << 28) | d, 56, tables.pc2, 48);
  }
  const std::uint64_t permuted = permute(block, 64, tables.ip, 64);
  std::uint32_t left = static_cast<std::uint32_t>(permuted >> 32), right = static_cast<std::uint32_t>(permuted);
  for (unsigned r = 0; r < 16; ++r) {
    // E: the 32 bits in eight overlapping groups of six (32 1 2 3 4 5, 4 5 6 7 8 9, ...).
    std::uint64_t expanded = 0;
    for (unsigned g = 0; g < 8; ++g) {
      for (unsigned j = 0; j < 6; ++j) {
        // The + 31 steps one bit back without going negative, and the modulus closes the ring:
        // group 0 begins with bit 31, and group 7 ends with bit 0.
        const unsigned bit = (4 * g + j + 31) % 32;  // 0 = the most significant
        expanded = (expanded << 1) | ((right >> (31 - bit)) & 1);
      }
    }
    expanded ^= subkeys[r];
    std::uint32_t substituted = 0;
    for (unsigned box = 0; box < 8; ++box) {
      const unsigned six = static_cast<unsigned>((expanded >> (42 - 6 * box)) & 0x3F);
      // The outer two of the six bits choose the row and the inner four the column. For six = 0x26
      // that is row 2, column 3, entry 35 of the box.
      const unsigned row = ((six >> 4) & 2) | (six & 1), column = (six >> 1) & 0xF;
      substituted = (substituted << 4) | PackedByte(tables.sboxes, 64 * box + 16 * row + column);
    }
    const std::uint32_t f = static_cast<std::uint32_t>(permute(substituted, 32, tables.p, 32));
    const std::uint32_t next = left ^ f;
    left = right;
    right = next;
  }
  // right comes first, which undoes the exchange made by the last round before the final
  // permutation.
  return permute((std::uint64_t{right} << 32) | left, 64, tables.fp, 64);
}

// The 16-word block is shared between the chaining value and message data, so a 16-byte digest
// leaves 48 data bytes and a 32-byte one leaves 32. The length goes into a separate last block.
Bytes Snefru(PackedWords sboxes, const Bytes& message, std::size_t digestBytes) {
  const std::size_t chainWords = digestBytes / 4, dataBytes = 64 - digestBytes;
  std::array<std::uint32_t, 16> hash{};
  // E: each pass runs four times over the sixteen words, each word's low byte choosing
  // an entry that is XORed into both neighbours; the words then rotate right.
  auto compress = [&](std::array<std::uint32_t, 16> block) {
    // The input is kept because the new hash is the input's chaining words XORed with the block's
    // last words in reverse: hash[0] gets block[15].
    const std::array<std::uint32_t, 16> input = block;
    static constexpr unsigned kRotation[4] = {16, 8, 16, 24};
    for (unsigned pass = 0; pass < 8; ++pass) {
      for (unsigned rotation : kRotation) {
        for (unsigned i = 0; i < 16; ++i) {
          // Each pass has two boxes, switched after every two words: words 0 and 1 use the first,
          // 2 and 3 the second. A word is changed by its predecessor before its own low byte is
          // read, so the loop order counts.
          const std::uint32_t entry = sboxes[512 * pass + 256 * ((i / 2) % 2) + (block[i] & 0xFF)];
          block[(i + 1) % 16] ^= entry;
          block[(i + 15) % 16] ^= entry;
        }
        // Rotating left by 32 minus the amount is the wanted right rotation.
        for (auto& word : block) word = Rotate32(word, 32 - rotation);
      }
    }
    for (std::size_t i = 0; i < chainWords; ++i) hash[i] = input[i] ^ block[15 - i];
  };
  auto absorb = [&](const std::uint8_t* data) {
    std::array<std::uint32_t, 16> block{};
    for (std::size_t i = 0; i < chainWords; ++i) block[i] = hash[i];
    for (std::size_t j = 0; j < dataBytes; ++j) {
      block[chainWords + j / 4] |= std::uint32_t{data[j]} << (24 - 8 * (j % 4));
    }
    compress(block);
  };
  std::size_t at = 0;
  for (; message.size() - at >= dataBytes; at += dataBytes) absorb(message.data() + at);
  // Only a partial block is filled up with zeros; an exact multiple adds nothing here, and an
  // empty message goes straight to the length block. For a 100-byte message and a 16-byte digest,
  // two full blocks are followed by one holding the last 4 bytes, then by the length, 800 bits.
  if (at < message.size()) {
    Bytes last(message.begin() + static_cast<std::ptrdiff_t>(at), message.end());
    last.resize(dataBytes, 0);
    absorb(last.data());
  }
  // The zero padding alone would not tell a message from the same one with a zero byte appended;
  // the bit count in the last two words does.
  std::array<std::uint32_t, 16> lengthBlock{};
  for (std::size_t i = 0; i < chainWords; ++i) lengthBlock[i] = hash[i];
  const std::uint64_t bits = 8 * std::uint64_t{message.size()};
  lengthBlock[14] = static_cast<std::uint32_t>(bits >> 32);
  lengthBlock[15] = static_cast<std::uint32_t>(bits);
  compress(lengthBlock);
  Bytes digest;
  for (std::size_t j = 0; j < digestBytes; ++j) {
    digest.push_back(static_cast<std::uint8_t>(hash[j / 4] >> (24 - 8 * (j % 4))));
  }
  return digest;
}

namespace {

// Shift-and-add multiplication with XOR for addition. x is reduced as soon as it reaches bit 8, so
// it stays below 0x100: 0x80 times 2 becomes 0x100, then 0xF5.
std::uint8_t SquareMultiply(std::uint8_t a, std::uint8_t b) {
  unsigned product = 0, x = a;
  for (; b != 0; b >>= 1) {
    if (b & 1) product ^= x;
    x <<= 1;
    if (x & 0x100) x ^= 0x1F5;
  }
  return static_cast<std::uint8_t>(product);
}

// theta on one key row: byte k (top first) times row k of circ(02 01 01 03).
std::uint32_t SquareTheta(std::uint32_t row) {
  // Each row is the one above turned right by a place. A key row of 0x01000000 therefore yields
  // 0x02010103.
  static const std::uint8_t kMatrix[4][4] = {{2, 1, 1, 3}, {3, 2, 1, 1}, {1, 3, 2, 1}, {1, 1, 3, 2}};
  std::uint32_t out = 0;
  for (unsigned k = 0; k < 4; ++k) {
    const std::uint8_t in = static_cast<std::uint8_t>(row >> (24 - 8 * k));
    for (unsigned j = 0; j < 4; ++j) out ^= std::uint32_t{SquareMultiply(in, kMatrix[k][j])} << (24 - 8 * j);
  }
  return out;
}

using SquareKeys = std::array<std::array<std::uint32_t, 4>, 9>;

// The key evolution: nine keys of four big-endian words, none through theta yet.
SquareKeys SquareKeyEvolution(const Bytes& key) {
  SquareKeys k{};
  for (unsigned j = 0; j < 4; ++j) {
    k[0][j] = std::uint32_t{key[4 * j]} << 24 | std::uint32_t{key[4 * j + 1]} << 16 |
              std::uint32_t{key[4 * j + 2]} << 8 | key[4 * j + 3];
  }
  for (unsigned i = 1; i < 9; ++i) {
    const std::uint32_t last = k[i - 1][3];
    // The last word of the previous key is turned left by a byte and joined with a single bit,
    // which moves from bit 24 for i = 1 to bit 31 for i = 8. Each following word then takes in the
    // new word before it, so they must be made in order.
    k[i][0] = k[i - 1][0] ^ ((last << 8) | (last >> 24)) ^ (0x01000000u << (i - 1));
    for (unsigned j = 1; j < 4; ++j) k[i][j] = k[i - 1][j] ^ k[i][j - 1];
  }
  return k;
}

// Initial key addition, seven table rounds, a last round of S-box and transposition.
Bytes SquareRounds(PackedWords tables, PackedWords sbox, const SquareKeys& keys, const Bytes& block) {
  std::array<std::uint32_t, 4> text{}, next{};
  for (unsigned j = 0; j < 4; ++j) {
    text[j] = (std::uint32_t{block[4 * j]} << 24 | std::uint32_t{block[4 * j + 1]} << 16 |
               std::uint32_t{block[4 * j + 2]} << 8 | block[4 * j + 3]) ^
              keys[0][j];
  }
  auto byteOf = [](std::uint32_t word, unsigned j) { return (word >> (24 - 8 * j)) & 0xFF; };
  for (unsigned round = 1; round < 8; ++round) {
    for (unsigned j = 0; j < 4; ++j) {
      next[j] = keys[round][j];
      // Word j collects byte j of all four text words, one table per source word, so text may be
      // replaced only after next is complete.
      for (unsigned t = 0; t < 4; ++t) next[j] ^= tables[256 * t + byteOf(text[t], j)];
    }
    text = next;
  }
  Bytes out;
  for (unsigned j = 0; j < 4; ++j) {
    std::uint32_t word = keys[8][j];
    // The S-box value of source word t lands in byte t, the same transposition as in the table
    // rounds but without theta.
    for (unsigned t = 0; t < 4; ++t) word ^= std::uint32_t{PackedByte(sbox, byteOf(text[t], j))} << (24 - 8 * t);
    for (unsigned b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(word >> (24 - 8 * b)));
  }
  return out;
}

}  // namespace

// The tables hold theta, so the keys of the initial addition and the table rounds go
// through theta to encrypt; to decrypt they are taken in reverse order, the last
// (the cipher key) through theta.
Bytes SquareEncrypt(PackedWords tables, PackedWords sbox, const Bytes& key, const Bytes& block) {
  SquareKeys keys = SquareKeyEvolution(key);
  // Key 8 is left out because the last round has no theta to match.
  for (unsigned i = 0; i < 8; ++i) {
    for (auto& row : keys[i]) row = SquareTheta(row);
  }
  return SquareRounds(tables, sbox, keys, block);
}

// Uses the same rounds as encryption, so tables and sbox must be the inverse ones. Reversing puts
// evolved key 8, which encryption used without theta, first, and the cipher key last.
Bytes SquareDecrypt(PackedWords tables, PackedWords sbox, const Bytes& key, const Bytes& block) {
  const SquareKeys evolved = SquareKeyEvolution(key);
  SquareKeys keys{};
  for (unsigned i = 0; i < 9; ++i) keys[i] = evolved[8 - i];
  // Encryption added this key in its theta form, and the last round applies no diffusion, so it
  // must be transformed here. Keys 1 to 7 need nothing, since the inverse theta in the tables
  // cancels the transform that encryption gave them.
  for (auto& row : keys[8]) row = SquareTheta(row);
  return SquareRounds(tables, sbox, keys, block);
}

}  // namespace vantorel::data_proofs
