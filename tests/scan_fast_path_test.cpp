// The scan's fast path against the plain way (a binary search of the sorted values at
// every offset), the filter kernels against the filter's own test, the
// split scan against the one-thread scan, and a scan that runs out of room for hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "scan/candidate_finder.h"
#include "scan/scan_engine.h"
#include "store/constant_store.h"
#include "tests/test_support.h"

namespace vantorel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using HitMap = std::map<std::uint32_t, std::vector<std::uint32_t>>;  // value -> offsets as listed

using testing::Get32;
using testing::Put32;
using testing::RecordingNotices;

// Values go in unsorted and some twice, as a commit adds them.
void FillStore(ConstantStore& store, const std::vector<std::uint32_t>& values) {
  store.AppendGroup("G");
  store.FindOrAppendDescription("d");
  for (std::uint32_t v : values) store.AddValue(v, 0, 0);
  store.SortValues();
}

// The plain scan: every offset, a binary search of the sorted distinct values.
HitMap PlainScan(const Bytes& file, std::vector<std::uint32_t> values) {
  std::sort(values.begin(), values.end());
  HitMap hits;
  for (std::size_t offset = file.size() - 3; offset-- > 0;) {
    const std::uint32_t v = Get32(file, offset);
    if (std::binary_search(values.begin(), values.end(), v)) hits[v].push_back(static_cast<std::uint32_t>(offset));
  }
  return hits;
}

HitMap RecordedHits(const ConstantStore& store, const ScanHits& hits) {
  HitMap byValue;
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) {
    std::vector<std::uint32_t> offsets;
    for (const HitNode* n = hits.NextHit(e, nullptr); n != nullptr; n = hits.NextHit(e, n)) offsets.push_back(n->item);
    EXPECT_EQ(offsets.size(), hits.HitCount(e));
    if (!offsets.empty()) byValue[store.entry(e).value] = offsets;
  }
  return byValue;
}

// A random file over a small alphabet, so that stored values occur often, with stored
// values planted at the first and last offsets and across every `boundary` bytes. With
// `alphabetValues` every value is four bytes of that alphabet, so most of them occur
// and many overlap.
struct Fixture {
  Bytes file;
  std::vector<std::uint32_t> values;
};

Fixture RandomFixture(std::mt19937& rng, std::size_t size, std::size_t valueCount, std::uint32_t boundary,
                      bool alphabetValues = false) {
  Fixture f;
  const unsigned alphabet = 2 + rng() % 5;
  f.file.resize(size);
  for (auto& b : f.file) b = static_cast<std::uint8_t>(rng() % alphabet * 0x3Bu);
  for (std::size_t i = 0; i < valueCount; ++i) {
    if (alphabetValues) {
      std::uint32_t v = 0;
      for (int k = 0; k < 4; ++k) v |= (rng() % alphabet * 0x3Bu) << (8 * k);
      f.values.push_back(v);
      continue;
    }
    switch (rng() % 3) {
      case 0: f.values.push_back(Get32(f.file, rng() % (size - 3))); break;  // occurs in the file
      case 1: f.values.push_back(static_cast<std::uint32_t>(rng())); break;    // most likely absent
      default: f.values.push_back(Get32(f.file, rng() % (size - 3)) ^ 0x01000000u); break;  // a near miss
    }
  }
  for (std::uint32_t v : {0u, 0xFFFFFFFFu, 0x80000000u}) f.values.push_back(v);
  Put32(f.file, 0, f.values[rng() % f.values.size()]);
  Put32(f.file, size - 4, f.values[rng() % f.values.size()]);
  for (std::size_t at = boundary; boundary != 0 && at + 2 < size; at += boundary) {
    Put32(f.file, std::min(at - 2, size - 4), f.values[rng() % f.values.size()]);  // straddles the cut
  }
  return f;
}

TEST(ScanFastPath, KernelsFindExactlyTheOffsetsTheFilterLetsThrough) {
  std::mt19937 rng(21);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const Fixture f = RandomFixture(rng, 4 + rng() % 3000, 1 + rng() % 300, 0);
    ConstantStore store;
    FillStore(store, f.values);
    ASSERT_NE(store.search(), nullptr);
    const ValueFilter& filter = store.search()->filter();
    const auto size = static_cast<std::uint32_t>(f.file.size());
    const std::uint32_t end = size - 3 - rng() % std::min<std::uint32_t>(size - 3, 5);
    const std::uint32_t begin = rng() % (end + 1);  // odd and even starts alike
    std::vector<std::uint32_t> expected;
    for (std::uint32_t o = begin; o < end; ++o) {
      const std::uint32_t v = Get32(f.file, o);
      if (filter.MayContainAt(v, o)) expected.push_back(o);
      // No stored value is ever turned away, through either of its two words.
      if (std::find(f.values.begin(), f.values.end(), v) != f.values.end()) {
        ASSERT_TRUE(filter.MayContainAt(v, o) && filter.MayContainAt(v, o + 1) && filter.MayContain(v));
      }
    }
    using Kernel = CandidateRun (*)(const std::uint8_t*, std::uint32_t, std::uint32_t, const ValueFilter&,
                                    std::uint32_t*, std::uint32_t);
    std::vector<std::pair<const char*, Kernel>> kernels = {{"portable", FindCandidatesPortable}};
    if (HasAvx2Kernel()) kernels.push_back({"avx2", FindCandidatesAvx2});
    for (const auto& [name, kernel] : kernels) {
      SCOPED_TRACE(name);
      // A small output makes the kernel stop and resume many times.
      const std::uint32_t room = kMinCandidateRoom + rng() % 40;
      std::vector<std::uint32_t> found;
      std::vector<std::uint32_t> out(room);
      for (std::uint32_t at = begin; at < end;) {
        const CandidateRun run = kernel(f.file.data(), at, end, filter, out.data(), room);
        ASSERT_LE(run.count, room);
        ASSERT_GT(run.next, at);
        found.insert(found.end(), out.begin(), out.begin() + run.count);
        at = run.next;
      }
      EXPECT_EQ(found, expected);
    }
  }
}

