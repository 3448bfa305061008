// The portable kernel and the choice between kernels. The portable one tests sixteen
// offsets into one accumulator with no branch, from four 64-bit loads and eight filter
// words (an even offset and the next share one), and looks at the sixteen one by one
// only when one of them passed: in the common miss case a block of sixteen costs one
// predictable branch.
#include "scan/candidate_finder.h"

#include <bit>
#include <cstring>

namespace vantorel {
namespace {

constexpr std::uint32_t kBlock = 16;

inline std::uint32_t Load32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return v;
}

inline std::uint64_t Load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

using Kernel = CandidateRun (*)(const std::uint8_t*, std::uint32_t, std::uint32_t, const ValueFilter&,
                                std::uint32_t*, std::uint32_t);

Kernel ChooseKernel() { return HasAvx2Kernel() ? FindCandidatesAvx2 : FindCandidatesPortable; }

}  // namespace

CandidateRun FindCandidatesPortable(const std::uint8_t* data, std::uint32_t begin, std::uint32_t end,
                                    const ValueFilter& filter, std::uint32_t* out, std::uint32_t room) {
  const std::uint32_t* words = filter.words();
  const ValueFilter::Hash wordHash = filter.wordHash();
  const ValueFilter::Hash bitHash = filter.bitHash();
  // 1 or 0 rather than a bool, so four of them combine with | and no branch.
  auto passes = [&](std::uint32_t word, std::uint32_t value) -> unsigned {
    const std::uint32_t bits = ValueFilter::BitsOf(value, bitHash);
    return (word & bits) == bits ? 1u : 0u;
  };
  std::uint32_t count = 0;
  std::uint32_t offset = begin;
  auto one = [&] {
    if (filter.MayContainAt(Load32(data + offset), offset)) out[count++] = offset;
    ++offset;
  };
  if (offset < end && (offset & 1) != 0) one();  // blocks start at even offsets
  // A block's last 64-bit load ends 19 bytes past its first offset: offset + 19 <= end + 2.
  while (end - offset >= kBlock + 1 && room - count >= kBlock) {
    const std::uint8_t* p = data + offset;
    unsigned passed = 0;
    for (std::uint32_t group = 0; group < kBlock; group += 4) {
      // Offsets group .. group + 3: the pairs (0, 1) and (2, 3) each share one word.
      const std::uint64_t w = Load64(p + group);
      const std::uint32_t first = words[ValueFilter::WordOf(static_cast<std::uint32_t>(w >> 8) & 0xFFFFFFu, wordHash)];
      const std::uint32_t second = words[ValueFilter::WordOf(static_cast<std::uint32_t>(w >> 24) & 0xFFFFFFu, wordHash)];
      passed |= passes(first, static_cast<std::uint32_t>(w)) | passes(first, static_cast<std::uint32_t>(w >> 8)) |
                passes(second, static_cast<std::uint32_t>(w >> 16)) | passes(second, static_cast<std::uint32_t>(w >> 24));
    }
    if (passed) [[unlikely]] {
      // Kept with no branch per offset: one here would mispredict at nearly every block.
      for (std::uint32_t k = 0; k < kBlock; ++k) {
        out[count] = offset + k;
        count += filter.MayContainAt(Load32(p + k), offset + k);
      }
    }
    offset += kBlock;
  }
  while (offset < end && count < room) one();
  return {count, offset};
}

CandidateRun FindCandidates(const std::uint8_t* data, std::uint32_t begin, std::uint32_t end,
                            const ValueFilter& filter, std::uint32_t* out, std::uint32_t room) {
  static const Kernel kernel = ChooseKernel();
  return kernel(data, begin, end, filter, out, room);
}

}  // namespace vantorel
