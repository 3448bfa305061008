#include "scan/occurrences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "scan/finding_thresholds.h"

namespace vantorel {
namespace {

struct Hit {
  std::uint32_t offset;
  std::uint32_t value;
};

std::vector<Occurrence> Build(const std::vector<Hit>& hits, std::size_t valueCount, HitDirection direction,
                              std::vector<OccurrenceBuilder::Value> values = {}) {
  if (values.empty()) values.assign(valueCount, {});
  std::uint16_t blocks = 1;
  for (const auto& v : values) blocks = std::max<std::uint16_t>(blocks, static_cast<std::uint16_t>(v.block + 1));
  OccurrenceBuilder builder(values, blocks, direction);
  if (direction == HitDirection::Ascending) {
    for (const Hit& h : hits) builder.Add(h.offset, h.value);
  } else {
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) builder.Add(it->offset, it->value);
  }
  return builder.Finish();
}

// A table of n 32-bit entries at `base` (stride 4), or of n 64-bit entries read as
// halves whose both halves are group values (stride 4 too) or whose high halves alone
// are (stride 8).
std::vector<Hit> Table(std::uint32_t base, std::uint32_t n, std::uint32_t stride, std::uint32_t firstValue = 0) {
  std::vector<Hit> hits;
  for (std::uint32_t i = 0; i < n; ++i) hits.push_back({base + i * stride, firstValue + i});
  return hits;
}

TEST(Occurrences, EachTableLayoutIsOneOccurrenceWithItsStride) {
  struct Case {
    const char* name;
    std::uint32_t stride;
  } cases[] = {{"32-bit entries", 4}, {"64-bit entries, high halves", 8}, {"structures of 24 bytes", 24},
               {"entries at the gap itself", finding_thresholds::kMaxGap}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const HitDirection direction : {HitDirection::Ascending, HitDirection::Descending}) {
      const std::vector<Occurrence> got = Build(Table(0x1000, 64, c.stride), 64, direction);
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0].first, 0x1000u);
      EXPECT_EQ(got[0].last, 0x1000u + 63 * c.stride);
      EXPECT_EQ(got[0].span(), 63 * c.stride + 4);
      EXPECT_EQ(got[0].distinct, 64u);
      EXPECT_EQ(got[0].hits, 64u);
      EXPECT_EQ(got[0].stride, c.stride);
    }
  }
}

TEST(Occurrences, AGapBeyondTheLimitSplitsAndLoneValuesAreCountedNotKept) {
  std::vector<Hit> hits = Table(0, 10, 4);                           // 0 .. 36
  hits.push_back({36 + finding_thresholds::kMaxGap + 1, 3});         // one value alone
  const std::uint32_t second = 36 + 2 * finding_thresholds::kMaxGap + 10;
  for (const Hit& h : Table(second, 5, 8, 20)) hits.push_back(h);    // another table
  for (const HitDirection direction : {HitDirection::Ascending, HitDirection::Descending}) {
    OccurrenceBuilder builder(std::vector<OccurrenceBuilder::Value>(30), 1, direction);
    if (direction == HitDirection::Ascending) {
      for (const Hit& h : hits) builder.Add(h.offset, h.value);
    } else {
      for (auto it = hits.rbegin(); it != hits.rend(); ++it) builder.Add(it->offset, it->value);
    }
    const std::vector<Occurrence> got = builder.Finish();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, 0u);
    EXPECT_EQ(got[0].distinct, 10u);
    EXPECT_EQ(got[1].first, second);  // ascending offset order in both directions
    EXPECT_EQ(got[1].distinct, 5u);
    EXPECT_EQ(got[1].stride, 8u);
    EXPECT_EQ(builder.singleValueRuns(), 1u);
  }
}

TEST(Occurrences, TheStrideIsTheMostFrequentDistanceWhereverItComes) {
  // 40 entries at stride 4, one gap of 8 after them, then one of 12: stride 4.
  std::vector<Hit> hits = Table(0, 40, 4);
  hits.push_back({156 + 8, 40});
  hits.push_back({164 + 12, 41});
  const std::vector<Occurrence> got = Build(hits, 42, HitDirection::Descending);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].stride, 4u);
  // A tie goes to the shorter distance.
  const std::vector<Occurrence> tie = Build({{0, 0}, {8, 1}, {12, 2}}, 3, HitDirection::Ascending);
  ASSERT_EQ(tie.size(), 1u);
  EXPECT_EQ(tie[0].stride, 4u);
}

