// Scans inputs on several threads and prints their reports in the inputs' order, each as
// soon as it and every report before it are finished. At most a window of a few times
// the number of workers is in flight, so memory follows the reports being made, not the
// number of inputs, and the next input is asked for only when there is room (a list fed
// through a pipe is read as it is written). The source is read on the calling thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cli/scan_inputs.h"

namespace vantorel::cli {

struct FileReport {
  std::string out;  // for standard output
  std::string err;  // for standard error
  bool failed = false;
};

// What one worker thread uses for its scans (its own hits); made on the calling thread.
class ReportMaker {
 public:
  virtual ~ReportMaker() = default;
  virtual FileReport Make(const ScanInput& input) = 0;
};

// Returns true when any report failed. Falls back to the calling thread alone when no
// worker thread can start. Stops asking for inputs once standard output has failed.
bool RunOrdered(InputSource& source, unsigned jobs, const std::function<std::unique_ptr<ReportMaker>()>& makeMaker);

}  // namespace vantorel::cli
