// Fuzz target for the scan engine. The input makes both a store and a buffer: its first
// byte says how many literal values follow (low 3 bits) and at which stride values are
// also taken from the buffer itself (high 5 bits, 0 for none), so that most inputs have
// hits; the rest is the buffer. The store is built as a commit builds it (AddValue in
// any order, SortValues), and the engine's fast path must record exactly the hits that
// a plain binary search over the sorted values finds, every entry's offsets from the
// highest to the lowest, with its notices in order. A second scan of a shorter view must
// leave no hit of the first.
#include <algorithm>
#include <map>
#include <vector>

#include "scan/scan_engine.h"
#include "store/constant_store.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::uint32_t LoadLittleEndian(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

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

void ScanAndCompare(std::span<const std::uint8_t> view, vantorel::ConstantStore& store,
                    const std::vector<std::uint32_t>& sortedValues) {
  RecordedNotices notices;
  FUZZ_CHECK(vantorel::ScanWorker(view, store, notices) == vantorel::ScanOutcome::Complete);
  FUZZ_CHECK(notices.fullPositions == 1 && notices.finished == 1);
  FUZZ_CHECK(notices.steps == vantorel::ProgressStepCount(static_cast<std::uint32_t>(view.size())));

  // The plain way: every offset, a binary search of the sorted values.
  std::map<std::uint32_t, std::vector<std::uint32_t>> expected;  // value -> offsets, highest first
  std::uint64_t total = 0;
  for (std::size_t offset = 0; offset + 4 <= view.size(); ++offset) {
    const std::uint32_t value = LoadLittleEndian(view.data() + offset);
    if (std::binary_search(sortedValues.begin(), sortedValues.end(), value)) {
      expected[value].push_back(static_cast<std::uint32_t>(offset));
      ++total;
    }
  }
  for (auto& [value, offsets] : expected) std::reverse(offsets.begin(), offsets.end());
  FUZZ_CHECK(store.hitTotal() == total);
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) {
    const std::uint32_t value = store.entry(e).value;
    std::vector<std::uint32_t> offsets;
    for (const vantorel::HitNode* node = store.NextHit(e, nullptr); node != nullptr;
         node = store.NextHit(e, node)) {
      offsets.push_back(node->item);
      FUZZ_CHECK(offsets.size() <= total);
    }
    FUZZ_CHECK(store.entry(e).hits.count == offsets.size());
    const auto it = expected.find(value);
    FUZZ_CHECK(offsets == (it == expected.end() ? std::vector<std::uint32_t>{} : it->second));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const unsigned literalCount = data[0] & 7u;
  const unsigned stride = data[0] >> 3;
  const std::size_t literalBytes = 4u * literalCount;
  if (size < 1 + literalBytes + 4) return 0;  // a scan needs at least 4 bytes
  const std::span<const std::uint8_t> buffer(data + 1 + literalBytes, size - 1 - literalBytes);

  std::vector<std::uint32_t> values;
  for (unsigned i = 0; i < literalCount; ++i) values.push_back(LoadLittleEndian(data + 1 + 4 * i));
  if (stride != 0) {
    for (std::size_t offset = 0; offset + 4 <= buffer.size(); offset += stride) {
      values.push_back(LoadLittleEndian(buffer.data() + offset));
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

  ScanAndCompare(buffer, store, sortedValues);
  ScanAndCompare(buffer.first(buffer.size() - 1 >= 4 ? buffer.size() - 1 : 4), store, sortedValues);
  return 0;
}
