#include "scan/store_findings.h"

#include <gtest/gtest.h>

#include <span>
#include <thread>
#include <vector>

#include "platform/fault_injection.h"
#include "scan/findings_orders.h"
#include "scan/plan_ahead.h"
#include "scan/scan_engine.h"
#include "store/constant_store.h"
#include "tests/word_files.h"

namespace vantorel {
namespace {


void ExpectSameFindings(const std::vector<GroupFinding>& got, const std::vector<GroupFinding>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t f = 0; f < got.size(); ++f) {
    SCOPED_TRACE(f);
    const GroupFinding& a = got[f];
    const GroupFinding& b = want[f];
    EXPECT_EQ(a.input.group, b.input.group);
    EXPECT_EQ(a.input.order, b.input.order);
    ASSERT_EQ(a.input.values.size(), b.input.values.size());
    for (std::size_t v = 0; v < a.input.values.size(); ++v) EXPECT_EQ(a.input.values[v].fileHits, b.input.values[v].fileHits);
    EXPECT_EQ(a.found, b.found);
    EXPECT_EQ(a.hits, b.hits);
    EXPECT_EQ(a.best, b.best);
    EXPECT_EQ(a.tableLikely, b.tableLikely);
    EXPECT_EQ(a.sharedWith, b.sharedWith);
    EXPECT_EQ(a.foundValues, b.foundValues);
    ASSERT_EQ(a.occurrences.size(), b.occurrences.size());
    for (std::size_t o = 0; o < a.occurrences.size(); ++o) {
      const Occurrence& x = a.occurrences[o];
      const Occurrence& y = b.occurrences[o];
      EXPECT_EQ(x.first, y.first);
      EXPECT_EQ(x.last, y.last);
      EXPECT_EQ(x.hits, y.hits);
      EXPECT_EQ(x.distinct, y.distinct);
      EXPECT_EQ(x.strong, y.strong);
      EXPECT_EQ(x.stride, y.stride);
      EXPECT_EQ(x.whole, y.whole);
      EXPECT_EQ(x.blocks, y.blocks);
      EXPECT_EQ(x.chance, y.chance);
    }
  }
}

// Groups of values spread over the 32-bit space, read in both orders: "Table" (values
// 0-63: block k of 48, block h of 16), "Other" (64-79) and, with `filler`, "Filler"
// (80-179).
struct Groups {
  ConstantStore source;
  std::vector<std::uint32_t> values;
  OrderedStore ordered;
};

void MakeGroups(Groups& made, bool filler) {
  const int table = made.source.AppendGroup("Table");
  const int other = made.source.AppendGroup("Other");
  const int fill = filler ? made.source.AppendGroup("Filler") : -1;
  const int k = made.source.FindOrAppendDescription("k");
  const int h = made.source.FindOrAppendDescription("h");
  for (std::uint32_t i = 1; i <= (filler ? 180u : 80u); ++i) made.values.push_back(i * 0x9E3779B1u);
  for (std::size_t i = 0; i < made.values.size(); ++i) {
    const int group = i < 64 ? table : i < 80 ? other : fill;
    ASSERT_TRUE(made.source.AddValue(made.values[i], static_cast<std::uint16_t>(group),
                                     static_cast<std::uint16_t>(i < 48 ? k : h)));
  }
  made.source.SortValues();
  made.source.RecomputeTotals();
  ASSERT_TRUE(made.ordered.Build(made.source, ByteOrders::Both));
}

// The table's first block whole, part of it big-endian, and a few values scattered.
std::vector<std::pair<std::size_t, std::uint32_t>> TablesAndStrays(const std::vector<std::uint32_t>& values) {
  std::vector<std::pair<std::size_t, std::uint32_t>> few = {{3, values[70]}, {4001, values[75]}, {9000, values[50]}};
  for (std::size_t i = 0; i < 48; ++i) few.push_back({0x4000 + 4 * i, values[i]});
  for (std::size_t i = 0; i < 12; ++i) few.push_back({0x8000 + 8 * i, __builtin_bswap32(values[i + 20])});
  for (std::size_t i = 0; i < 6; ++i) few.push_back({0xC000 + 12 * i, values[64 + i]});
  return few;
}

// The findings are built from the scan's hits in offset order, however the scan left
// them: one thread records them in order, a split scan's ranges come in by worker, and
// a file with a great many hits has its groups' hits put in order group by group rather
// than all at once. Each way must judge a group alike.
TEST(StoreFindings, AGroupIsJudgedAlikeHoweverItsHitsWereLaidOut) {
  Groups made;
  MakeGroups(made, true);
  const FindingsPlan plan(made.ordered);
  const std::size_t size = 0x10000 + 4 * (FindingsPlan::kInOrderLimit + 1);
  std::vector<std::pair<std::size_t, std::uint32_t>> words = TablesAndStrays(made.values);
  const std::vector<std::uint8_t> quiet = WordsAt(size, words);
  // The same file with a filler's value in every word past its first 64 KiB: more hits
  // than a file has whose hits are put in order all at once.
  for (std::size_t at = 0x10000; at < size; at += 4) words.push_back({at, made.values[80 + (at / 4) % 100]});
  const std::vector<std::uint8_t> busy = WordsAt(size, words);

  ScanNotices notices;
  ScanHits oneThread, split, busyHits;
  ASSERT_EQ(ScanWorker(quiet, made.ordered.store(), oneThread, notices), ScanOutcome::Complete);
  ScanOptions ranges;
  ranges.threads = 4;
  ranges.rangeSize = 4096;
  ASSERT_EQ(ScanWorker(quiet, made.ordered.store(), split, notices, ranges), ScanOutcome::Complete);
  // The one-thread scan's hits recorded again entry by entry, the last touched first:
  // each entry's list is as before, but the order the hits were recorded in is no
  // longer the order of their offsets (as when a split scan's threads took its ranges
  // out of turn).
  ScanHits byEntry;
  ASSERT_TRUE(byEntry.ClearAllHits(made.ordered.store()));
  const std::span<const TouchedEntry> touched = oneThread.touchedEntries();
  for (std::size_t t = touched.size(); t-- > 0;) {
    std::vector<std::uint32_t> offsets;
    for (const HitNode* n = oneThread.NextHit(touched[t].entry, nullptr); n != nullptr;
         n = oneThread.NextHit(touched[t].entry, n)) {
      offsets.push_back(n->item);
    }
    for (std::size_t i = offsets.size(); i-- > 0;) ASSERT_TRUE(byEntry.AddHit(touched[t].entry, offsets[i]));
  }
  ASSERT_EQ(ScanWorker(busy, made.ordered.store(), busyHits, notices), ScanOutcome::Complete);

  const std::vector<GroupFinding> want = plan.Build(oneThread, size);
  // Table and Other little-endian, then Table big-endian, each one whole occurrence.
  ASSERT_EQ(want.size(), 3u);
  ASSERT_EQ(want[0].occurrences.size(), 1u);
  EXPECT_EQ(want[0].occurrences[0].first, 0x4000u);
  EXPECT_EQ(want[0].occurrences[0].distinct, 48u);
  EXPECT_TRUE(want[0].present());
  ASSERT_EQ(want[2].occurrences.size(), 1u);
  EXPECT_EQ(want[2].input.order, ByteOrder::Big);
  EXPECT_EQ(want[2].occurrences[0].first, 0x8000u);
  ExpectSameFindings(plan.Build(split, size), want);
  ExpectSameFindings(plan.Build(byEntry, size), want);
  // The filler's findings come after the others'; the rest are the quiet file's.
  std::vector<GroupFinding> crowded = plan.Build(busyHits, size);
  ASSERT_EQ(crowded.size(), 4u);
  EXPECT_GT(crowded[2].hits, FindingsPlan::kInOrderLimit);
  std::erase_if(crowded, [](const GroupFinding& f) { return f.input.group == 2; });
  ExpectSameFindings(crowded, want);
}

// A thread keeps its working memory from one build of findings to the next: a file
// judged after one that hit every value of every group, in both byte orders, must come
// out exactly as on a thread that judged nothing before.
TEST(StoreFindings, AFileIsJudgedAlikeWhateverTheThreadJudgedBefore) {
  Groups made;
  MakeGroups(made, false);
  const std::vector<std::uint32_t>& values = made.values;
  const OrderedStore& ordered = made.ordered;
  const FindingsPlan plan(ordered);

  // Every value over and over, in both byte orders.
  const std::vector<std::uint8_t> busy = EveryValueInBothOrders(values, 1u << 20);
  const std::vector<std::uint8_t> quiet = WordsAt(64u << 10, TablesAndStrays(values));

  ScanNotices notices;
  ScanHits quietHits;
  ASSERT_EQ(ScanWorker(quiet, ordered.store(), quietHits, notices), ScanOutcome::Complete);
  std::vector<GroupFinding> fresh;
  std::thread([&] { fresh = plan.Build(quietHits, quiet.size()); }).join();
  ASSERT_EQ(fresh.size(), 3u);  // both groups little-endian, the table big-endian
  ASSERT_TRUE(fresh[0].present());

  ScanHits busyHits;
  ASSERT_EQ(ScanWorker(busy, ordered.store(), busyHits, notices), ScanOutcome::Complete);
  ASSERT_EQ(plan.Build(busyHits, busy.size()).size(), 4u);
  ExpectSameFindings(plan.Build(quietHits, quiet.size()), fresh);
}

// A plan made on a thread of its own while the caller scans, or by the first of several
// threads that ask for it at once, or by the caller when no thread could start, is the
// plan made in place: the same findings, and one plan for every thread that asks.
TEST(StoreFindings, APlanMadeAheadJudgesAsThePlanMadeInPlace) {
  Groups made;
  MakeGroups(made, false);
  const std::vector<std::uint8_t> file = WordsAt(64u << 10, TablesAndStrays(made.values));
  ScanNotices notices;
  ScanHits hits;
  ASSERT_EQ(ScanWorker(file, made.ordered.store(), hits, notices), ScanOutcome::Complete);
  const std::vector<GroupFinding> want = FindingsPlan(made.ordered).Build(hits, file.size());
  ASSERT_EQ(want.size(), 3u);
  struct Case {
    const char* name;
    PlanStart start;
    bool threadFails;
  };
  for (const Case& c : {Case{"at once", PlanStart::Now, false}, Case{"no thread", PlanStart::Now, true},
                        Case{"on first use", PlanStart::OnFirstUse, false}}) {
    SCOPED_TRACE(c.name);
    if (c.threadFails) ArmFault(FaultPoint::ThreadStart, 1);
    PlanAhead ahead(made.ordered, c.start);
    DisarmFaults();
    constexpr int kAskers = 4;
    const FindingsPlan* plans[kAskers] = {};
    std::vector<GroupFinding> findings[kAskers];
    std::vector<std::thread> askers;
    for (int t = 0; t < kAskers; ++t) {
      askers.emplace_back([&, t] {
        plans[t] = &ahead.Get();
        findings[t] = plans[t]->Build(hits, file.size());
      });
    }
    for (std::thread& asker : askers) asker.join();
    for (int t = 0; t < kAskers; ++t) {
      EXPECT_EQ(plans[t], plans[0]);
      ExpectSameFindings(findings[t], want);
    }
  }
}

}  // namespace
}  // namespace vantorel
