#include "scan/chance_model.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <math.h>
#include <span>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "scan/byte_order.h"
#include "scan/finding_thresholds.h"

namespace vantorel {
namespace {

// std::lgamma stores the sign of the result in the global signgam, which the findings
// of two files built on two threads would write at once; glibc's reentrant form hands
// the sign back instead. (The arguments here are positive, so the sign is never used.)
double LogGamma(double x) {
#if defined(__GLIBC__)
  int sign = 0;
  return lgamma_r(x, &sign);
#else
  return std::lgamma(x);
#endif
}

// Below this a probability is taken as zero: far under any threshold, and it keeps the
// tail's arithmetic out of subnormal numbers.
constexpr double kNegligible = 1e-280;

constexpr std::uint32_t kMaxTail = 256;

#if defined(__x86_64__) || defined(__i386__)
bool HasAvx() {
  static const bool has = __builtin_cpu_supports("avx");
  return has;
}

// Step's buckets four at a time, from `top` down while four remain above bucket 0;
// returns the bucket to go on from. The same products and sums as the plain loop, lane
// by lane (no fused multiply-add), so the same numbers.
__attribute__((target("avx"))) std::uint32_t StepAvx(double* m, std::uint32_t j, double p, double q) {
  const __m256d vp = _mm256_set1_pd(p), vq = _mm256_set1_pd(q), floor = _mm256_set1_pd(kNegligible);
  for (; j >= 4; j -= 4) {  // buckets j - 3 .. j
    const __m256d s =
        _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(m + j - 3), vq), _mm256_mul_pd(_mm256_loadu_pd(m + j - 4), vp));
    _mm256_storeu_pd(m + j - 3, _mm256_andnot_pd(_mm256_cmp_pd(s, floor, _CMP_LT_OQ), s));
  }
  return j;
}
#endif

// One value's step of the distribution, in place from bucket `top` (at least 1) down to
// bucket 1: m[j] = m[j] q + m[j-1] p, each bucket reading the one below as it was, below
// kNegligible taken as zero. Returns bucket top's new mass (the caller asks whether it
// became zero without reading it back from memory just written). Four or two buckets at
// a time where the processor has AVX or SSE2; each lane rounds as the plain loop does,
// so the numbers are the same.
double Step(double* m, std::uint32_t top, double p, double q) {
  const double sum = m[top] * q + m[top - 1] * p;
  const double highest = sum < kNegligible ? 0.0 : sum;
  m[top] = highest;
  std::uint32_t j = top - 1;
#if defined(__x86_64__) || defined(__i386__)
  if (j >= 4 && HasAvx()) j = StepAvx(m, j, p, q);
#endif
#if defined(__SSE2__)
  const __m128d vp = _mm_set1_pd(p), vq = _mm_set1_pd(q), floor = _mm_set1_pd(kNegligible);
  for (; j >= 2; j -= 2) {  // buckets j - 1 and j
    const __m128d s = _mm_add_pd(_mm_mul_pd(_mm_loadu_pd(m + j - 1), vq), _mm_mul_pd(_mm_loadu_pd(m + j - 2), vp));
    _mm_storeu_pd(m + j - 1, _mm_andnot_pd(_mm_cmplt_pd(s, floor), s));
  }
#endif
  for (; j >= 1; --j) {
    const double s = m[j] * q + m[j - 1] * p;
    m[j] = s < kNegligible ? 0.0 : s;
  }
  return highest;
}

// The same distribution as the general loop in TailFor (below) for a tail of `Need`
// buckets, Need small: the buckets live in registers and every one is stepped for each
// value, the zero ones above the highest as well, which leaves them zero (0 q + 0 p), so
// the numbers are the general loop's to the bit at a fraction of its bookkeeping.
template <std::uint32_t Need>
void SmallDistribution(std::span<const double> chances, double* mass) {
  double m[Need + 1] = {1.0};
  for (const double p : chances) {
    const double q = 1.0 - p;
    m[Need] += m[Need - 1] * p;  // "Need or more" stays there
    for (std::uint32_t j = Need - 1; j >= 1; --j) {
      const double s = m[j] * q + m[j - 1] * p;
      m[j] = s < kNegligible ? 0.0 : s;
    }
    m[0] *= q;
  }
  for (std::uint32_t j = 0; j <= Need; ++j) mass[j] = m[j];
}

