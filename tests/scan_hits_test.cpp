/*
 * Checks the per-entry hit lists of a scan: their order, their clearing, how they follow a store
 * whose entries have moved, and their reuse from one file to the next. A hit is kept under an
 * entry index, and an index means something only for the sorted store it came from, so the tests
 * that add hits by hand first sort a store with Fill and then call ClearAllHits for it. HitOffsets
 * reads a list back as a plain vector to compare. The last test fills the lists through ScanWorker
 * instead and measures a reused result against a fresh one.
 */
#include "scan/scan_hits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "scan/findings_orders.h"
#include "scan/scan_engine.h"
#include "scan/store_findings.h"
#include "tests/word_files.h"

namespace vantorel {
namespace {

// Passing nullptr asks for the first hit, and passing a node asks for the one after it. The
// offsets come out in list order, so callers that compare vectors also check the order.
std::vector<std::uint32_t> HitOffsets(const ScanHits& hits, std::uint32_t entry) {
  std::vector<std::uint32_t> out;
  for (const HitNode* n = hits.NextHit(entry, nullptr); n != nullptr; n = hits.NextHit(entry, n)) {
    out.push_back(n->item);
  }
  // The count is kept apart from the walk, so the two are compared on each call, whatever the
  // calling test is about.
  EXPECT_EQ(out.size(), hits.HitCount(entry));
  return out;
}

// Puts all values into one group under one description. Entry indexes follow ascending value after
// SortValues, not the order given: {300, 100} makes 100 entry 0 and 300 entry 1.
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
  // The group comes before the entry in this call. Swapping the two would still compile, as both
  // are plain integers.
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
  // ClearAllHits has not been called here, so the lists have not been set up for the three
  // entries. A lookup must still answer with no hit.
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
  // The sorted values become 50, 100, 150, 200, 250, 300, 400. So 100 moves from entry 0 to 1 and
  // 300 from entry 2 to 5, and hits left at their old indexes would show up under 50 and 150.
  for (std::uint32_t v : {50u, 150u, 400u, 250u}) ASSERT_TRUE(store.AddValue(v, 0, 0));
  store.SortValues();
  ASSERT_TRUE(hits.FollowStore(store));
  ASSERT_EQ(store.entryCount(), 7u);
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) {
    SCOPED_TRACE(store.entry(e).value);
    const std::uint32_t value = store.entry(e).value;
    // The two hits of 300 were added as 2 and then 7, so 7 comes first. Moving a list must not
    // turn it round.
    const std::vector<std::uint32_t> expected = value == 100   ? std::vector<std::uint32_t>{1}
                                                : value == 300 ? std::vector<std::uint32_t>{7, 2}
                                                               : std::vector<std::uint32_t>{};
    EXPECT_EQ(HitOffsets(hits, e), expected);
  }
  EXPECT_EQ(hits.hitTotal(), 3u);
  // The next scan's lists start afresh at the new size.
  ASSERT_TRUE(hits.ClearAllHits(store));
  // Entry 6 exists only since the commit, as the old store ended at entry 2.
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
  // In the first case the entry count stays 3, so a count alone cannot tell that the table
  // changed: 250 takes over entry 1 and must not inherit the hit at 8. In the second, 300 goes
  // from entry 2 to entry 1 with its hit at 12, while the hits of 100 and 200 have no entry to go
  // to.
  const Case cases[] = {{"as many entries, one value replaced", {100, 250, 300}},
                        {"values gone and others added", {50, 300, 400, 500}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // FollowStore changes the results in place, so each case starts from its own copy of the same
    // three hits. The outer hits object stays matched to the old store and serves as the
    // reference.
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
      // Receives the value's index in the old store, which is the index the reference hits are
      // kept under.
      std::uint32_t old = 0;
      const std::vector<std::uint32_t> expected =
          before.FindValue(value, old) ? HitOffsets(hits, old) : std::vector<std::uint32_t>{};
      EXPECT_EQ(HitOffsets(moved, e), expected);
    }
  }
}



// Sorted because two scans may touch the same entries in a different order, and only the set is to
// be compared.
std::vector<std::uint32_t> Touched(const ScanHits& hits) {
  std::vector<std::uint32_t> out;
  for (const TouchedEntry& t : hits.touchedEntries()) out.push_back(t.entry);
  std::sort(out.begin(), out.end());
  return out;
}

