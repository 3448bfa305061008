// A file read through a moving window must scan exactly as the whole file in one view:
// the same hits in the same order (values lying across a window's edge included), the
// same progress steps, the same stop when the hits run out, and the same headers read
// at any offset. Small windows force the windowed path on every platform.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "formats/address_map.h"
#include "scan/scan_engine.h"
#include "store/mapped_file.h"
#include "tests/format_builders.h"
#include "tests/test_support.h"

namespace vantorel {
namespace {

using testing::Bytes;
using testing::RecordingNotices;

constexpr std::uint32_t kWindow = kWindowAlignment;  // the smallest window there is

// Values of the test's one group: a few table-like words, none of them common in
// random bytes.
std::vector<std::uint32_t> GroupValues() {
  std::vector<std::uint32_t> values;
  for (std::uint32_t i = 0; i < 48; ++i) values.push_back(0x9E3779B9u * (i + 1) ^ 0x5A5A0000u);
  return values;
}

void FillStore(ConstantStore& store) {
  store.AppendGroup("table");
  store.FindOrAppendDescription("entry");
  for (std::uint32_t v : GroupValues()) store.AddValue(v, 0, 0);
  store.SortValues();
  store.RecomputeTotals();
}

// An ELF image of a little over 1 MiB whose sections hold random bytes and the group's
// values at and across window edges; its section table and names lie at its end, far
// from its first bytes, as in real large ELF files.
Bytes LargeElfWithValues() {
  testing::ElfImage image;
  image.sections = {{".text", 1, 6, 0x401000, 0x1000, 0x80000}, {".rodata", 1, 2, 0x481000, 0x81000, 0x7F000}};
  image.segments = {{1, 0, 0x400000, 0x100000, 0x1000}};
  Bytes bytes = testing::BuildElf(image);
  std::mt19937 random(7);
  for (std::size_t i = 0x1000; i < 0x100000; ++i) bytes[i] = static_cast<std::uint8_t>(random());
  const std::vector<std::uint32_t> values = GroupValues();
  std::size_t next = 0;
  auto put = [&](std::size_t at) { testing::Put32(bytes, at, values[next++ % values.size()]); };
  // At the window edges in turn: ending just before one, across one at each of its
  // three positions, and starting on one.
  std::size_t back = 0;
  for (std::size_t edge = kWindow; edge < 0x100000; edge += kWindow) put(edge - back++ % 5);
  // A table run of values side by side, and one at the very start of the sections.
  for (std::size_t at = 0x98000; at < 0x98000 + 4 * values.size(); at += 4) put(at);
  put(0x1000);
  return bytes;
}

struct ScanResult {
  ScanOutcome outcome = ScanOutcome::Complete;
  std::vector<std::vector<std::uint32_t>> hits;  // per entry, as the lists run
  std::string notices;
};

ScanResult Collect(const ConstantStore& store, const ScanHits& hits, ScanOutcome outcome, const RecordingNotices& n) {
  ScanResult result;
  result.outcome = outcome;
  result.notices = n.Log();
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) {
    std::vector<std::uint32_t> offsets;
    for (const HitNode* node = hits.NextHit(e, nullptr); node; node = hits.NextHit(e, node)) {
      offsets.push_back(node->item);
    }
    result.hits.push_back(std::move(offsets));
  }
  return result;
}

class WindowedScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillStore(store);
    bytes = LargeElfWithValues();
    path = dir.Path("large.elf");
    testing::WriteFileBytes(path, bytes);
  }
  ScanResult WholeScan(const ScanOptions& options) {
    ScanHits hits;
    RecordingNotices notices;
    const ScanOutcome outcome = ScanWorker(bytes, store, hits, notices, options);
    return Collect(store, hits, outcome, notices);
  }
  ScanResult WindowedScan(MappedFile& file, const ScanOptions& options) {
    ScanHits hits;
    RecordingNotices notices;
    const ScanOutcome outcome = ScanWorker(file, store, hits, notices, options);
    return Collect(store, hits, outcome, notices);
  }

  testing::TempDir dir;
  ConstantStore store;
  Bytes bytes;
  std::string path;
};

TEST_F(WindowedScanTest, WindowsOverlapByThreeBytesAndHoldTheFile) {
  MappedFile file;
  ASSERT_NE(file.OpenRead(path.c_str(), {0, kWindow + 1}), nullptr);
  EXPECT_FALSE(file.whole());
  EXPECT_TRUE(file.bytes().empty());
  // Rounded up to the alignment windows need.
  ASSERT_EQ(file.windowSize(), 2 * kWindow);
  std::uint32_t start = 0;
  for (; start < file.size(); start += file.windowSize()) {
    SCOPED_TRACE(start);
    const std::span<const std::uint8_t> window = file.Window(start);
    const std::size_t expected = std::min<std::size_t>(file.windowSize() + 3, bytes.size() - start);
    ASSERT_EQ(window.size(), expected);
    EXPECT_EQ(std::memcmp(window.data(), bytes.data() + start, expected), 0);
  }
  EXPECT_TRUE(file.Window(start).empty());  // past the end
  EXPECT_FALSE(file.changed());
}

