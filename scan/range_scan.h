// The scan of one run of offsets, shared by the single-thread scan and the range
// workers: candidates from the filter, each looked up exactly in the store's index,
// every hit handed to the caller's recorder in ascending order. Reads the store only,
// so several threads may scan ranges of one view at once while nothing changes it.
#pragma once

#include <cstdint>

#include "platform/little_endian.h"
#include "scan/candidate_finder.h"
#include "store/constant_store.h"

namespace vantorel {

// Scans offsets [begin, end) of `data` (end at most the view's size - 3), calling
// record(entry, offset) -> bool for every hit in order. Returns `end` when done, or the
// offset of the first hit that record refused (it and the offsets after it are left).
// Without the store's search form (memory ran out building it, or the table is not
// sorted) every offset goes through FindValue.
template <typename Record>
std::uint32_t ScanRange(const std::uint8_t* data, std::uint32_t begin, std::uint32_t end,
                        const ConstantStore& store, Record&& record) {
  const ValueSearch* search = store.search();
  if (search == nullptr) {
    for (std::uint32_t offset = begin; offset < end; ++offset) {
      std::uint32_t entry;
      if (store.FindValue(LoadLittleEndian32(data + offset), entry) && !record(entry, offset)) return offset;
    }
    return end;
  }
  constexpr std::uint32_t kRoom = 256;
  std::uint32_t candidates[kRoom];
  const ValueFilter& filter = search->filter();
  const ValueIndex& index = search->index();
  std::uint32_t offset = begin;
  while (offset < end) {
    const CandidateRun run = FindCandidates(data, offset, end, filter, candidates, kRoom);
    // The kernel tested one of each value's two filter words; the other one turns away
    // most of what passed by chance. Kept with no branch, so that only the few left,
    // nearly all real hits, reach the index.
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < run.count; ++i) {
      const std::uint32_t at = candidates[i];
      candidates[kept] = at;
      kept += filter.BothWordsHold(LoadLittleEndian32(data + at));
    }
    for (std::uint32_t i = 0; i < kept; ++i) {
      const std::uint32_t at = candidates[i];
      const std::uint32_t entry = index.Find(LoadLittleEndian32(data + at));
      if (entry != ValueIndex::kNoEntry && !record(entry, at)) return at;
    }
    offset = run.next;
  }
  return end;
}

}  // namespace vantorel
