// The scan loop. The offsets are walked in runs that end at each progress point, so the
// inner loop has no progress test; in it, each value is first tried against the store's
// filter, and only the rare value that passes is searched for and recorded.
#include "scan/scan_engine.h"

#include <cstring>

namespace vantorel {
namespace {

inline std::uint32_t LoadLittleEndian(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Scans offsets [begin, end); false when a hit could not be recorded.
bool ScanRun(const std::uint8_t* data, std::uint32_t begin, std::uint32_t end, ConstantStore& store) {
  const ValueFilter& filter = store.filter();
  for (std::uint32_t offset = begin; offset < end; ++offset) {
    const std::uint32_t value = LoadLittleEndian(data + offset);
    if (!filter.MayContain(value)) continue;
    std::uint32_t entry;
    if (store.FindValueSorted(value, entry) && !store.AddHit(entry, offset)) return false;
  }
  return true;
}

}  // namespace

std::uint32_t ProgressStepCount(std::uint32_t size) {
  if (size < 10) return 0;
  return (size - 3) / (size / 10);
}

ScanOutcome ScanWorker(std::span<const std::uint8_t> view, ConstantStore& store, ScanNotices& notices) {
  ScanOutcome outcome = ScanOutcome::Complete;
  store.ClearAllHits();
  if (view.size() >= 4 && view.size() <= 0xFFFFFFFFu) {
    const auto size = static_cast<std::uint32_t>(view.size());
    const std::uint32_t offsets = size - 3;
    // Files of 4 to 9 bytes have no divisor and get no progress steps.
    const std::uint32_t divisor = size / 10;
    std::uint32_t offset = 0;
    while (offset < offsets) {
      // A step follows the offset whose count (offset + 1) is a multiple of the divisor.
      std::uint32_t end = offsets;
      bool step = false;
      if (divisor != 0) {
        const std::uint64_t nextMultiple = (std::uint64_t{offset} / divisor + 1) * divisor;
        if (nextMultiple <= offsets) end = static_cast<std::uint32_t>(nextMultiple), step = true;
      }
      if (!ScanRun(view.data(), offset, end, store)) {
        outcome = ScanOutcome::OutOfMemory;
        break;
      }
      offset = end;
      if (step) notices.ProgressStep();
    }
  }
  notices.FullPosition();
  notices.Finished();
  return outcome;
}

}  // namespace vantorel