TEST(ScanFastPath, HitsEqualAPlainBinarySearch) {
  std::mt19937 rng(7);
  struct Case {
    const char* name;
    std::size_t size;
    std::size_t values;
    bool alphabetValues = false;
  } cases[] = {{"four bytes", 4, 1},
               {"tiny store", 200, 1},
               {"two values", 77, 2},
               {"small", 1000, 50},
               {"many values", 5000, 4000},
               {"run of blocks", 70000, 300},
               {"values of the file's own bytes", 3000, 40, true}};
  for (const Case& c : cases) {
    for (int round = 0; round < 8; ++round) {
      SCOPED_TRACE(std::string(c.name) + " #" + std::to_string(round));
      const Fixture f = RandomFixture(rng, c.size, c.values, c.size / 10, c.alphabetValues);
      ConstantStore store;
      FillStore(store, f.values);
      ScanHits hits;
      RecordingNotices notices;
      ASSERT_EQ(ScanWorker(f.file, store, hits, notices, ScanOptions{1, 0, 0}), ScanOutcome::Complete);
      const HitMap expected = PlainScan(f.file, f.values);
      EXPECT_EQ(RecordedHits(store, hits), expected);
      std::uint64_t total = 0;
      for (const auto& [value, offsets] : expected) total += offsets.size();
      EXPECT_EQ(hits.hitTotal(), total);
      EXPECT_EQ(notices.Log(), std::string(ProgressStepCount(static_cast<std::uint32_t>(c.size)), 's') + "FD");
    }
  }
}

TEST(ScanFastPath, AnEmptyStoreAndAStoreOfCommonValues) {
  // Zero runs, 0xFF padding and spaces: the values most files are full of.
  Bytes file(4096, 0);
  std::fill(file.begin() + 1000, file.begin() + 2000, 0xFF);
  std::fill(file.begin() + 3000, file.end(), 0x20);
  {
    ConstantStore empty;
    ScanHits hits;
    RecordingNotices notices;
    EXPECT_EQ(ScanWorker(file, empty, hits, notices), ScanOutcome::Complete);
    EXPECT_EQ(hits.hitTotal(), 0u);
  }
  const std::vector<std::uint32_t> values = {0, 0xFFFFFFFFu, 0x20202020u, 0x000000FFu};
  ConstantStore store;
  FillStore(store, values);
  ScanHits hits;
  RecordingNotices notices;
  ScanWorker(file, store, hits, notices);
  EXPECT_EQ(RecordedHits(store, hits), PlainScan(file, values));
}

TEST(ScanFastPath, SplitScanRecordsWhatOneThreadRecords) {
  std::mt19937 rng(3);
  struct Case {
    unsigned threads;
    std::uint32_t rangeSize;
  } cases[] = {{2, 1}, {3, 7}, {4, 64}, {7, 1000}, {16, 4096}, {2, 1u << 20}};
  for (int round = 0; round < 4; ++round) {
    const Fixture f = RandomFixture(rng, 20000 + rng() % 20000, 200, 997);
    ConstantStore store;
    FillStore(store, f.values);
    ScanHits single;
    RecordingNotices singleNotices;
    ASSERT_EQ(ScanWorker(f.file, store, single, singleNotices, ScanOptions{1, 0, 0}), ScanOutcome::Complete);
    const HitMap expected = RecordedHits(store, single);
    ASSERT_EQ(expected, PlainScan(f.file, f.values));
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(round) + ": " + std::to_string(c.threads) + " threads, ranges of " +
                   std::to_string(c.rangeSize));
      ScanHits split;
      RecordingNotices notices;
      ASSERT_EQ(ScanWorker(f.file, store, split, notices, ScanOptions{c.threads, c.rangeSize, 0}),
                ScanOutcome::Complete);
      EXPECT_EQ(RecordedHits(store, split), expected);
      EXPECT_EQ(split.hitTotal(), single.hitTotal());
      EXPECT_EQ(notices.Log(), singleNotices.Log());
      EXPECT_TRUE(notices.allOnCallingThread());
    }
  }
}

