// Fuzz target for the database file. Any bytes are written to a file and loaded: the
// result is 1, 5 or 6, a refused file leaves the store empty, and a loaded store is
// consistent (ascending distinct values, references that name what exists). A store
// that loaded is saved and loaded again and must come back the same, and loading the
// same file with each allocation failing in turn keeps only whole sections. The loader
// reads the file into a heap buffer of its exact size, so a read past its end is caught.
#include <algorithm>
#include <cstring>

#include "platform/alert.h"
#include "platform/fault_injection.h"
#include "store/constant_store.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using vantorel::ConstantStore;
using vantorel::FaultPoint;
using vantorel::GroupRef;
using vantorel::StatusCode;

int outOfMemoryReports = 0;

bool IsEmpty(const ConstantStore& store) {
  return store.groupCount() == 0 && store.descCount() == 0 && store.entryCount() == 0 &&
         store.maxGroupNameLen() == 0 && store.perGroupTotals().empty();
}

bool SameContents(const ConstantStore& a, const ConstantStore& b) {
  if (a.groupNames() != b.groupNames() || a.descriptions() != b.descriptions() ||
      a.entryCount() != b.entryCount()) {
    return false;
  }
  for (std::uint32_t e = 0; e < a.entryCount(); ++e) {
    if (a.entry(e).value != b.entry(e).value || a.entry(e).refs != b.entry(e).refs) return false;
  }
  return true;
}

void CheckConsistent(const ConstantStore& store) {
  std::vector<std::uint32_t> totals(store.groupCount(), 0);
  std::vector<std::uint32_t> values;
  for (const vantorel::ValueEntry& entry : store.entries()) values.push_back(entry.value);
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) {
    const vantorel::ValueEntry& entry = store.entry(e);
    if (e > 0) FUZZ_CHECK(store.entry(e - 1).value < entry.value);
    for (const GroupRef& ref : entry.refs) {
      FUZZ_CHECK(ref.group < store.groupCount());
      FUZZ_CHECK(ref.desc < store.descCount());
      ++totals[ref.group];
    }
    std::uint32_t found = 0;
    FUZZ_CHECK(store.FindValue(entry.value, found) == 1 && found == e);
    // The neighbours of a value are found only when they are stored themselves.
    for (const std::uint32_t neighbour : {entry.value - 1, entry.value + 1}) {
      const bool stored = std::binary_search(values.begin(), values.end(), neighbour);
      FUZZ_CHECK(store.FindValue(neighbour, found) == (stored ? 1 : 0));
    }
  }
  FUZZ_CHECK(store.perGroupTotals().size() == store.groupCount());
  int longest = 0;
  for (std::size_t g = 0; g < store.groupCount(); ++g) {
    // The counters are 16-bit; a hand-made file may exceed them, so compare modulo.
    FUZZ_CHECK(store.perGroupTotals()[g] == static_cast<std::uint16_t>(totals[g]));
    longest = std::max(longest, static_cast<int>(store.groupName(g).size()));
  }
  FUZZ_CHECK(store.maxGroupNameLen() == longest);
}

// Each allocation point of a load failing in turn: the load still reports 6, says so
// once, keeps a prefix of whole sections and protects the file from the next save.
void CheckOutOfMemory(const std::string& path, const ConstantStore& whole) {
  for (int failAt = 1; failAt <= 3; ++failAt) {
    ConstantStore store;
    outOfMemoryReports = 0;
    vantorel::ArmFault(FaultPoint::Allocate, failAt);
    const StatusCode code = store.Load(path.c_str());
    vantorel::DisarmFaults();
    FUZZ_CHECK(code == vantorel::kStatusOk);
    FUZZ_CHECK(outOfMemoryReports == 1);
    FUZZ_CHECK(store.keepsPreviousFile());
    FUZZ_CHECK(store.entryCount() == 0);
    FUZZ_CHECK(store.groupNames() == (failAt > 1 ? whole.groupNames() : std::vector<std::string>{}));
    FUZZ_CHECK(store.descriptions() ==
               (failAt > 2 ? whole.descriptions() : std::vector<std::string>{}));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vantorel::fuzz::ScratchFolder scratch("database");
  static const std::string input = scratch.Path("input.mvt");
  static const std::string saved = scratch.Path("saved.mvt");
  static const bool reporterSet = (vantorel::SetOutOfMemoryReporter([] { ++outOfMemoryReports; }), true);
  (void)reporterSet;

  FUZZ_CHECK(vantorel::fuzz::WriteWholeFile(input, {data, size}));
  ConstantStore store;
  outOfMemoryReports = 0;
  const StatusCode code = store.Load(input.c_str());
  FUZZ_CHECK(outOfMemoryReports == 0);
  if (size == 0) FUZZ_CHECK(code == vantorel::kStatusCannotLoad);
  if (code != vantorel::kStatusOk) {
    FUZZ_CHECK(code == vantorel::kStatusCannotLoad || code == vantorel::kStatusDamaged);
    FUZZ_CHECK(IsEmpty(store));
    FUZZ_CHECK(store.keepsPreviousFile());
    return 0;
  }
  FUZZ_CHECK(size >= 4 && std::memcmp(data, "\xF4\x91\x6E\x2B", 4) == 0);
  FUZZ_CHECK(!store.keepsPreviousFile());
  CheckConsistent(store);

  // The round trip: what Save writes is the image, and it loads as the same store.
  const std::vector<std::uint8_t> image = store.SerializedImage();
  FUZZ_CHECK(!image.empty());
  FUZZ_CHECK(store.Save(saved.c_str()) == vantorel::kStatusOk);
  const std::string written = vantorel::fuzz::ReadWholeFile(saved);
  FUZZ_CHECK(written.size() == image.size() && std::memcmp(written.data(), image.data(), image.size()) == 0);
  ConstantStore again;
  FUZZ_CHECK(again.Load(saved.c_str()) == vantorel::kStatusOk);
  FUZZ_CHECK(SameContents(store, again));
  FUZZ_CHECK(again.SerializedImage() == image);

  CheckOutOfMemory(input, store);
  return 0;
}
