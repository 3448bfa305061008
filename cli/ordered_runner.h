// Scans inputs on several threads and prints their reports in the inputs' order. At most a
// window of a few times the number of workers is in flight, so memory follows the reports
// being made, not the number of inputs, and the next input is asked for only when there
// is room (a list fed through a pipe is read as it is written). The source is read on the
// calling thread.
//
// A report is held in memory only while it is short: one that grows past a small bound
// waits, with its scan, until every report before it is printed, and then goes straight
// to standard output as it is made. A report that runs out of memory, or fails in any
// other way, becomes that input's failure; no exception leaves a worker.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cli/file_facts.h"
#include "cli/output.h"
#include "cli/scan_inputs.h"

namespace vantorel::cli {

// What one worker thread uses for its scans (its own hits); made on the calling thread.
class ReportMaker {
 public:
  virtual ~ReportMaker() = default;
  // Writes the report of `input`; true when the input failed.
  virtual bool Make(const ScanInput& input, TextSink& out, TextSink& err) = 0;
  // Writes `input`'s failure for `problem` (a report that could not be made).
  virtual void Fail(const ScanInput& input, FileProblem problem, const std::string& systemText, TextSink& out,
                    TextSink& err) = 0;
};

// Reports that grow past this many bytes are written to standard output once it is their turn.
inline constexpr std::size_t kHeldReportBytes = std::size_t{1} << 20;

// Returns true when any report failed. Falls back to the calling thread alone when no
// worker thread can start. Stops asking for inputs once standard output has failed.
bool RunOrdered(InputSource& source, unsigned jobs, const std::function<std::unique_ptr<ReportMaker>()>& makeMaker);


}  // namespace vantorel::cli