// The store is only read by a scan: several scans of one store at once, each with its
// own hits, some split over helper threads, each record what a lone scan records.
TEST(ScanFastPath, ScansOnSeveralThreadsShareOneStore) {
  std::mt19937 rng(5);
  const Fixture f = RandomFixture(rng, 30000, 300, 1009);
  ConstantStore store;
  FillStore(store, f.values);
  const HitMap expected = PlainScan(f.file, f.values);
  constexpr int kScans = 4;
  std::vector<ScanHits> hits(kScans);
  ScanOutcome outcomes[kScans];
  std::vector<std::thread> threads;
  for (int t = 0; t < kScans; ++t) {
    threads.emplace_back([&, t] {
      ScanNotices quiet;
      outcomes[t] = ScanWorker(f.file, store, hits[t], quiet, ScanOptions{1u + t % 2, 997, 0});
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kScans; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(outcomes[t], ScanOutcome::Complete);
    EXPECT_EQ(RecordedHits(store, hits[t]), expected);
  }
}

// One hit per offset: zeros against a store holding 0. With room for only some of the
// hits the scan stops with OutOfMemory, keeps every hit below some offset and none
// above it, and still ends with the full position and the finished notice.
TEST(ScanFastPath, RunningOutOfRoomForHitsKeepsALowestOffsetPrefix) {
  const Bytes zeros(50000, 0);
  struct Case {
    unsigned threads;
    std::uint32_t rangeSize;
    std::uint64_t limit;
  } cases[] = {{1, 0, 100}, {1, 0, 49996}, {1, 0, 1}, {4, 1000, 100}, {4, 1000, 30000}, {8, 333, 4000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.threads) + " threads, limit " + std::to_string(c.limit));
    ConstantStore store;
    FillStore(store, {0, 5});
    ScanHits hits;
    RecordingNotices notices;
    EXPECT_EQ(ScanWorker(zeros, store, hits, notices, ScanOptions{c.threads, c.rangeSize, c.limit}),
              ScanOutcome::OutOfMemory);
    const std::string log = notices.Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.substr(log.size() - 2), "FD");
    EXPECT_LE(log.size() - 2, ProgressStepCount(static_cast<std::uint32_t>(zeros.size())));
    const HitMap byValue = RecordedHits(store, hits);
    const std::vector<std::uint32_t> offsets = byValue.count(0) != 0 ? byValue.at(0) : std::vector<std::uint32_t>{};
    EXPECT_LE(offsets.size(), c.limit);
    EXPECT_EQ(hits.hitTotal(), offsets.size());
    for (std::size_t i = 0; i < offsets.size(); ++i) {
      ASSERT_EQ(offsets[i], offsets.size() - 1 - i);  // offsets size-1 .. 0: a prefix, newest first
    }
    if (c.threads == 1) {
      EXPECT_EQ(offsets.size(), c.limit);
    }
  }
  // With room for every hit the same store and file complete (one thread exactly at
  // the limit; a split scan may stop a few hits short of its limit, which is a budget
  // its threads draw on in shares).
  for (const Case& c : {Case{1, 0, zeros.size() - 3}, Case{4, 1000, 2 * zeros.size()}}) {
    ConstantStore store;
    FillStore(store, {0});
    ScanHits hits;
    RecordingNotices notices;
    EXPECT_EQ(ScanWorker(zeros, store, hits, notices, ScanOptions{c.threads, c.rangeSize, c.limit}),
              ScanOutcome::Complete);
    EXPECT_EQ(hits.hitTotal(), zeros.size() - 3);
  }
}

// AddValue finds existing values through the store's index, sorted or not; the
// entries and their references must be those of a walk of the table.
TEST(ScanFastPath, AddingValuesKeepsOneEntryPerValueSortedOrNot) {
  std::mt19937 rng(9);
  ConstantStore store;
  store.AppendGroup("a");
  store.AppendGroup("b");
  store.FindOrAppendDescription("d");
  std::map<std::uint32_t, std::vector<GroupRef>> model;
  for (int commit = 0; commit < 6; ++commit) {
    for (int i = 0; i < 700; ++i) {
      const std::uint32_t v = rng() % 3 == 0 ? rng() % 500 : static_cast<std::uint32_t>(rng());
      const GroupRef ref{static_cast<std::uint16_t>(i & 1), 0};
      ASSERT_TRUE(store.AddValue(v, ref.group, ref.desc));
      model[v].push_back(ref);
    }
    ASSERT_EQ(store.entryCount(), model.size());
    if (commit % 2 == 0) store.SortValues();  // odd commits leave the table unsorted
  }
  store.SortValues();
  ASSERT_EQ(store.entryCount(), model.size());
  std::uint32_t e = 0;
  for (const auto& [value, refs] : model) {
    EXPECT_EQ(store.entry(e).value, value);
    EXPECT_EQ(store.entry(e).refs, refs);
    std::uint32_t found = 0;
    EXPECT_EQ(store.FindValue(value, found), 1);
    EXPECT_EQ(found, e);
    EXPECT_EQ(store.search()->index().Find(value), e);
    ++e;
  }
}

}  // namespace
}  // namespace vantorel
