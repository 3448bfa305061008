// The loop both platforms' file replacement writes its bytes with: at most 1 GiB a call
// (a size every platform's write takes), on after short writes, with the test seam's
// full-disk, failed-write and short-write faults checked before each call. Portable; the
// platform's own write is the caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/fault_injection.h"
#include "platform/file_replace.h"

namespace vantorel {

// Writes all of `bytes` through `write(data, size, written)`, which writes up to `size`
// bytes (1 to 1 GiB) at `data`, sets `written` and returns Replaced, or returns why it
// failed. A call that writes nothing is a failed write. Replaced when every byte went.
template <typename WriteSome>
ReplaceOutcome WriteInChunks(std::span<const std::uint8_t> bytes, WriteSome write) {
  constexpr std::size_t kLargestChunk = std::size_t{1} << 30;
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (CheckFault(FaultPoint::DiskFull)) return ReplaceOutcome::DiskFull;
    if (CheckFault(FaultPoint::Write)) return ReplaceOutcome::CannotWrite;
    std::size_t chunk = bytes.size() - done;
    if (chunk > kLargestChunk) chunk = kLargestChunk;
    if (chunk > 1 && CheckFault(FaultPoint::ShortWrite)) chunk /= 2;
    std::size_t written = 0;
    const ReplaceOutcome outcome = write(bytes.data() + done, chunk, written);
    if (outcome != ReplaceOutcome::Replaced) return outcome;
    if (written == 0) return ReplaceOutcome::CannotWrite;
    done += written;
  }
  return ReplaceOutcome::Replaced;
}

}  // namespace vantorel