// One ScanHits serves a command's files one after the other, cleared only where the
// last file left hits: a file scanned after one that hit every entry, by either way of
// scanning, must come out exactly as in fresh results, findings included.
TEST(ScanHits, ReusedAfterAFileWithManyHitsGivesTheFreshResult) {
  ConstantStore source;
  const int table = source.AppendGroup("Table");
  const int other = source.AppendGroup("Other");
  const int d = source.FindOrAppendDescription("d");
  std::vector<std::uint32_t> values;
  // The multiplier is odd, so the products stay distinct even after wrapping at 2^32: 64 different
  // values, none of them zero.
  for (std::uint32_t i = 1; i <= 64; ++i) values.push_back(i * 0x9E3779B1u);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The first 48 values go to one group and the last 16 to the other, so values[50] and
    // values[60] below belong to a different group than the 20 laid out together.
    ASSERT_TRUE(source.AddValue(values[i], static_cast<std::uint16_t>(i < 48 ? table : other),
                                static_cast<std::uint16_t>(d)));
  }
  source.SortValues();
  source.RecomputeTotals();
  OrderedStore ordered;
  ASSERT_TRUE(ordered.Build(source, ByteOrders::Both));
  const FindingsPlan plan(ordered);

  // Every value over and over, in both byte orders.
  const std::vector<std::uint8_t> busy = EveryValueInBothOrders(values, 1u << 20);
  // A few scattered values and the first 20 of the table laid out whole.
  std::vector<std::pair<std::size_t, std::uint32_t>> few = {{3, values[50]}, {4001, values[60]}};
  // Four bytes apart, the 20 values fill offsets 9000 to 9079 without a gap.
  for (std::size_t i = 0; i < 20; ++i) few.push_back({9000 + 4 * i, values[i]});
  const std::vector<std::uint8_t> quiet = WordsAt(64u << 10, few);

  struct Case {
    const char* name;
    unsigned firstThreads;
    unsigned secondThreads;
  };
  const Case cases[] = {{"both on one thread", 1, 1},
                        {"the busy file split", 4, 1},
                        {"the second file split", 1, 4},
                        {"both split", 3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScanNotices notices;
    ScanHits fresh;
    // Uses the same options as the second scan of the reused results, so the only difference left
    // between the two is what the busy file put there before.
    ASSERT_EQ(ScanWorker(quiet, ordered.store(), fresh, notices, ScanOptions{c.secondThreads, 4096, 0}),
              ScanOutcome::Complete);
    ScanHits reused;
    ASSERT_EQ(ScanWorker(busy, ordered.store(), reused, notices, ScanOptions{c.firstThreads, 16384, 0}),
              ScanOutcome::Complete);
    // Makes sure the busy file really left hits at every entry. Without that, an entry that was
    // not cleared could go unnoticed.
    ASSERT_EQ(reused.touchedEntries().size(), ordered.store().entryCount());
    ASSERT_EQ(ScanWorker(quiet, ordered.store(), reused, notices, ScanOptions{c.secondThreads, 4096, 0}),
              ScanOutcome::Complete);

    EXPECT_EQ(reused.hitTotal(), fresh.hitTotal());
    EXPECT_EQ(Touched(reused), Touched(fresh));
    for (std::uint32_t e = 0; e < ordered.store().entryCount(); ++e) {
      SCOPED_TRACE(e);
      EXPECT_EQ(HitOffsets(reused, e), HitOffsets(fresh, e));
    }
    const std::vector<GroupFinding> expected = plan.Build(fresh, quiet.size());
    const std::vector<GroupFinding> got = plan.Build(reused, quiet.size());
    ASSERT_EQ(got.size(), expected.size());
    // With no findings at all, the loop below would compare nothing and pass.
    ASSERT_FALSE(expected.empty());
    for (std::size_t f = 0; f < got.size(); ++f) {
      EXPECT_EQ(got[f].found, expected[f].found);
      EXPECT_EQ(got[f].hits, expected[f].hits);
      EXPECT_EQ(got[f].foundValues, expected[f].foundValues);
      EXPECT_EQ(got[f].occurrences.size(), expected[f].occurrences.size());
      EXPECT_EQ(got[f].best, expected[f].best);
      EXPECT_EQ(got[f].tableLikely, expected[f].tableLikely);
      EXPECT_EQ(got[f].sharedWith, expected[f].sharedWith);
    }
  }
}

}  // namespace
}  // namespace vantorel
