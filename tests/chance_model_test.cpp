#include "scan/chance_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <vector>

#include "scan/finding_thresholds.h"
#include "scan/occurrences.h"

namespace vantorel {
namespace {

TEST(ChanceModel, WeakValuesAreTheLowInformationOnes) {
  struct Case {
    std::uint32_t value;
    bool weak;
  } cases[] = {
      {0x00000000, true},  {0x00000001, true},  {0x00000500, true},  {0x00001040, true},
      {0x80000000, true},  {0x00FFF000, true},  {0x0000C181, true},  // 16 significant bits
      {0x8F8F8F00, true},  {0x80008000, true},  {0xFFFFFFFF, true},  {0x44434241, true},  // "ABCD"
      {0x1C232A31, true},  // bytes falling by 7
      {0x67452301, false},  // 01 23 45 67: a step of 0x22, MD5's first word
      {0xC3D2E1F0, false}, {0x04030201, true},  {0xF9FBFDFF, true},  // steps of 1 and -2
      {0x0001FFFF, false},  // 17 {0xEDB88320, false}, {0x428A2F98, false}, {0x5A827999, false},
      {0x00012345, false}, {0x00008801, true},  // read the other way, 0x01880000 {0x44434341, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(IsWeakValue(c.value), c.weak);
  }
}

TEST(ChanceModel, WindowsArePowersOfTwoCoveringTheSpan) {
  EXPECT_EQ(ChanceModel::WindowFor(0), 4u);
  EXPECT_EQ(ChanceModel::WindowFor(4), 4u);
  EXPECT_EQ(ChanceModel::WindowFor(5), 8u);
  EXPECT_EQ(ChanceModel::WindowFor(1024), 1024u);
  EXPECT_EQ(ChanceModel::WindowFor(1025), 2048u);
}

std::vector<ChanceModel::Value> Values(std::size_t n, std::uint32_t hits) {
  return std::vector<ChanceModel::Value>(n, ChanceModel::Value{hits, false});
}

TEST(ChanceModel, AWholeTableOfRareValuesIsNoChanceAndScatteredCommonValuesAre) {
  // 64 values seen once each in 4 MiB: all 64 within 256 bytes cannot be chance.
  ChanceModel rare(Values(64, 1), 4u << 20);
  EXPECT_LT(rare.CoOccurrence(64, 256), 1e-100);
  // Two values of 64, each seen 2,000 times in 4 MiB, within 64 bytes: expected.
  ChanceModel common(Values(64, 2000), 4u << 20);
  EXPECT_EQ(common.CoOccurrence(2, 64), 1.0);
  // The bound grows with the span and the counts, and falls with the values in it.
  ChanceModel mid(Values(64, 20), 4u << 20);
  EXPECT_LT(mid.CoOccurrence(8, 256), mid.CoOccurrence(8, 4096));
  EXPECT_LT(mid.CoOccurrence(8, 256), common.CoOccurrence(8, 256));
  EXPECT_LT(mid.CoOccurrence(9, 256), mid.CoOccurrence(8, 256));
}

TEST(ChanceModel, WeakValuesSpeakOnlyByFillingTheWords) {
  std::vector<ChanceModel::Value> values = Values(64, 1);
  for (auto& v : values) v.weak = true;
  ChanceModel model(values, 1u << 20);
  Occurrence dense;  // 64 weak values in 64 consecutive words
  dense.last = 252;
  dense.distinct = 64;
  dense.strong = 0;
  EXPECT_LT(model.Chance(dense), 1e-12);
  Occurrence sparse = dense;  // the same values over 256 words
  sparse.last = 1020;
  EXPECT_EQ(model.Chance(sparse), 1.0);
  Occurrence short_run = dense;  // 8 values in 8 words: structured data does that
  short_run.last = 28;
  short_run.distinct = 8;
  EXPECT_GT(model.Chance(short_run), finding_thresholds::kPresentChance);
  // Had they been strong, 8 values seen once each in 1 MiB within 32 bytes would be a table.
  ChanceModel strong(Values(64, 1), 1u << 20);
  short_run.strong = 8;
  EXPECT_LT(strong.Chance(short_run), finding_thresholds::kPresentChance);
}

// The bound against the tail it stands for, worked out here plainly: P(need or more of
// the values fall in the window), times the starts and the widths. Asked in an order
// that makes the model reuse, widen and skip its tails (whole tables of a thousand
// values ask far past where the tail is zero, narrow windows for a few values are built
// on their own), over counts that differ per value.
TEST(ChanceModel, TheCoOccurrenceBoundIsThePoissonBinomialTail) {
  const std::uint64_t offsets = (3u << 20) - 3;
  std::vector<ChanceModel::Value> values;
  for (std::uint32_t v = 0; v < 1000; ++v) values.push_back({1 + (v * 7919) % 5, v % 10 == 3});
  std::uint64_t strongHits = 0;
  for (const auto& v : values) strongHits += v.weak ? 0 : v.hits;
  auto tail = [&](std::uint64_t window, std::uint32_t need) {
    std::vector<long double> mass(values.size() + 1, 0.0L);
    mass[0] = 1.0L;
    const long double f = static_cast<long double>(window) / offsets;
    for (const auto& v : values) {
      if (v.weak) continue;
      const long double p = 1.0L - std::pow(1.0L - f, static_cast<long double>(v.hits));
      for (std::size_t j = mass.size() - 1; j > 0; --j) mass[j] = mass[j] * (1 - p) + mass[j - 1] * p;
      mass[0] *= 1 - p;
    }
    long double sum = 0;
    for (std::size_t j = need; j < mass.size(); ++j) sum += mass[j];
    return sum;
  };
  const double widths = std::bit_width(offsets);
  ChanceModel model(values, offsets);
  struct Ask {
    std::uint32_t strong, span;
  } asks[] = {{900, 4096}, {3, 4096}, {40, 4096}, {2, 64}, {17, 64}, {200, 1024}, {120, 65536}, {6, 65536},
               // Windows asked first for a few values: tails of a few buckets, built apart.
               {4, 16}, {5, 32}, {9, 128}, {7, 256}};
  model.Expect(900, 4096);
  for (const Ask& a : asks) {
    SCOPED_TRACE(testing::Message() << a.strong << " values within " << a.span);
    const long double expected = std::min<long double>(
        1.0L, widths * strongHits * tail(ChanceModel::WindowFor(a.span), std::min(a.strong - 1, 256u)));
    const double got = model.CoOccurrence(a.strong, a.span);
    if (expected < 1e-270L) {
      EXPECT_LT(got, 1e-260);
    } else {
      EXPECT_NEAR(got / static_cast<double>(expected), 1.0, 1e-9);
    }
  }
}

// A cluster of strong values starts at a strong hit: a weak value seen everywhere (a
// table's zero-padded entry, a text word) does not multiply the starts of the bound.
TEST(ChanceModel, ClustersOfStrongValuesStartAtStrongHits) {
  std::vector<ChanceModel::Value> values(3, ChanceModel::Value{1, false});
  values.push_back({100000, true});
  ChanceModel model(values, 1u << 20);
  EXPECT_LT(model.CoOccurrence(3, 16), finding_thresholds::kPresentChance / 10);
}

// Each bound pays for the others with its share: twice the smaller of the co-occurrence
// and fill bounds (a little more), and 1,024 times the whole-run bound (below).
TEST(ChanceModel, AnOccurrenceTakesTheLeastBoundOverItsShareAndNeverMoreThanOne) {
  ChanceModel model(Values(32, 3), 1u << 20);
  Occurrence o;
  o.first = 0;
  o.last = 124;  // 32 slots
  o.distinct = 32;
  o.strong = 32;
  const double twice = 2 * std::min(model.CoOccurrence(32, 128), model.Fill(32, 128));
  const double without = model.Chance(o);
  EXPECT_NEAR(without / twice, 1.0, 0.001);
  EXPECT_GT(without, twice);
  o.distinct = o.strong = 2;
  o.whole = 0;
  o.last = 60;
  EXPECT_LE(model.Chance(o), 1.0);
}

// A table of weak values laid out whole: 16 words of text in a file of 4 MiB where
// each turns up a few times. Filling 16 slots is no rarer than a line of text; holding
// every value of the block, with nothing between, is. The bound needs the run whole
// and long enough, and a file not made of the group's values.
TEST(ChanceModel, AWholeRunOfWeakValuesIsNoChanceInALargeFile) {
  std::vector<ChanceModel::Value> values = Values(16, 5);
  for (auto& v : values) v.weak = true;
  ChanceModel model(values, 4u << 20);
  Occurrence text;
  text.last = 60;
  text.distinct = 16;
  EXPECT_GT(model.Chance(text), finding_thresholds::kPresentChance);
  text.whole = 16;
  EXPECT_LT(model.Chance(text), 1e-12);
  EXPECT_DOUBLE_EQ(model.Chance(text), 1024 * model.Whole(16));
  EXPECT_EQ(model.Whole(finding_thresholds::kMinWholeValues - 1), 1.0);
  // 16 values in a file of 64 words: any arrangement of them is a run.
  ChanceModel small(values, 64 * 4 - 3);
  EXPECT_GT(small.Chance(text), finding_thresholds::kPresentChance);
}

// The bound against what it bounds: groups of values at uniformly random places in a
// file, the hits grouped into occurrences as a scan would, the least chance of each
// trial compared with the threshold. A group of many common values makes many dense
// clusters by chance; none may be judged a table.
TEST(ChanceModel, RandomPlacementsAreNotJudgedTables) {
  struct Case {
    const char* name;
    std::size_t values;
    std::uint32_t hitsEach;
    std::uint64_t offsets;
  } cases[] = {{"few values, many hits", 8, 3000, 1u << 20},
               {"many values, many hits", 256, 200, 1u << 20},
               {"many values, few hits", 1024, 2, 1u << 18},
               {"dense: a hit every 16 bytes", 64, 1024, 1u << 20}};
  std::mt19937_64 random(14);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int tables = 0;
    double least = 1.0;
    for (int trial = 0; trial < 20; ++trial) {
      struct Hit {
        std::uint32_t offset, value;
      };
      std::vector<Hit> hits;
      std::uniform_int_distribution<std::uint32_t> place(0, static_cast<std::uint32_t>(c.offsets - 1));
      for (std::uint32_t v = 0; v < c.values; ++v) {
        for (std::uint32_t h = 0; h < c.hitsEach; ++h) hits.push_back({place(random), v});
      }
      std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.offset < b.offset; });
      OccurrenceBuilder builder(std::vector<OccurrenceBuilder::Value>(c.values), 1, HitDirection::Ascending);
      for (const Hit& h : hits) builder.Add(h.offset, h.value);
      std::vector<ChanceModel::Value> counts(c.values, ChanceModel::Value{c.hitsEach, false});
      ChanceModel model(counts, c.offsets);
      for (Occurrence& o : builder.Finish()) {
        o.strong = o.distinct;
        least = std::min(least, model.Chance(o));
      }
      tables += least < finding_thresholds::kPresentChance ? 1 : 0;
    }
    EXPECT_EQ(tables, 0) << "least chance " << least;
  }
}

