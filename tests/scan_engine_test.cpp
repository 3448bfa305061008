/*
 * Runs ScanWorker over small hand-made files and checks which offsets it records and which notices
 * it sends. Four bytes are read as a little-endian number at every offset from 0 to size - 4, and
 * the hits of a value come back newest first, that is, highest offset first. In the notice log, s
 * is a progress step and FD closes the scan.
 */
#include "scan/scan_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_support.h"

namespace vantorel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::RecordingNotices;

// The group and the description go in first, so both have the number 0 that AddValue is given.
// Values may come in any order.
ConstantStore& StoreOf(ConstantStore& store, const std::vector<std::uint32_t>& values) {
  store.AppendGroup("G");
  store.FindOrAppendDescription("d");
  for (std::uint32_t v : values) store.AddValue(v, 0, 0);
  store.SortValues();
  return store;
}

// A value missing from the store gives the same empty list as one without hits. Passing nullptr to
// NextHit gets the first node, and passing a node gets the one after it.
std::vector<std::uint32_t> HitsOf(const ConstantStore& store, const ScanHits& hits, std::uint32_t value) {
  std::uint32_t e = 0;
  std::vector<std::uint32_t> out;
  if (!store.FindValue(value, e)) return out;
  for (const HitNode* n = hits.NextHit(e, nullptr); n; n = hits.NextHit(e, n)) out.push_back(n->item);
  return out;
}

TEST(ScanEngine, OverlappingOccurrencesAllFoundNewestFirst) {
  ConstantStore store;
  ScanHits hits;
  StoreOf(store, {0x01010101});
  // Twelve equal bytes hold nine overlapping windows, at offsets 0 to 8.
  const Bytes file(12, 0x01);
  RecordingNotices notices;
  EXPECT_EQ(ScanWorker(file, store, hits, notices), ScanOutcome::Complete);
  EXPECT_EQ(HitsOf(store, hits, 0x01010101), (std::vector<std::uint32_t>{8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

TEST(ScanEngine, ReadsLittleEndianAtEveryOffsetIncludingTheLast) {
  ConstantStore store;
  ScanHits hits;
  StoreOf(store, {0x44332211, 0xDDCCBBAA, 0x04030201});
  const Bytes file = {0x01, 0x02, 0x03, 0x04, 0x11, 0x22, 0x33, 0x44, 0x00, 0xAA, 0xBB, 0xCC, 0xDD};
  RecordingNotices notices;
  ScanWorker(file, store, hits, notices);
  EXPECT_EQ(HitsOf(store, hits, 0x04030201), (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(HitsOf(store, hits, 0x44332211), (std::vector<std::uint32_t>{4}));
  EXPECT_EQ(HitsOf(store, hits, 0xDDCCBBAA), (std::vector<std::uint32_t>{9}));  // size - 4
}

TEST(ScanEngine, FourByteFileIsLookedUpOnce) {
  ConstantStore store;
  ScanHits hits;
  StoreOf(store, {0x64636261});
  const Bytes file = {'a', 'b', 'c', 'd'};
  RecordingNotices notices;
  ScanWorker(file, store, hits, notices);
  EXPECT_EQ(HitsOf(store, hits, 0x64636261), (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(notices.Log(), "FD");
}

TEST(ScanEngine, ASecondScanStartsFromEmptyHitLists) {
  ConstantStore store;
  ScanHits hits;
  StoreOf(store, {0x01010101, 0x02020202});
  RecordingNotices notices;
  ScanWorker(Bytes(8, 0x01), store, hits, notices);
  // Uses the same ScanHits again. Six bytes give offsets 0 to 2, and anything left from the first
  // scan would show under 0x01010101.
  ScanWorker(Bytes(6, 0x02), store, hits, notices);
  EXPECT_TRUE(HitsOf(store, hits, 0x01010101).empty());
  EXPECT_EQ(HitsOf(store, hits, 0x02020202), (std::vector<std::uint32_t>{2, 1, 0}));
}

TEST(ScanEngine, ProgressStepsThenFullPositionThenFinished) {
  struct Case {
    std::uint32_t size;
    // The counts equal (size - 3) / (size / 10) in whole numbers: 100 gives 97 / 10 = 9 and 19
    // gives 16 / 1 = 16. Below ten bytes size / 10 is 0 and no step is sent.
    std::uint32_t steps;
  } cases[] = {{4, 0}, {9, 0}, {10, 7}, {19, 16}, {100, 9}, {1000, 9}, {1000003, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(ProgressStepCount(c.size), c.steps);
    ConstantStore empty;  // an empty store still gets every notice
    RecordingNotices notices;
    ScanHits hits;
    ScanWorker(Bytes(c.size, 0), empty, hits, notices);
    EXPECT_EQ(notices.Log(), std::string(c.steps, 's') + "FD");
  }
}

}  // namespace
}  // namespace vantorel