template <std::uint32_t... Needs>
constexpr auto SmallDistributions(std::integer_sequence<std::uint32_t, Needs...>) {
  return std::array<void (*)(std::span<const double>, double*), sizeof...(Needs)>{&SmallDistribution<Needs + 1>...};
}

// Tails of at most this many buckets take SmallDistribution.
constexpr std::uint32_t kSmallTail = 8;

// At most kWeakSignificantBits significant bits shifted into place (0 has none: its
// trailing zeros, 32, taken modulo 32 leave it as it is).
bool HasFewBits(std::uint32_t value) {
  return value >> (std::countr_zero(value) & 31) < (std::uint32_t{1} << finding_thresholds::kWeakSignificantBits);
}

}  // namespace

// Weakness belongs to the four bytes, not to the order they are read in: 0x00008801 is
// a 16-bit number, but the same bytes two places on in a table of small integers read
// 0x01880000, a 9-bit one. The distinct bytes and a progression's step read the same
// either way round; only the significant bits are asked of both orders. Each test reads
// the four bytes at once: the answers vary from value to value, and branches on them
// would be mispredicted about as often as taken.
bool IsWeakValue(std::uint32_t value) {
  const std::uint32_t b0 = value & 0xFF, b1 = value >> 8 & 0xFF, b2 = value >> 16 & 0xFF, b3 = value >> 24;
  const int distinct = 1 + (b1 != b0) + (b2 != b0 && b2 != b1) + (b3 != b0 && b3 != b1 && b3 != b2);
  // Bytes in arithmetic progression of a small step ("ABCD", 31 2A 23 1C): text and
  // index tables. Wider steps are rare in data, and MD5's and SHA-1's initial words
  // (01 23 45 67, F0 E1 D2 C3) are made of them.
  const std::uint8_t step = static_cast<std::uint8_t>(b1 - b0);
  const int size = step < 128 ? step : 256 - step;
  const bool progression = (size <= finding_thresholds::kWeakProgressionStep) &
                           (static_cast<std::uint8_t>(b2 - b1) == step) & (static_cast<std::uint8_t>(b3 - b2) == step);
  const bool fewBits = HasFewBits(value), fewBitsSwapped = HasFewBits(SwapBytes(value));
  return fewBits | fewBitsSwapped | (distinct <= 2) | progression;
}

void ChanceModel::Reset(std::span<const Value> values, std::uint64_t offsets) {
  offsets_ = std::max<std::uint64_t>(offsets, 1);
  groupHits_ = strongHits_ = 0;
  strongCounts_.clear();
  tailCount_ = 0;
  windows_.clear();
  for (const Value& v : values) {
    groupHits_ += v.hits;
    strongHits_ += v.weak ? 0 : v.hits;
    if (!v.weak && v.hits > 0) strongCounts_.push_back(static_cast<double>(v.hits));
  }
  widths_ = static_cast<double>(std::bit_width(offsets_));
}

std::uint64_t ChanceModel::WindowFor(std::uint32_t span) {
  return std::bit_ceil(std::max<std::uint64_t>(span, 4));
}

double ChanceModel::WithoutCoOccurrence(const Occurrence& occurrence) const {
  return std::min(finding_thresholds::kCoOccurrenceFactor * Fill(occurrence.distinct, occurrence.span()),
                  finding_thresholds::kWholeRunFactor * Whole(occurrence.whole));
}

double ChanceModel::Chance(const Occurrence& occurrence) {
  // The fill and whole-run bounds cost little; when they settle the occurrence below
  // every threshold and the display floor, the co-occurrence tail need not be built.
  const double others = WithoutCoOccurrence(occurrence);
  if (others < finding_thresholds::kChanceFloor) return others;
  return std::min(
      1.0, std::min(finding_thresholds::kCoOccurrenceFactor * CoOccurrence(occurrence.strong, occurrence.span()),
                    others));
}

