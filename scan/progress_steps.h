// The progress steps of one scan, about ten of them: one each time the offsets done
// pass a multiple of size / 10 (files of 4 to 9 bytes get none), however the offsets
// are split into windows and ranges. The scanning thread's own object.
#pragma once

#include <algorithm>
#include <cstdint>

#include "scan/scan_engine.h"

namespace vantorel {

class ProgressSteps {
 public:
  ProgressSteps(std::uint32_t size, ScanNotices& notices)
      : divisor_(size / 10), total_(ProgressStepCount(size)), notices_(notices) {}

  // The offsets done at which the next step after `done` falls: the first multiple of
  // the divisor above `done`, or never (all ones).
  std::uint64_t NextPoint(std::uint64_t done) const {
    if (divisor_ == 0) return ~std::uint64_t{0};
    const std::uint64_t next = (done / divisor_ + 1) * divisor_;
    return next / divisor_ <= total_ ? next : ~std::uint64_t{0};
  }

  // Emits the steps due once `done` offsets are done that have not been emitted yet.
  void CatchUp(std::uint64_t done) {
    if (divisor_ == 0) return;
    const std::uint64_t due = std::min<std::uint64_t>(done / divisor_, total_);
    for (; emitted_ < due; ++emitted_) notices_.ProgressStep();
  }

 private:
  std::uint32_t divisor_;
  std::uint32_t total_;
  std::uint64_t emitted_ = 0;
  ScanNotices& notices_;
};

}  // namespace vantorel
