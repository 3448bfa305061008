#include "scan/scan_hits.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantorel {
namespace {

std::vector<std::uint32_t> HitOffsets(const ScanHits& hits, std::uint32_t entry) {
  std::vector<std::uint32_t> out;
  for (const HitNode* n = hits.NextHit(entry, nullptr); n != nullptr; n = hits.NextHit(entry, n)) {
    out.push_back(n->item);
  }
  EXPECT_EQ(out.size(), hits.HitCount(entry));
  return out;
}

void Fill(ConstantStore& store, const std::vector<std::uint32_t>& values) {
  const int g = store.AppendGroup("G");
  const int d = store.FindOrAppendDescription("d");
  for (std::uint32_t v : values) store.AddValue(v, static_cast<std::uint16_t>(g), static_cast<std::uint16_t>(d));
  store.SortValues();
}

TEST(ScanHits, HitsComeNewestFirstPerEntryAndClearAllHitsEmptiesThem) {
  ConstantStore store;
  Fill(store, {300, 100});
  ScanHits hits;
  ASSERT_TRUE(hits.ClearAllHits(store));
  for (std::uint32_t offset : {0u, 5u, 9u}) ASSERT_TRUE(hits.AddHit(1, offset));  // entry 1 holds 300
  EXPECT_EQ(HitOffsets(hits, 1), (std::vector<std::uint32_t>{9, 5, 0}));
  EXPECT_TRUE(HitOffsets(hits, 0).empty());
  EXPECT_EQ(hits.hitTotal(), 3u);
  EXPECT_EQ(hits.HasHitInGroup(store, 0, 1), 1);
  EXPECT_EQ(hits.HasHitInGroup(store, 0, 0), 0);  // carries the group but has no hits
  EXPECT_EQ(hits.HasHitInGroup(store, 1, 1), 0);  // has hits but not that group

  ASSERT_TRUE(hits.ClearAllHits(store));
  EXPECT_TRUE(HitOffsets(hits, 1).empty());
  EXPECT_EQ(hits.hitTotal(), 0u);
  EXPECT_EQ(hits.HasHitInGroup(store, 0, 1), 0);
}

TEST(ScanHits, ResultsWithoutAScanHaveNoHitsForAnyEntry) {
  ConstantStore store;
  Fill(store, {1, 2, 3});
  const ScanHits hits;
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) {
    EXPECT_EQ(hits.NextHit(e, nullptr), nullptr);
    EXPECT_EQ(hits.HasHitInGroup(store, 0, e), 0);
  }
}

// A commit sorts new values in: every entry's hits go with its value, through values
// added before, between and after the old ones.
TEST(ScanHits, FollowStoreKeepsEachEntrysHitsWithItsValue) {
  ConstantStore store;
  Fill(store, {300, 100, 200});
  ScanHits hits;
  ASSERT_TRUE(hits.ClearAllHits(store));
  ASSERT_TRUE(hits.AddHit(0, 1));  // 100
  ASSERT_TRUE(hits.AddHit(2, 2));  // 300
  ASSERT_TRUE(hits.AddHit(2, 7));
  for (std::uint32_t v : {50u, 150u, 400u, 250u}) ASSERT_TRUE(store.AddValue(v, 0, 0));
  store.SortValues();
  ASSERT_TRUE(hits.FollowStore(store));
  ASSERT_EQ(store.entryCount(), 7u);
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) {
    SCOPED_TRACE(store.entry(e).value);
    const std::uint32_t value = store.entry(e).value;
    const std::vector<std::uint32_t> expected = value == 100   ? std::vector<std::uint32_t>{1}
                                                : value == 300 ? std::vector<std::uint32_t>{7, 2}
                                                               : std::vector<std::uint32_t>{};
    EXPECT_EQ(HitOffsets(hits, e), expected);
  }
  EXPECT_EQ(hits.hitTotal(), 3u);
  // The next scan's lists start afresh at the new size.
  ASSERT_TRUE(hits.ClearAllHits(store));
  ASSERT_TRUE(hits.AddHit(6, 3));
  EXPECT_EQ(HitOffsets(hits, 6), (std::vector<std::uint32_t>{3}));
}

// A commit may read the database again when another program saved it: the entries are
// then those of the file, which may lack values and hold others, even as many of them.
TEST(ScanHits, FollowStoreMatchesByValueWhateverTheNewTableHolds) {
  ConstantStore before;
  Fill(before, {100, 200, 300});
  ScanHits hits;
  ASSERT_TRUE(hits.ClearAllHits(before));
  ASSERT_TRUE(hits.AddHit(0, 4));  // 100
  ASSERT_TRUE(hits.AddHit(1, 8));  // 200
  ASSERT_TRUE(hits.AddHit(2, 12));  // 300
  struct Case {
    const char* name;
    std::vector<std::uint32_t> values;
  };
  const Case cases[] = {{"as many entries, one value replaced", {100, 250, 300}},
                        {"values gone and others added", {50, 300, 400, 500}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScanHits moved;
    ASSERT_TRUE(moved.ClearAllHits(before));
    ASSERT_TRUE(moved.AddHit(0, 4));
    ASSERT_TRUE(moved.AddHit(1, 8));
    ASSERT_TRUE(moved.AddHit(2, 12));
    ConstantStore after;
    Fill(after, c.values);
    ASSERT_TRUE(moved.FollowStore(after));
    for (std::uint32_t e = 0; e < after.entryCount(); ++e) {
      const std::uint32_t value = after.entry(e).value;
      SCOPED_TRACE(value);
      std::uint32_t old = 0;
      const std::vector<std::uint32_t> expected =
          before.FindValue(value, old) ? HitOffsets(hits, old) : std::vector<std::uint32_t>{};
      EXPECT_EQ(HitOffsets(moved, e), expected);
    }
  }
}

}  // namespace
}  // namespace vantorel
