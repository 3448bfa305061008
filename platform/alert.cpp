#include "platform/alert.h"

#include <atomic>

namespace vantorel {

// Defined per platform: the box on Windows, standard error elsewhere.
void ReportOutOfMemoryDefault();

namespace {
std::atomic<OutOfMemoryReporter> reporter{nullptr};
}  // namespace

void ReportOutOfMemory() {
  if (OutOfMemoryReporter r = reporter.load()) {
    r();
  } else {
    ReportOutOfMemoryDefault();
  }
}

OutOfMemoryReporter SetOutOfMemoryReporter(OutOfMemoryReporter r) { return reporter.exchange(r); }

}  // namespace vantorel
