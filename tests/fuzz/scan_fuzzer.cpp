// Fuzz target for the scan engine. The input makes a store, a buffer and the scan's
// options. Its first byte says how many literal values follow (low 3 bits) and at which
// stride values are also taken from the buffer itself (high 5 bits, 0 for none), so that
// most inputs have hits; the second picks the threads, the range size of a split scan
// and a hit limit (see OptionsFrom); then come the literal values, and the rest is the
// buffer. The store is built as a commit builds it (AddValue in any order, SortValues).
// The engine's fast path, on one thread or split across several, must record exactly
// the hits that a plain binary search over the sorted values finds at every offset,
// every entry's offsets from the highest to the lowest, with its notices in order. A
// scan that hits its limit must stop with OutOfMemory and keep exactly the hits below
// some offset. A second scan of a shorter view must leave no hit of the first.
#include <algorithm>
#include <map>
#include <vector>

#include "platform/little_endian.h"
#include "scan/scan_engine.h"
#include "store/constant_store.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

class RecordedNotices : public vantorel::ScanNotices {
 public:
  void ProgressStep() override {
    FUZZ_CHECK(fullPositions == 0 && finished == 0);
    ++steps;
  }
  void FullPosition() override {
    FUZZ_CHECK(finished == 0);
    ++fullPositions;
  }
  void Finished() override { ++finished; }

  std::uint32_t steps = 0;
  int fullPositions = 0;
  int finished = 0;
};

// The second byte: threads in bits 0-1 (0 leaves the choice to the engine, which takes
// one for views this small), the range size in bits 2-4, the hit limit in bits 5-7
// (0 for none).
vantorel::ScanOptions OptionsFrom(std::uint8_t byte) {
  static constexpr std::uint32_t kRangeSizes[] = {0, 1, 2, 3, 5, 16, 100, 4096};
  static constexpr std::uint64_t kHitLimits[] = {0, 1, 2, 3, 7, 20, 100, 1000};
  vantorel::ScanOptions options;
  options.threads = byte & 3u;
  options.rangeSize = kRangeSizes[(byte >> 2) & 7u];
  options.hitLimit = kHitLimits[byte >> 5];
  return options;
}