// And the other way: a table planted among those random hits is found.
TEST(ChanceModel, APlantedTableAmongRandomHitsIsJudgedOne) {
  std::mt19937_64 random(15);
  const std::uint64_t offsets = 1u << 22;
  const std::size_t values = 64;
  std::vector<std::uint32_t> placed;
  std::uniform_int_distribution<std::uint32_t> place(0, static_cast<std::uint32_t>(offsets - 1));
  std::vector<std::pair<std::uint32_t, std::uint32_t>> hits;
  for (std::uint32_t v = 0; v < values; ++v) {
    for (int h = 0; h < 100; ++h) hits.push_back({place(random), v});
  }
  // Half of a 64-entry table: 32 values, stride 4, at 0x100000.
  for (std::uint32_t v = 0; v < 32; ++v) hits.push_back({0x100000 + 4 * v, v});
  std::sort(hits.begin(), hits.end());
  OccurrenceBuilder builder(std::vector<OccurrenceBuilder::Value>(values), 1, HitDirection::Ascending);
  for (const auto& [offset, value] : hits) builder.Add(offset, value);
  std::vector<ChanceModel::Value> counts(values, ChanceModel::Value{101, false});
  ChanceModel model(counts, offsets);
  bool found = false;
  for (Occurrence& o : builder.Finish()) {
    o.strong = o.distinct;
    if (model.Chance(o) < finding_thresholds::kPresentChance) {
      found = true;
      EXPECT_LE(o.first, 0x100000u);
      EXPECT_GE(o.last, 0x100000u + 31 * 4);
    }
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace vantorel