// A whole run of n values starts at one of the group's H hits, with one of the strides,
// and each of its n - 1 further slots holds a value of the group. Under hits at random
// places a given offset holds one with probability H/N, and a word of a word-shuffled
// file, which keeps the run's alignment, 4H/N at most. Low-information values count as
// any other here: structured data holds runs of them, but not every value of a block
// laid out whole with nothing between, which is what makes a run whole.
double ChanceModel::Whole(std::uint32_t values) const {
  if (values < finding_thresholds::kMinWholeValues) return 1.0;
  const double slot = std::min(1.0, 4.0 * static_cast<double>(groupHits_) / static_cast<double>(offsets_));
  const double bound = static_cast<double>(groupHits_) * finding_thresholds::kFillStrides *
                       std::pow(slot, static_cast<double>(values - 1));
  return std::min(1.0, bound);
}

double ChanceModel::CoOccurrence(std::uint32_t strong, std::uint32_t span) {
  if (strong < 2) return 1.0;
  // P(k - 1 or more) is at most P(kMaxTail or more): past that many values the tail of
  // any window an occurrence could be judged by is far below every threshold, and the
  // distribution costs values x need to build.
  const std::uint32_t need = std::min(strong - 1, kMaxTail);
  const std::uint64_t window = WindowFor(span);
  // Past zeroFrom the tail is zero, built or not: most occurrences of a whole table ask
  // only there, and the tail of a thousand values need not be built for them.
  if (need >= WindowState(window).zeroFrom) return 0.0;
  const Tail& tail = TailFor(window, need);
  const double p = need < tail.atLeast.size() ? tail.atLeast[need] : 0.0;
  // A cluster of strong values starts at a strong hit.
  return std::min(1.0, widths_ * static_cast<double>(strongHits_) * p);
}

void ChanceModel::Expect(std::uint32_t strong, std::uint32_t span) {
  if (strong < 2) return;
  Window& state = WindowState(WindowFor(span));
  state.expected = std::max(state.expected, std::min(strong - 1, kMaxTail));
}

// Where the tail of a window becomes exactly zero. The distribution is built with each
// bucket below kNegligible set to zero, and no bucket can exceed the true P(X = j) <=
// P(X >= j) <= s^j / j!, s being the sum of the values' chances, itself at most the
// strong hits times W/N. Once that bound is below kNegligible (with a hundredfold
// margin for rounding), bucket j stays zero, every bucket above it too, and so does
// every tail from j; nor can more values fall in the window than have hits.
ChanceModel::Window& ChanceModel::WindowState(std::uint64_t window) {
  for (Window& state : windows_) {
    if (state.window == window) return state;
  }
  Window state;
  state.window = window;
  state.zeroFrom = static_cast<std::uint32_t>(strongCounts_.size()) + 1;
  const double fraction = std::min(1.0, static_cast<double>(window) / static_cast<double>(offsets_));
  const double logSum = std::log(static_cast<double>(strongHits_) * fraction);
  const double logLimit = std::log(kNegligible / 100.0);
  // log(j) for j = 1 .. kMaxTail, once per process.
  static const std::array<double, kMaxTail + 1> logOf = [] {
    std::array<double, kMaxTail + 1> table{};
    for (std::uint32_t j = 1; j <= kMaxTail; ++j) table[j] = std::log(static_cast<double>(j));
    return table;
  }();
  double logBound = 0.0;
  for (std::uint32_t j = 1; j <= kMaxTail && j < state.zeroFrom; ++j) {
    logBound += logSum - logOf[j];
    if (logBound < logLimit) {
      state.zeroFrom = j;
      break;
    }
  }
  windows_.push_back(state);
  return windows_.back();
}

// P(Bin(S - 1, q) >= n - 1), summed from its first term up while the terms matter; the
// terms fall from there on, since the first lies above the mean.
double ChanceModel::Fill(std::uint32_t distinct, std::uint32_t span) const {
  if (distinct < 2) return 1.0;
  const double slots = static_cast<double>(span / 4) - 1.0;  // slots after the first
  const double need = static_cast<double>(distinct) - 1.0;
  const double q = finding_thresholds::kFillSlotChance;
  if (need <= slots * q) return 1.0;
  const double logQ = std::log(q), logNotQ = std::log1p(-q);
  double sum = 0.0;
  for (double j = need; j <= slots; j += 1.0) {
    const double term = std::exp(LogGamma(slots + 1) - LogGamma(j + 1) - LogGamma(slots - j + 1) +
                                 j * logQ + (slots - j) * logNotQ);
    sum += term;
    if (term <= sum * 1e-17) break;
  }
  if (need > slots) sum = 0.0;  // more values than slots: only overlapping hits do that
  return std::min(1.0, widths_ * static_cast<double>(groupHits_) * finding_thresholds::kFillStrides * sum);
}