TEST(Occurrences, RepeatsCountAsHitsNotValuesAndOverlappingHitsAreIgnored) {
  // A value repeated in every word and bytes that read as other values one byte on:
  // the run holds two distinct values, not five.
  const std::vector<Hit> hits = {{0, 0}, {1, 1}, {2, 2}, {4, 0}, {8, 3}, {12, 0}};
  const std::vector<Occurrence> got = Build(hits, 4, HitDirection::Ascending);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].distinct, 2u);
  EXPECT_EQ(got[0].hits, 4u);
  EXPECT_EQ(got[0].last, 12u);
}

TEST(Occurrences, OneValueRepeatedIsNoTable) {
  const std::vector<Hit> hits = {{0, 5}, {4, 5}, {8, 5}, {12, 5}};
  OccurrenceBuilder builder(std::vector<OccurrenceBuilder::Value>(6), 1, HitDirection::Ascending);
  for (const Hit& h : hits) builder.Add(h.offset, h.value);
  EXPECT_TRUE(builder.Finish().empty());
  EXPECT_EQ(builder.singleValueRuns(), 1u);
}

TEST(Occurrences, BlocksAndStrongValuesOfEachOccurrence) {
  // Values 0-3 in block 2, 4-5 in block 0; value 1 and 4 weak.
  std::vector<OccurrenceBuilder::Value> values = {{2, false}, {2, true}, {2, false}, {2, false}, {0, true}, {0, false}};
  const std::vector<Hit> hits = {{100, 0}, {104, 1}, {108, 4}, {112, 1}, {400, 2}, {404, 3}};
  const std::vector<Occurrence> got = Build(hits, values.size(), HitDirection::Descending, values);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].blocks, (std::vector<std::uint16_t>{0, 2}));
  EXPECT_EQ(got[0].distinct, 3u);
  EXPECT_EQ(got[0].strong, 1u);
  EXPECT_EQ(got[1].blocks, (std::vector<std::uint16_t>{2}));
  EXPECT_EQ(got[1].strong, 2u);
}

TEST(Occurrences, TheBuilderIsEmptyAfterFinishAndValuesBeyondTheGroupAreIgnored) {
  OccurrenceBuilder builder(std::vector<OccurrenceBuilder::Value>(4), 1, HitDirection::Ascending);
  for (const Hit& h : Table(0, 4, 4)) builder.Add(h.offset, h.value);
  builder.Add(16, 99);
  ASSERT_EQ(builder.Finish().size(), 1u);
  for (const Hit& h : Table(1000, 3, 4)) builder.Add(h.offset, h.value);
  const std::vector<Occurrence> again = builder.Finish();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].first, 1000u);
  EXPECT_EQ(again[0].distinct, 3u);
}

}  // namespace
}  // namespace vantorel