void ScanAndCompare(std::span<const std::uint8_t> view, const vantorel::ConstantStore& store,
                    const std::vector<std::uint32_t>& sortedValues, const vantorel::ScanOptions& options) {
  RecordedNotices notices;
  vantorel::ScanHits hits;
  const vantorel::ScanOutcome outcome = vantorel::ScanWorker(view, store, hits, notices, options);
  FUZZ_CHECK(notices.fullPositions == 1 && notices.finished == 1);
  const std::uint32_t allSteps = vantorel::ProgressStepCount(static_cast<std::uint32_t>(view.size()));

  // The plain way: every offset, a binary search of the sorted values.
  std::map<std::uint32_t, std::vector<std::uint32_t>> expected;  // value -> offsets, highest first
  std::uint64_t total = 0;
  for (std::size_t offset = 0; offset + 4 <= view.size(); ++offset) {
    const std::uint32_t value = vantorel::LoadLittleEndian32(view.data() + offset);
    if (std::binary_search(sortedValues.begin(), sortedValues.end(), value)) {
      expected[value].push_back(static_cast<std::uint32_t>(offset));
      ++total;
    }
  }
  for (auto& [value, offsets] : expected) std::reverse(offsets.begin(), offsets.end());

  const std::uint64_t limit = options.hitLimit;
  // One thread runs out only past the limit; any scan does once the hits exceed it.
  if (options.threads <= 1 && (limit == 0 || total <= limit)) FUZZ_CHECK(outcome == vantorel::ScanOutcome::Complete);
  if (limit != 0 && total > limit) FUZZ_CHECK(outcome == vantorel::ScanOutcome::OutOfMemory);
  if (outcome == vantorel::ScanOutcome::Complete) {
    FUZZ_CHECK(limit == 0 || total <= limit);
    FUZZ_CHECK(notices.steps == allSteps);
  } else {
    // Out of room: never more than the limit (one thread stops exactly at it; split
    // threads may stop a little short), and only the hits below some offset are kept.
    FUZZ_CHECK(outcome == vantorel::ScanOutcome::OutOfMemory);
    FUZZ_CHECK(limit != 0 && hits.hitTotal() <= limit && hits.hitTotal() < total);
    if (options.threads <= 1) FUZZ_CHECK(hits.hitTotal() == limit);
    FUZZ_CHECK(notices.steps <= allSteps);
    std::vector<std::uint32_t> ascending;
    for (const auto& [value, offsets] : expected) ascending.insert(ascending.end(), offsets.begin(), offsets.end());
    std::sort(ascending.begin(), ascending.end());
    const std::uint32_t firstLost = ascending[static_cast<std::size_t>(hits.hitTotal())];
    for (auto& [value, offsets] : expected) {
      offsets.erase(std::remove_if(offsets.begin(), offsets.end(),
                                   [firstLost](std::uint32_t offset) { return offset >= firstLost; }),
                    offsets.end());
    }
    total = hits.hitTotal();
  }
  FUZZ_CHECK(hits.hitTotal() == total);
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) {
    const std::uint32_t value = store.entry(e).value;
    std::vector<std::uint32_t> offsets;
    for (const vantorel::HitNode* node = hits.NextHit(e, nullptr); node != nullptr;
         node = hits.NextHit(e, node)) {
      offsets.push_back(node->item);
      FUZZ_CHECK(offsets.size() <= total);
    }
    FUZZ_CHECK(hits.HitCount(e) == offsets.size());
    const auto it = expected.find(value);
    FUZZ_CHECK(offsets == (it == expected.end() ? std::vector<std::uint32_t>{} : it->second));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const unsigned literalCount = data[0] & 7u;
  const unsigned stride = data[0] >> 3;
  const vantorel::ScanOptions options = OptionsFrom(data[1]);
  constexpr std::size_t kHeader = 2;
  const std::size_t literalBytes = 4u * literalCount;
  if (size < kHeader + literalBytes + 4) return 0;  // a scan needs at least 4 bytes
  const std::span<const std::uint8_t> buffer(data + kHeader + literalBytes, size - kHeader - literalBytes);

  std::vector<std::uint32_t> values;
  for (unsigned i = 0; i < literalCount; ++i) values.push_back(vantorel::LoadLittleEndian32(data + kHeader + 4 * i));
  if (stride != 0) {
    for (std::size_t offset = 0; offset + 4 <= buffer.size(); offset += stride) {
      values.push_back(vantorel::LoadLittleEndian32(buffer.data() + offset));
    }
  }

  // Values go in in the order found, some twice, under a few groups and descriptions.
  vantorel::ConstantStore store;
  store.AppendGroup("a");
  store.AppendGroup("b");
  store.FindOrAppendDescription("x");
  store.FindOrAppendDescription("y");
  std::map<std::uint32_t, std::vector<vantorel::GroupRef>> refs;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const vantorel::GroupRef ref{static_cast<std::uint16_t>(i & 1), static_cast<std::uint16_t>((i >> 1) & 1)};
    FUZZ_CHECK(store.AddValue(values[i], ref.group, ref.desc));
    refs[values[i]].push_back(ref);
  }
  store.SortValues();

  std::vector<std::uint32_t> sortedValues = values;
  std::sort(sortedValues.begin(), sortedValues.end());
  sortedValues.erase(std::unique(sortedValues.begin(), sortedValues.end()), sortedValues.end());
  FUZZ_CHECK(store.entryCount() == sortedValues.size());
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) {
    FUZZ_CHECK(store.entry(e).value == sortedValues[e]);
    FUZZ_CHECK(store.entry(e).refs == refs[sortedValues[e]]);  // each entry kept its own
  }
  // The lookup with its prefilter, on stored values and their neighbours.
  for (std::uint32_t value : sortedValues) {
    for (std::uint32_t probe : {value - 1, value, value + 1}) {
      std::uint32_t index = 0xFFFFFFFFu;
      const auto it = std::lower_bound(sortedValues.begin(), sortedValues.end(), probe);
      const bool stored = it != sortedValues.end() && *it == probe;
      FUZZ_CHECK(store.FindValue(probe, index) == (stored ? 1 : 0));
      if (stored) FUZZ_CHECK(index == static_cast<std::uint32_t>(it - sortedValues.begin()));
    }
  }

  ScanAndCompare(buffer, store, sortedValues, options);
  ScanAndCompare(buffer.first(buffer.size() - 1 >= 4 ? buffer.size() - 1 : 4), store, sortedValues, options);
  return 0;
}