TEST_F(WindowedScanTest, AFileThatOneWindowHoldsIsMappedWhole) {
  MappedFile file;
  ASSERT_NE(file.OpenRead(path.c_str(), {0, static_cast<std::uint32_t>(bytes.size())}), nullptr);
  EXPECT_TRUE(file.whole());
  EXPECT_EQ(file.windowSize(), bytes.size());
  EXPECT_EQ(file.bytes().size(), bytes.size());
}

// Hits, their order and the progress steps, on one thread and split into ranges, for
// windows of one and three alignment units (a range split's ranges then cross window
// edges too).
TEST_F(WindowedScanTest, HitsAndNoticesAreThoseOfTheWholeView) {
  for (const ScanOptions options : {ScanOptions{1, 0, 0}, ScanOptions{3, 5000, 0}}) {
    const ScanResult whole = WholeScan(options);
    ASSERT_EQ(whole.outcome, ScanOutcome::Complete);
    std::size_t total = 0;
    for (const auto& list : whole.hits) total += list.size();
    ASSERT_GE(total, 15u + 49);  // every value planted, and the scan found them
    for (const std::uint32_t window : {kWindow, 3 * kWindow}) {
      SCOPED_TRACE(::testing::Message() << "threads " << options.threads << ", window " << window);
      MappedFile file;
      ASSERT_NE(file.OpenRead(path.c_str(), {0, window}), nullptr);
      const ScanResult windowed = WindowedScan(file, options);
      EXPECT_EQ(windowed.outcome, ScanOutcome::Complete);
      EXPECT_EQ(windowed.hits, whole.hits);
      EXPECT_EQ(windowed.notices, whole.notices);
      EXPECT_FALSE(file.changed());
    }
  }
}

// The scan's hit limit spans the windows: the windowed scan stops at the same hit.
TEST_F(WindowedScanTest, RunningOutOfHitsStopsAtTheSameOffset) {
  const ScanOptions options{1, 0, 40};
  const ScanResult whole = WholeScan(options);
  ASSERT_EQ(whole.outcome, ScanOutcome::OutOfMemory);
  MappedFile file;
  ASSERT_NE(file.OpenRead(path.c_str(), {0, kWindow}), nullptr);
  const ScanResult windowed = WindowedScan(file, options);
  EXPECT_EQ(windowed.outcome, ScanOutcome::OutOfMemory);
  EXPECT_EQ(windowed.hits, whole.hits);
  EXPECT_EQ(windowed.notices, whole.notices);
}

// Header reads at any offset go through views of their own: the ELF section table at
// the end of the file is found, and bytes read across those views' edges are the file's.
TEST_F(WindowedScanTest, HeadersAreReadWhereverTheyLie) {
  MappedFile file;
  ASSERT_NE(file.OpenRead(path.c_str(), {0, kWindow}), nullptr);
  ASSERT_FALSE(file.whole());
  const AddressMap windowed = BuildAddressMap(file.headers());
  const AddressMap whole = BuildAddressMap(bytes);
  ASSERT_EQ(whole.format, FileFormat::Elf);
  ASSERT_EQ(whole.sections.size(), 3u);
  EXPECT_EQ(windowed.Describe(), whole.Describe());
  ASSERT_EQ(windowed.sections.size(), whole.sections.size());
  for (std::size_t i = 0; i < whole.sections.size(); ++i) {
    EXPECT_EQ(windowed.sections[i].name, whole.sections[i].name);
    EXPECT_EQ(windowed.sections[i].fileOffset, whole.sections[i].fileOffset);
    EXPECT_EQ(windowed.sections[i].address, whole.sections[i].address);
  }
  const FileBytes headers = file.headers();
  ASSERT_EQ(headers.size(), bytes.size());
  for (const std::uint64_t at : {std::uint64_t{0}, std::uint64_t{(256u << 10) - 5}, std::uint64_t{bytes.size() - 9}}) {
    std::uint8_t read[9];
    headers.Copy(at, sizeof read, read);
    EXPECT_EQ(std::memcmp(read, bytes.data() + at, sizeof read), 0) << at;
  }
  // The scan window stays usable after header reads, and header reads after it moves.
  EXPECT_EQ(file.Window(kWindow).size(), kWindow + 3);
  EXPECT_EQ(headers[bytes.size() - 1], bytes.back());
}

}  // namespace
}  // namespace vantorel