namespace vantorel {
namespace {

// Whole runs: hits at one distance that hold every value of each block they touch.
// Two blocks here, of 8 values (0..7) and of 4 (8..11).
TEST(Occurrences, AWholeRunHoldsEveryValueOfItsBlocksAtOneDistance) {
  std::vector<OccurrenceBuilder::Value> values(12);
  for (std::uint32_t v = 8; v < 12; ++v) values[v].block = 1;
  auto shuffled = [](std::vector<Hit> hits) {  // the values in another order, offsets kept
    std::vector<Hit> out = hits;
    for (std::size_t i = 0; i < out.size(); ++i) out[i].value = hits[(i * 5 + 3) % hits.size()].value;
    return out;
  };
  auto join = [](std::vector<Hit> a, const std::vector<Hit>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Two values of the small block in turn, `n` words from `base`: a long occurrence with
  // no whole run of its own.
  auto alternating = [](std::uint32_t base, std::uint32_t n) {
    std::vector<Hit> out;
    for (std::uint32_t i = 0; i < n; ++i) out.push_back({base + 4 * i, 8 + i % 2});
    return out;
  };
  constexpr std::uint32_t kLong = 10000;  // more hits than the builder holds back
  std::vector<Hit> gapped = Table(0x1000, 8, 4);
  for (std::size_t i = 4; i < gapped.size(); ++i) gapped[i].offset += 4;  // a word between
  std::vector<Hit> repeated = Table(0x1000, 8, 4);
  repeated.insert(repeated.begin() + 4, Hit{0x1010, 2});
  for (std::size_t i = 5; i < repeated.size(); ++i) repeated[i].offset += 4;
  struct Case {
    const char* name;
    std::vector<Hit> hits;
    std::uint32_t whole;
  } cases[] = {
      {"a block in its order", Table(0x1000, 8, 4), 8},
      {"a block in another order", shuffled(Table(0x1000, 8, 4)), 8},
      {"64-bit entries, one half a value", Table(0x1000, 8, 8), 8},
      {"the small block", Table(0x1000, 4, 4, 8), 4},
      {"both blocks end to end", Table(0x1000, 12, 4), 12},
      {"a block after hits at another distance", join({{0xFE0, 9}, {0xFF8, 10}}, Table(0x1000, 8, 4)), 8},
      {"a block but one value", Table(0x1000, 7, 4), 0},
      {"a block with a foreign word between", gapped, 0},
      {"a block with a value twice", repeated, 0},
      {"a whole small block and part of the other", join(Table(0x1000, 4, 4, 8), Table(0x1010, 5, 4)), 4},
      {"three values: too few", Table(0x1000, 3, 4, 9), 0},
      {"a block after a long run of other values", join(alternating(0x1000, kLong), Table(0x1000 + 4 * kLong, 8, 4)),
       8},
      {"a block before a long run of other values", join(Table(0x1000, 8, 4), alternating(0x1020, kLong)), 8},
      {"a long run of other values alone", alternating(0x1000, kLong), 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const HitDirection direction : {HitDirection::Ascending, HitDirection::Descending}) {
      OccurrenceBuilder builder(values, 2, direction, {8, 4});
      std::sort(c.hits.begin(), c.hits.end(), [](const Hit& a, const Hit& b) { return a.offset < b.offset; });
      if (direction == HitDirection::Ascending) {
        for (const Hit& h : c.hits) builder.Add(h.offset, h.value);
      } else {
        for (auto it = c.hits.rbegin(); it != c.hits.rend(); ++it) builder.Add(it->offset, it->value);
      }
      const std::vector<Occurrence> got = builder.Finish();
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0].whole, c.whole);
    }
  }
  // Without the blocks' sizes no run is whole.
  OccurrenceBuilder blind(values, 2, HitDirection::Ascending);
  for (const Hit& h : Table(0x1000, 12, 4)) blind.Add(h.offset, h.value);
  EXPECT_EQ(blind.Finish()[0].whole, 0u);
}

// A builder reset for another group judges it as a new builder would, whatever the
// group before left in it: the same occurrences, and only this group's values marked as
// lying in one.
TEST(Occurrences, ABuilderResetForAnotherGroupStartsClean) {
  std::vector<OccurrenceBuilder::Value> first(12);
  for (std::uint32_t v = 8; v < 12; ++v) first[v].block = 1;
  std::vector<Hit> firstHits;
  for (std::uint32_t i = 0; i < 6000; ++i) firstHits.push_back({4 * i, i % 12});
  // The second group: a whole run of its first block's 4 values, and its other block's
  // value alone.
  const std::vector<OccurrenceBuilder::Value> second = {{0, false}, {0, true}, {0, false}, {0, false}, {1, false}};
  const std::vector<Hit> secondHits = {{8, 0}, {12, 1}, {16, 2}, {20, 3}, {24, 0}, {5000, 4}};
  const std::vector<std::uint32_t> secondSizes = {4, 1};

  OccurrenceBuilder reused(first, 2, HitDirection::Ascending, {8, 4});
  for (const Hit& h : firstHits) reused.Add(h.offset, h.value);
  ASSERT_EQ(reused.Finish().size(), 1u);
  reused.Reset(second, 2, HitDirection::Descending, secondSizes);
  OccurrenceBuilder fresh(second, 2, HitDirection::Descending, secondSizes);
  for (auto it = secondHits.rbegin(); it != secondHits.rend(); ++it) {
    reused.Add(it->offset, it->value);
    fresh.Add(it->offset, it->value);
  }
  const std::vector<Occurrence> got = reused.Finish();
  const std::vector<Occurrence> want = fresh.Finish();
  ASSERT_EQ(want.size(), 1u);
  EXPECT_EQ(want[0].whole, 4u);
  ASSERT_EQ(got.size(), want.size());
  EXPECT_EQ(got[0].first, want[0].first);
  EXPECT_EQ(got[0].last, want[0].last);
  EXPECT_EQ(got[0].hits, want[0].hits);
  EXPECT_EQ(got[0].distinct, want[0].distinct);
  EXPECT_EQ(got[0].strong, want[0].strong);
  EXPECT_EQ(got[0].stride, want[0].stride);
  EXPECT_EQ(got[0].whole, want[0].whole);
  EXPECT_EQ(got[0].blocks, want[0].blocks);
  EXPECT_EQ(fresh.inOccurrence(), (std::vector<char>{1, 1, 1, 1, 0}));
  EXPECT_EQ(reused.inOccurrence(), fresh.inOccurrence());
  EXPECT_EQ(reused.singleValueRuns(), fresh.singleValueRuns());
}

}  // namespace
}  // namespace vantorel
