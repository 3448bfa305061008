// Scans inputs on several threads and prints their reports in the inputs' order. The
// inputs in flight are bounded by the bytes of the finished reports waiting for their
// turn (and by a generous count), not by the number of workers: one long scan at the
// head holds back only the printing, and the other workers go on through the files
// behind it until those waiting reports fill the bound. Memory so follows the reports
// being made, never the number of inputs, and the next input is asked for only when
// there is room (a list fed through a pipe is read as it is written). The source is read
// on the calling thread.
//
// A report is held in memory only while it is short: one that grows past a small bound
// waits, with its scan, until every report before it is printed, and then goes to
// standard output as it is made, a chunk at a time. A report that runs out of memory, or
// fails in any other way, becomes that input's failure; no exception leaves a worker.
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
// Once the finished reports waiting for their turn hold this many bytes, no worker starts
// another scan until the head's report is printed (the scans already running finish, so
// each worker may add one more report).
inline constexpr std::size_t kWaitingReportBytes = std::size_t{64} << 20;
// Inputs asked for and not yet printed, per worker, at most: the names queued ahead.
inline constexpr std::size_t kInputsPerWorker = 256;

// Returns true when any report failed. Falls back to the calling thread alone when no
// worker thread can start. Stops asking for inputs once standard output has failed.
bool RunOrdered(InputSource& source, unsigned jobs, const std::function<std::unique_ptr<ReportMaker>()>& makeMaker);


}  // namespace vantorel::cli
