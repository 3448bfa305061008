#include "scan/scan_engine.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/little_endian.h"

namespace vantorel {
namespace {

using Bytes = std::vector<std::uint8_t>;

class RecordingNotices : public ScanNotices {
 public:
  void ProgressStep() override { log += 's'; }
  void FullPosition() override { log += 'F'; }
  void Finished() override { log += 'D'; }
  std::string log;
};

ConstantStore& StoreOf(ConstantStore& store, const std::vector<std::uint32_t>& values) {
  store.AppendGroup("G");
  store.FindOrAppendDescription("d");
  for (std::uint32_t v : values) store.AddValue(v, 0, 0);
  store.SortValues();
  return store;
}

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
  EXPECT_EQ(notices.log, "FD");
}

TEST(ScanEngine, ASecondScanStartsFromEmptyHitLists) {
  ConstantStore store;
  ScanHits hits;
  StoreOf(store, {0x01010101, 0x02020202});
  RecordingNotices notices;
  ScanWorker(Bytes(8, 0x01), store, hits, notices);
  ScanWorker(Bytes(6, 0x02), store, hits, notices);
  EXPECT_TRUE(HitsOf(store, hits, 0x01010101).empty());
  EXPECT_EQ(HitsOf(store, hits, 0x02020202), (std::vector<std::uint32_t>{2, 1, 0}));
}

TEST(ScanEngine, ProgressStepsThenFullPositionThenFinished) {
  struct Case {
    std::uint32_t size;
    std::uint32_t steps;
  } cases[] = {{4, 0}, {9, 0}, {10, 7}, {19, 16}, {100, 9}, {1000, 9}, {1000003, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(ProgressStepCount(c.size), c.steps);
    ConstantStore empty;  // an empty store still gets every notice
    RecordingNotices notices;
    ScanHits hits;
    ScanWorker(Bytes(c.size, 0), empty, hits, notices);
    EXPECT_EQ(notices.log, std::string(c.steps, 's') + "FD");
  }
}

TEST(ScanEngine, MatchesAPlainSearchOnRandomData) {
  std::mt19937 rng(11);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    // Small alphabets make stored values occur often, boundaries included.
    const int alphabet = 2 + round % 4;
    Bytes file(4 + rng() % 3000);
    for (auto& b : file) b = static_cast<std::uint8_t>(rng() % alphabet);
    std::vector<std::uint32_t> values;
    for (int i = 0; i < 40; ++i) {
      std::uint32_t v = 0;
      for (int k = 0; k < 4; ++k) v |= (rng() % alphabet) << (8 * k);
      values.push_back(v);
    }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    ConstantStore store;
    ScanHits hits;
    StoreOf(store, values);
    RecordingNotices notices;
    ScanWorker(file, store, hits, notices);
    for (std::uint32_t v : values) {
      std::vector<std::uint32_t> expected;
      for (std::size_t off = file.size() - 4 + 1; off-- > 0;) {
        if (LoadLittleEndian32(file.data() + off) == v) expected.push_back(static_cast<std::uint32_t>(off));
      }
      EXPECT_EQ(HitsOf(store, hits, v), expected) << v;
    }
  }
}

}  // namespace
}  // namespace vantorel