// The tail of the number of the group's values that fall in a window of `window` bytes
// when each value's hits lie at independent uniform places: value v misses the window
// with probability (1 - W/N)^c_v. The distribution is built value by value up to `need`,
// the last bucket holding "need or more"; a later call that needs more rebuilds it.
const ChanceModel::Tail& ChanceModel::TailFor(std::uint64_t window, std::uint32_t need) {
  for (std::size_t t = 0; t < tailCount_; ++t) {
    if (tails_[t].window == window && tails_[t].atLeast.size() > need) return tails_[t];
  }
  // A window's tail replaces the narrower one it had: one tail per window.
  std::size_t slot = 0;
  while (slot < tailCount_ && tails_[slot].window != window) ++slot;
  if (slot == tailCount_ && tailCount_++ == tails_.size()) tails_.emplace_back();
  Tail& tail = tails_[slot];
  // As wide as the widest need expected, so that one tail serves the window; past
  // zeroFrom every bucket is zero, so a tail built a bucket beyond it holds the same
  // numbers as a wider one.
  const Window& state = WindowState(window);
  need = std::max(need, std::min(state.expected, state.zeroFrom + 1));
  tail.window = window;
  if (need == 0) {
    tail.atLeast.assign(1, 1.0);
    return tail;
  }
  const double fraction = std::min(1.0, static_cast<double>(window) / static_cast<double>(offsets_));
  const double logMiss = fraction >= 1.0 ? 0.0 : std::log1p(-fraction);
  // Each value's chance of a hit in the window; most values have a hit or two, and the
  // chance of those counts is worked out once.
  constexpr std::size_t kCachedCounts = 16;
  std::array<double, kCachedCounts> chanceOfCount;
  chanceOfCount.fill(-1.0);
  chances_.resize(strongCounts_.size());
  for (std::size_t i = 0; i < strongCounts_.size(); ++i) {
    const double hits = strongCounts_[i];
    double p = 1.0;
    if (fraction < 1.0) {
      const std::size_t small = hits < kCachedCounts ? static_cast<std::size_t>(hits) : 0;
      if (small != 0 && chanceOfCount[small] >= 0.0) {
        p = chanceOfCount[small];
      } else {
        p = -std::expm1(hits * logMiss);
        if (small != 0) chanceOfCount[small] = p;
      }
    }
    chances_[i] = p;
  }
  // The distribution, value by value: m[need] means "need or more". Buckets above top, up
  // to need - 1, are zero: a step reaches one bucket higher at most.
  std::vector<double>& mass = mass_;
  mass.assign(need + 1, 0.0);
  double* m = mass.data();
  m[0] = 1.0;
  std::uint32_t top = 0;
  static constexpr auto kSmall = SmallDistributions(std::make_integer_sequence<std::uint32_t, kSmallTail>());
  if (need <= kSmallTail) {
    kSmall[need - 1](chances_, m);
    chances_.clear();  // the general loop below has nothing left to do
  }
  for (const double p : chances_) {
    const double q = 1.0 - p;
    m[need] += m[need - 1] * p;  // "need or more" stays there
    top = std::min(top + 1, need - 1);
    if (top > 0 && Step(m, top, p, q) == 0.0) {
      do {
        --top;
      } while (top > 0 && m[top] == 0.0);
    }
    m[0] *= q;
  }
  tail.atLeast.assign(need + 1, 0.0);
  double sum = 0.0;
  for (std::uint32_t j = need + 1; j-- > 0;) {
    sum += mass[j];
    tail.atLeast[j] = std::min(1.0, sum);
  }
  return tail;
}

}  // namespace vantorel
