#include "scan/store_findings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "scan/findings_orders.h"
#include "scan/scan_engine.h"
#include "store/constant_store.h"

namespace vantorel {
namespace {

std::vector<std::uint8_t> WordsAt(std::size_t size, const std::vector<std::pair<std::size_t, std::uint32_t>>& words) {
  std::vector<std::uint8_t> bytes(size, 0xA5);
  for (const auto& [at, value] : words) std::memcpy(bytes.data() + at, &value, sizeof value);
  return bytes;
}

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

// A thread keeps its working memory from one build of findings to the next: a file
// judged after one that hit every value of every group, in both byte orders, must come
// out exactly as on a thread that judged nothing before.
TEST(StoreFindings, AFileIsJudgedAlikeWhateverTheThreadJudgedBefore) {
  ConstantStore source;
  const int table = source.AppendGroup("Table");
  const int other = source.AppendGroup("Other");
  const int k = source.FindOrAppendDescription("k");
  const int h = source.FindOrAppendDescription("h");
  std::vector<std::uint32_t> values;
  for (std::uint32_t i = 1; i <= 80; ++i) values.push_back(i * 0x9E3779B1u);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const bool inTable = i < 64;
    ASSERT_TRUE(source.AddValue(values[i], static_cast<std::uint16_t>(inTable ? table : other),
                                static_cast<std::uint16_t>(i < 48 ? k : h)));
  }
  source.SortValues();
  source.RecomputeTotals();
  OrderedStore ordered;
  ASSERT_TRUE(ordered.Build(source, ByteOrders::Both));
  const FindingsPlan plan(ordered);

  std::vector<std::pair<std::size_t, std::uint32_t>> many;
  for (std::size_t at = 0; at + 8 <= (1u << 20); at += 8) {
    const std::uint32_t v = values[(at / 8) % values.size()];
    many.push_back({at, v});
    many.push_back({at + 4, __builtin_bswap32(v)});
  }
  const std::vector<std::uint8_t> busy = WordsAt(1u << 20, many);
  // The table's first block whole, part of it big-endian, and a few values scattered.
  std::vector<std::pair<std::size_t, std::uint32_t>> few = {{3, values[70]}, {4001, values[75]}, {9000, values[50]}};
  for (std::size_t i = 0; i < 48; ++i) few.push_back({0x4000 + 4 * i, values[i]});
  for (std::size_t i = 0; i < 12; ++i) few.push_back({0x8000 + 8 * i, __builtin_bswap32(values[i + 20])});
  for (std::size_t i = 0; i < 6; ++i) few.push_back({0xC000 + 12 * i, values[64 + i]});
  const std::vector<std::uint8_t> quiet = WordsAt(64u << 10, few);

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

}  // namespace
}  // namespace vantorel
