// The AVX2 kernel, compiled for AVX2 by function attribute and chosen at run time, so
// both builds still run on any SSE2 processor. A block is 32 offsets from an even one:
// four unaligned 32-byte loads at p, p+1, p+2 and p+3 hold the values of all 32 (lane j
// of load k is offset 4j + k). Sixteen filter words serve the 32 values, since each
// even offset shares its word with the next; every value's three bits are tested, and
// one test of the four results ends the block in the common case. Only a block with a
// passing lane spells its offsets out, in order.
#include "scan/candidate_finder.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <array>

namespace vantorel {
namespace {

constexpr std::uint32_t kBlock = 32;

// Bit j of a lane mask moved to bit 4j: lane j of load k is offset 4j + k.
constexpr std::array<std::uint32_t, 256> MakeSpread() {
  std::array<std::uint32_t, 256> out{};
  for (std::uint32_t m = 0; m < 256; ++m) {
    for (std::uint32_t j = 0; j < 8; ++j) {
      if (m & (1u << j)) out[m] |= 1u << (4 * j);
    }
  }
  return out;
}
constexpr std::array<std::uint32_t, 256> kSpread = MakeSpread();

// For each byte of a passing-offset mask: the positions of its set bits, ascending, one
// byte each, and how many there are. They let a block write its candidates with no
// branch per candidate (a branch there mispredicts at nearly every block that has one).
struct BytePositions {
  std::array<std::uint64_t, 256> positions{};
  std::array<std::uint8_t, 256> count{};
};
constexpr BytePositions MakeBytePositions() {
  BytePositions out;
  for (std::uint32_t m = 0; m < 256; ++m) {
    std::uint32_t n = 0;
    for (std::uint32_t j = 0; j < 8; ++j) {
      if (m & (1u << j)) out.positions[m] |= std::uint64_t{j} << (8 * n++);
    }
    out.count[m] = static_cast<std::uint8_t>(n);
  }
  return out;
}
constexpr BytePositions kBytePositions = MakeBytePositions();

// The filter words of eight word indexes. Plain loads put into the vector beat the
// gather instruction here: it costs more than eight loads on the processors measured.
__attribute__((target("avx2"), always_inline)) inline __m256i LoadWords(const std::uint32_t* words, __m256i index) {
  const __m128i low = _mm256_castsi256_si128(index);
  const __m128i high = _mm256_extracti128_si256(index, 1);
#if defined(__x86_64__)
  const auto a = static_cast<std::uint64_t>(_mm_cvtsi128_si64(low));
  const auto b = static_cast<std::uint64_t>(_mm_extract_epi64(low, 1));
  const auto c = static_cast<std::uint64_t>(_mm_cvtsi128_si64(high));
  const auto d = static_cast<std::uint64_t>(_mm_extract_epi64(high, 1));
  const auto at = [words](std::uint64_t pair, int half) {
    return static_cast<int>(words[static_cast<std::uint32_t>(pair >> (32 * half))]);
  };
  __m128i w0 = _mm_cvtsi32_si128(at(a, 0));
  w0 = _mm_insert_epi32(w0, at(a, 1), 1);
  w0 = _mm_insert_epi32(w0, at(b, 0), 2);
  w0 = _mm_insert_epi32(w0, at(b, 1), 3);
  __m128i w1 = _mm_cvtsi32_si128(at(c, 0));
  w1 = _mm_insert_epi32(w1, at(c, 1), 1);
  w1 = _mm_insert_epi32(w1, at(d, 0), 2);
  w1 = _mm_insert_epi32(w1, at(d, 1), 3);
  return _mm256_set_m128i(w1, w0);
#else
  // Eight general registers only: the indexes go through memory.
  alignas(32) std::uint32_t at[8];
  _mm_store_si128(reinterpret_cast<__m128i*>(at), low);
  _mm_store_si128(reinterpret_cast<__m128i*>(at + 4), high);
  return _mm256_setr_epi32(static_cast<int>(words[at[0]]), static_cast<int>(words[at[1]]),
                           static_cast<int>(words[at[2]]), static_cast<int>(words[at[3]]),
                           static_cast<int>(words[at[4]]), static_cast<int>(words[at[5]]),
                           static_cast<int>(words[at[6]]), static_cast<int>(words[at[7]]));
#endif
}

// Filter words of the eight keys formed by the upper three bytes of each lane's value.
__attribute__((target("avx2"), always_inline)) inline __m256i WordsOfUpperKeys(__m256i values,
                                                                               const std::uint32_t* words,
                                                                               __m256i multiplier, __m256i addend) {
  const __m256i key = _mm256_srli_epi32(values, 8);
  const __m256i h = _mm256_add_epi32(_mm256_mullo_epi32(key, multiplier), addend);
  return LoadWords(words, _mm256_srli_epi32(h, 32 - ValueFilter::kWordBits));
}

// All ones in the lanes whose value has all three of its bits set in its word.
__attribute__((target("avx2"), always_inline)) inline __m256i PassingLanes(__m256i values, __m256i words,
                                                                           __m256i multiplier, __m256i addend) {
  const __m256i one = _mm256_set1_epi32(1);
  const __m256i low5 = _mm256_set1_epi32(31);
  const __m256i h = _mm256_add_epi32(_mm256_mullo_epi32(values, multiplier), addend);
  const __m256i bits = _mm256_or_si256(
      _mm256_or_si256(_mm256_sllv_epi32(one, _mm256_srli_epi32(h, 27)),
                      _mm256_sllv_epi32(one, _mm256_and_si256(_mm256_srli_epi32(h, 22), low5))),
      _mm256_sllv_epi32(one, _mm256_and_si256(_mm256_srli_epi32(h, 17), low5)));
  return _mm256_cmpeq_epi32(_mm256_and_si256(words, bits), bits);
}

__attribute__((target("avx2"), always_inline)) inline std::uint32_t LaneMask(__m256i pass) {
  return static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(pass)));
}

}  // namespace

