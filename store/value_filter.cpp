#include "store/value_filter.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace vantorel {
namespace {

// Hash constants, tried four at a time (word hash, bit hash) until a set turns every
// common value away; they come from a fixed generator so that a database always gets
// the same filter.
constexpr int kHashSetsTried = 16;

std::array<ValueFilter::Hash, 2 * kHashSetsTried> MakeHashes() {
  std::array<ValueFilter::Hash, 2 * kHashSetsTried> out{};
  std::uint32_t state = 0x9E3779B9u;
  auto next = [&state] {
    // splitmix32: well-spread bits, so the top bits of x * m + a mix all of x.
    std::uint32_t z = state += 0x9E3779B9u;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
  };
  for (ValueFilter::Hash& h : out) {
    h.multiplier = next() | 1u;
    h.addend = next();
  }
  return out;
}

// Values that ordinary files hold at a large share of their offsets, with a rough
// weight for how much of a file each tends to cover: zero runs above all, then padding
// of 0xFF and words of four equal bytes (fill patterns, runs of spaces), then small
// numbers and single bytes in any position (x86 code, headers, tables), then all-0xFF
// words with one other byte. One of these that slips through the filter sends a large
// part of a file down the slow path.
struct CommonValue {
  std::uint32_t value;
  std::uint32_t weight;
};

std::vector<CommonValue> CommonValues() {
  std::vector<CommonValue> out;
  for (std::uint32_t b = 0; b < 256; ++b) {
    for (unsigned shift = 0; shift < 32; shift += 8) {
      out.push_back({b << shift, 10});
      out.push_back({~((b ^ 0xFFu) << shift), 3});  // all 0xFF but one byte
    }
    out.push_back({b * 0x01010101u, 100});
  }
  out.push_back({0, 10000});
  // Keep each value once, with its largest weight.
  std::sort(out.begin(), out.end(), [](const CommonValue& a, const CommonValue& b) {
    return a.value != b.value ? a.value < b.value : a.weight > b.weight;
  });
  out.erase(std::unique(out.begin(), out.end(),
                        [](const CommonValue& a, const CommonValue& b) { return a.value == b.value; }),
            out.end());
  return out;
}

}  // namespace

void ValueFilter::Fill(const std::vector<std::uint32_t>& values, Hash wordHash, Hash bitHash) {
  std::fill(words_.begin(), words_.end(), 0u);
  for (std::uint32_t v : values) {
    const std::uint32_t bits = BitsOf(v, bitHash);
    words_[WordOf(UpperKey(v), wordHash)] |= bits;
    words_[WordOf(LowerKey(v), wordHash)] |= bits;
  }
  wordHash_ = wordHash;
  bitHash_ = bitHash;
}

void ValueFilter::Build(const std::vector<std::uint32_t>& values) {
  static const std::array<Hash, 2 * kHashSetsTried> hashes = MakeHashes();
  static const std::vector<CommonValue> common = CommonValues();
  passAll_ = true;
  words_.assign(kWordCount, 0u);

  std::vector<std::uint32_t> sorted;
  const std::vector<std::uint32_t>* lookup = &values;
  if (!std::is_sorted(values.begin(), values.end())) {
    sorted = values;
    std::sort(sorted.begin(), sorted.end());
    lookup = &sorted;
  }
  std::vector<CommonValue> absent;
  absent.reserve(common.size());
  for (const CommonValue& c : common) {
    if (!std::binary_search(lookup->begin(), lookup->end(), c.value)) absent.push_back(c);
  }

  // A common value is tested through both of its words, as the scan may meet it at
  // even and at odd offsets.
  int best = 0;
  std::uint64_t bestPassed = UINT64_MAX;
  for (int set = 0; set < kHashSetsTried && bestPassed != 0; ++set) {
    Fill(values, hashes[2 * set], hashes[2 * set + 1]);
    std::uint64_t passed = 0;
    for (const CommonValue& c : absent) {
      passed += c.weight * (std::uint64_t{Passes(c.value, UpperKey(c.value))} + Passes(c.value, LowerKey(c.value)));
    }
    if (passed < bestPassed) best = set, bestPassed = passed;
  }
  if (wordHash_.multiplier != hashes[2 * best].multiplier) Fill(values, hashes[2 * best], hashes[2 * best + 1]);
  passAll_ = false;
}

}  // namespace vantorel
