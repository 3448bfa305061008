// The chance that a cluster of a group's values as dense as an occurrence arises by
// chance; docs/findings.md derives both bounds. With H hits of the group (H_s of its
// strong values) in a file of N offsets and F window widths tried (one per power of two
// up to N):
//   co-occurrence: an occurrence of k distinct strong values within W bytes (W a power
//     of two) gets F * H_s * P(k - 1 or more of the group's strong values fall in W), a
//     Poisson-binomial tail where value v (c_v hits at random places) falls in W with
//     probability 1 - (1 - W/N)^c_v;
//   fill: n distinct values over S 4-byte slots get F * H * strides * P(Bin(S - 1, q)
//     >= n - 1), q = finding_thresholds::kFillSlotChance;
//   whole run: a run of n hits at one distance holding whole blocks gets H * strides *
//     min(1, 4H/N)^(n - 1), each slot after the first holding a value of the group.
// The occurrence's chance is the least of each bound divided by its share of the
// chance (finding_thresholds::kWholeRunShare for the whole run, half of the rest for
// each other), and at most 1. One model per group and byte
// order (Reset starts it on the next); the tail for a width is computed once and reused.
// Not thread-safe.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "scan/occurrences.h"

namespace vantorel {

class ChanceModel {
 public:
  struct Value {
    std::uint32_t hits = 0;  // hits of the value in the whole file, in this byte order
    bool weak = false;       // IsWeakValue
  };
  // `offsets`: offsets the file has (size - 3).
  ChanceModel(std::span<const Value> values, std::uint64_t offsets) { Reset(values, offsets); }
  ChanceModel() = default;
  // Starts again for another group or file, keeping the memory.
  void Reset(std::span<const Value> values, std::uint64_t offsets);

  // The occurrence's chance, from its strong and distinct values and span.
  double Chance(const Occurrence& occurrence);
  // The co-occurrence bound alone for `strong` strong values within `span` bytes; 1
  // below 2 values.
  double CoOccurrence(std::uint32_t strong, std::uint32_t span);
  // Says that CoOccurrence will be asked for at most `strong` values within `span`, so
  // that the window's tail is built once, as wide as needed.
  void Expect(std::uint32_t strong, std::uint32_t span);
  // The fill bound alone for `distinct` values within `span` bytes.
  double Fill(std::uint32_t distinct, std::uint32_t span) const;
  // The whole-run bound alone for a whole run of `values` values (Occurrence::whole); 1
  // below finding_thresholds::kMinWholeValues.
  double Whole(std::uint32_t values) const;
  // The least of the fill and whole-run bounds, each divided by its share: when it is
  // below the display floor the co-occurrence bound is not needed.
  double WithoutCoOccurrence(const Occurrence& occurrence) const;

  // The window width the bound uses for a span: the next power of two, at least 4.
  static std::uint64_t WindowFor(std::uint32_t span);

 private:
  struct Tail {
    std::uint64_t window = 0;
    std::vector<double> atLeast;  // atLeast[j]: P(j or more values in the window)
  };
  struct Window {
    std::uint64_t window = 0;
    std::uint32_t expected = 0;  // the widest need said by Expect
    std::uint32_t zeroFrom = 0;  // the tail is exactly zero from here on
  };
  Window& WindowState(std::uint64_t window);
  const Tail& TailFor(std::uint64_t window, std::uint32_t distinct);

  std::vector<double> strongCounts_;  // hits of each strong value with any, in order
  std::uint64_t offsets_ = 1;
  std::uint64_t groupHits_ = 0;   // hits of all the group's values
  std::uint64_t strongHits_ = 0;  // of its strong values
  double widths_ = 1;
  // The tails built, tails_[0 .. tailCount_); those past it are kept for their memory.
  std::vector<Tail> tails_;
  std::size_t tailCount_ = 0;
  std::vector<Window> windows_;
  std::vector<double> chances_, mass_;  // each value's chance, and the distribution, while a tail is built
};

// A value of little information, read in either byte order: a number of at most
// kWeakSignificantBits significant bits shifted into place (0x00000500, 0x00001040,
// 0x00008801 whose bytes read the other way are 0x01880000), four bytes of at most two
// distinct values (0x8F8F8F00, 0x80008000), or bytes in arithmetic progression of a
// step of at most kWeakProgressionStep (0x44434241, "ABCD"; 0x1C232A31).
bool IsWeakValue(std::uint32_t value);

}  // namespace vantorel