bool HasAvx2Kernel() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

__attribute__((target("avx2"))) CandidateRun FindCandidatesAvx2(const std::uint8_t* data, std::uint32_t begin,
                                                                 std::uint32_t end, const ValueFilter& filter,
                                                                 std::uint32_t* out, std::uint32_t room) {
  const std::uint32_t* words = filter.words();
  const __m256i wordMultiplier = _mm256_set1_epi32(static_cast<int>(filter.wordHash().multiplier));
  const __m256i wordAddend = _mm256_set1_epi32(static_cast<int>(filter.wordHash().addend));
  const __m256i bitMultiplier = _mm256_set1_epi32(static_cast<int>(filter.bitHash().multiplier));
  const __m256i bitAddend = _mm256_set1_epi32(static_cast<int>(filter.bitHash().addend));
  std::uint32_t count = 0;
  std::uint32_t offset = begin;
  if (offset < end && (offset & 1) != 0) {  // blocks start at even offsets
    const CandidateRun first = FindCandidatesPortable(data, offset, offset + 1, filter, out, room);
    count = first.count;
    offset = first.next;
  }
  // The load at p + 3 ends 34 bytes past the block's first offset: offset + 34 <= end + 2.
  // A block may write 8 offsets past its last candidate.
  while (end - offset >= kBlock + 1 && room - count >= kBlock + 8) {
    const std::uint8_t* p = data + offset;
    const __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
    const __m256i v2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 2));
    const __m256i v3 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 3));
    // Offsets 4j and 4j + 1 share the bytes 4j + 1 .. 4j + 3: the upper key of the one,
    // the lower key of the other. Likewise 4j + 2 and 4j + 3.
    const __m256i w01 = WordsOfUpperKeys(v0, words, wordMultiplier, wordAddend);
    const __m256i w23 = WordsOfUpperKeys(v2, words, wordMultiplier, wordAddend);
    const __m256i pass0 = PassingLanes(v0, w01, bitMultiplier, bitAddend);
    const __m256i pass1 = PassingLanes(v1, w01, bitMultiplier, bitAddend);
    const __m256i pass2 = PassingLanes(v2, w23, bitMultiplier, bitAddend);
    const __m256i pass3 = PassingLanes(v3, w23, bitMultiplier, bitAddend);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(pass0, pass1), _mm256_or_si256(pass2, pass3));
    if (!_mm256_testz_si256(any, any)) [[unlikely]] {
      std::uint32_t lanes = kSpread[LaneMask(pass0)] | kSpread[LaneMask(pass1)] << 1 |
                            kSpread[LaneMask(pass2)] << 2 | kSpread[LaneMask(pass3)] << 3;
      // Each byte of the mask writes eight offsets, of which its count are kept.
      for (std::uint32_t q = 0; q < 4; ++q) {
        const std::uint32_t byte = (lanes >> (8 * q)) & 0xFFu;
        const __m256i at = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kBytePositions.positions[byte])));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + count),
                            _mm256_add_epi32(at, _mm256_set1_epi32(static_cast<int>(offset + 8 * q))));
        count += kBytePositions.count[byte];
      }
    }
    offset += kBlock;
  }
  // The output is nearly full: the caller comes back from `offset`. Otherwise fewer
  // than a block of offsets is left, for the portable kernel.
  if (end - offset >= kBlock + 1) return {count, offset};
  const CandidateRun rest = FindCandidatesPortable(data, offset, end, filter, out + count, room - count);
  return {count + rest.count, rest.next};
}

}  // namespace vantorel

#else

namespace vantorel {

bool HasAvx2Kernel() { return false; }

CandidateRun FindCandidatesAvx2(const std::uint8_t* data, std::uint32_t begin, std::uint32_t end,
                                const ValueFilter& filter, std::uint32_t* out, std::uint32_t room) {
  return FindCandidatesPortable(data, begin, end, filter, out, room);
}

}  // namespace vantorel

#endif
