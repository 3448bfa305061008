#include "cli/ordered_runner.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "cli/output.h"
#include "platform/thread.h"

namespace vantorel::cli {
namespace {

struct Slot {
  ScanInput input;
  FileReport report;
  bool done = false;
};

class Runner {
 public:
  explicit Runner(std::size_t window) : window_(window) {}

  // Producer side, on the calling thread.
  void Add(ScanInput input) {
    std::unique_lock<std::mutex> hold(lock_);
    roomFreed_.wait(hold, [&] { return slots_.size() < window_; });
    slots_.push_back(Slot{std::move(input), {}, false});
    ++produced_;
    workAdded_.notify_one();
  }

  void Close() {
    std::lock_guard<std::mutex> hold(lock_);
    closed_ = true;
    workAdded_.notify_all();
  }

  void Work(ReportMaker& maker) {
    for (;;) {
      std::size_t index = 0;
      ScanInput input;
      {
        std::unique_lock<std::mutex> hold(lock_);
        workAdded_.wait(hold, [&] { return taken_ < produced_ || closed_; });
        if (taken_ >= produced_) return;
        index = taken_++;
        input = slots_[index - printed_].input;
      }
      FileReport report = maker.Make(input);
      std::unique_lock<std::mutex> hold(lock_);
      Slot& slot = slots_[index - printed_];
      slot.report = std::move(report);
      slot.done = true;
      PrintReady(hold);
    }
  }

  bool failed() const { return failed_; }

 private:
  // Prints the finished reports at the front, one thread at a time; the others go back
  // to scanning. Called and returns with the lock held.
  void PrintReady(std::unique_lock<std::mutex>& hold) {
    if (printing_) return;
    printing_ = true;
    while (!slots_.empty() && slots_.front().done) {
      FileReport report = std::move(slots_.front().report);
      hold.unlock();
      WriteOut(report.out);
      FlushOut();
      WriteErr(report.err);
      hold.lock();
      failed_ = failed_ || report.failed;
      slots_.pop_front();
      ++printed_;
      roomFreed_.notify_all();
    }
    printing_ = false;
  }

  const std::size_t window_;
  std::mutex lock_;
  std::condition_variable workAdded_;
  std::condition_variable roomFreed_;
  std::deque<Slot> slots_;  // inputs not yet printed, from index printed_ on
  std::size_t produced_ = 0;
  std::size_t taken_ = 0;
  std::size_t printed_ = 0;
  bool closed_ = false;
  bool printing_ = false;
  bool failed_ = false;
};

struct WorkerStart {
  Runner* runner;
  ReportMaker* maker;
};

void WorkerMain(void* raw) {
  auto* start = static_cast<WorkerStart*>(raw);
  start->runner->Work(*start->maker);
}

}  // namespace

bool RunOrdered(InputSource& source, unsigned jobs, const std::function<std::unique_ptr<ReportMaker>()>& makeMaker) {
  Runner runner(std::size_t{4} * jobs);
  std::vector<std::unique_ptr<ReportMaker>> makers;
  std::vector<WorkerStart> starts(jobs);
  std::vector<std::unique_ptr<Thread>> threads;
  for (unsigned j = 0; j < jobs; ++j) {
    makers.push_back(makeMaker());
    starts[j] = {&runner, makers.back().get()};
    auto thread = std::make_unique<Thread>();
    if (thread->Start(WorkerMain, &starts[j])) threads.push_back(std::move(thread));
  }
  if (threads.empty()) {
    // No thread could start: scan here, one input at a time.
    bool failed = false;
    ScanInput input;
    while (!OutputFailed() && source.Next(input)) {
      const FileReport report = makers.front()->Make(input);
      WriteOut(report.out);
      FlushOut();
      WriteErr(report.err);
      failed = failed || report.failed;
    }
    return failed;
  }
  ScanInput input;
  while (!OutputFailed() && source.Next(input)) runner.Add(std::move(input));
  runner.Close();
  for (auto& thread : threads) thread->Join();
  return runner.failed();
}

}  // namespace vantorel::cli
