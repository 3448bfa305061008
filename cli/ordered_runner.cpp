#include "cli/ordered_runner.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <vector>

#include "cli/messages.h"
#include "platform/thread.h"

namespace vantorel::cli {
namespace {

struct Slot {
  ScanInput input;
  std::string out;  // what is left to print on standard output
  std::string err;  // for standard error
  bool failed = false;
  bool done = false;
};

// How many inputs may be in flight, and how many bytes of finished reports may wait.
struct Window {
  std::size_t inputs;
  std::size_t waitingBytes;
};

class Runner {
 public:
  explicit Runner(Window window) : window_(window) {}

  // Producer side, on the calling thread.
  void Add(ScanInput input) {
    std::unique_lock<std::mutex> hold(lock_);
    AddLocked(std::move(input), hold);
  }

  // Several inputs in one turn of the lock (a walk or a list in a file gives names faster
  // than a lock taken for each lets the jobs take them).
  void AddAll(std::vector<ScanInput>& inputs) {
    std::unique_lock<std::mutex> hold(lock_);
    for (ScanInput& input : inputs) AddLocked(std::move(input), hold);
    inputs.clear();
  }

  void Close() {
    std::lock_guard<std::mutex> hold(lock_);
    closed_ = true;
    workAdded_.notify_all();
  }

  void Work(ReportMaker& maker);

  // Blocks until every report before input `index` is printed and nobody prints: the
  // caller may then write that input's report to standard output itself.
  void AwaitTurn(std::size_t index) {
    std::unique_lock<std::mutex> hold(lock_);
    turnPassed_.wait(hold, [&] { return printed_ == index && !printing_; });
  }

  bool failed() const { return failed_; }

 private:
  void AddLocked(ScanInput input, std::unique_lock<std::mutex>& hold) {
    if (slots_.size() >= window_.inputs) {
      // Full: wait until a quarter of the window is free, not for each printed report,
      // so that adding and printing do not wake each other input by input.
      producerWaits_ = true;
      roomFreed_.wait(hold, [&] { return slots_.size() <= RefillBelow(); });
      producerWaits_ = false;
    }
    slots_.push_back(Slot{std::move(input), {}, {}, false, false});
    ++produced_;
    // A sleeping worker is woken when inputs start to queue, or when no scan is running
    // (a list fed through a pipe may wait on this report); otherwise a worker that
    // finishes takes it without sleeping, and the producer, which a fast walk keeps
    // busy, is spared a wake-up for each input.
    if (idle_ > 0 && (produced_ - taken_ >= 2 || taken_ == printed_)) workAdded_.notify_one();
  }

  // Prints the finished reports at the front, one thread at a time; the others go back
  // to scanning. Called and returns with the lock held.
  void PrintReady(std::unique_lock<std::mutex>& hold) {
    if (printing_) return;
    printing_ = true;
    std::vector<Slot>& batch = printBatch_;
    while (!slots_.empty() && slots_.front().done) {
      // Every report ready now is taken in one turn of the lock and printed together:
      // on a corpus of small files the lock, not the scans, would otherwise set the pace.
      // They leave the window at once; nobody else prints or streams until this one is
      // done (printing_), so the order holds.
      while (!slots_.empty() && slots_.front().done) {
        batch.push_back(std::move(slots_.front()));
        slots_.pop_front();
        ++printed_;
      }
      hold.unlock();
      bool failed = false;
      std::size_t bytes = 0;
      for (Slot& slot : batch) {
        WriteOut(slot.out);
        if (!slot.err.empty()) {
          // A file's messages follow its own report, not the ones printed after it.
          FlushOut();
          WriteErr(slot.err);
        }
        failed = failed || slot.failed;
        bytes += WaitingBytes(slot);
      }
      FlushOut();
      batch.clear();  // the reports' memory goes back before the lock is taken again
      hold.lock();
      failed_ = failed_ || failed;
      waitingBytes_ -= bytes;
      if (producerWaits_ && slots_.size() <= RefillBelow()) roomFreed_.notify_one();
    }
    if (heldBack_ > 0 && waitingBytes_ < window_.waitingBytes) workAdded_.notify_all();
    printing_ = false;
    turnPassed_.notify_all();
  }

  std::size_t RefillBelow() const { return window_.inputs - (window_.inputs + 3) / 4; }

  // What a finished report keeps in memory until it is printed.
  static std::size_t WaitingBytes(const Slot& slot) { return slot.out.capacity() + slot.err.capacity(); }

  const Window window_;
  std::mutex lock_;
  std::condition_variable workAdded_;
  std::condition_variable roomFreed_;
  std::condition_variable turnPassed_;
  std::deque<Slot> slots_;  // inputs not yet printed, from index printed_ on
  std::size_t produced_ = 0;
  std::size_t taken_ = 0;
  std::size_t printed_ = 0;
  std::size_t waitingBytes_ = 0;  // of the finished reports not yet printed
  unsigned heldBack_ = 0;         // workers that wait only for waiting reports to be printed
  unsigned idle_ = 0;             // workers waiting for work, held back or not
  bool producerWaits_ = false;    // for room in a full window
  bool closed_ = false;
  bool printing_ = false;
  bool failed_ = false;
  std::vector<Slot> printBatch_;  // only the printing thread touches it
};

// One input's standard output: held while short; past the bound, once the input's turn
// has come, written out in chunks as it is made. A chunk, not each piece: a long report
// is made of many small pieces, and on Windows every write to standard output asks the
// system whether it is a console (a round trip to the server under Wine). What is held
// when the report ends is printed with it, in its turn.
class TurnSink final : public TextSink {
 public:
  TurnSink(Runner& runner, std::size_t index) : runner_(runner), index_(index) {}

  void Write(std::string_view text) override {
    held_.append(text);
    if (streaming_) {
      if (held_.size() >= kStreamedChunkBytes) WriteHeld();
      return;
    }
    if (held_.size() <= kHeldReportBytes) return;
    runner_.AwaitTurn(index_);
    streaming_ = true;
    WriteHeld();
    // The bound's worth of memory goes back; chunks need far less.
    std::string().swap(held_);
  }

  // Drops what is held. When part of the report is out already, what is held goes out
  // too and its line is ended, so that what follows starts one of its own.
  void Abandon() {
    if (streaming_) {
      WriteHeld();
      if (!endsLine_) WriteOut("\n");
      endsLine_ = true;
    }
    std::string().swap(held_);
  }

  std::string& held() { return held_; }

 private:
  static constexpr std::size_t kStreamedChunkBytes = std::size_t{64} << 10;

  void WriteHeld() {
    if (held_.empty()) return;
    WriteOut(held_);
    endsLine_ = held_.back() == '\n';
    held_.clear();
  }

  Runner& runner_;
  const std::size_t index_;
  std::string held_;
  bool streaming_ = false;
  bool endsLine_ = true;
};

// Makes the report, turning anything thrown into the input's failure. A failure that
// itself cannot be written (memory is still short) leaves just the failed status.
bool MakeGuarded(ReportMaker& maker, const ScanInput& input, TurnSink& out, StringSink& err) {
  FileProblem problem = FileProblem::ReportOutOfMemory;
  std::string systemText;
  try {
    return maker.Make(input, out, err);
  } catch (const std::bad_alloc&) {
  } catch (...) {
    problem = FileProblem::ReadError;
    systemText = Say(Phrase::InternalError);
  }
  out.Abandon();
  std::string().swap(err.text());
  try {
    maker.Fail(input, problem, systemText, out, err);
  } catch (...) {
  }
  return true;
}

void Runner::Work(ReportMaker& maker) {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    // While the finished reports hold the bound, no new scan starts: the head's report
    // is then being made (every report before it is printed, so it has been taken) and
    // printing it frees room.
    for (;;) {
      if (taken_ < produced_ && waitingBytes_ < window_.waitingBytes) break;
      if (closed_ && taken_ >= produced_) return;
      const bool heldBack = taken_ < produced_;
      heldBack_ += heldBack ? 1 : 0;
      ++idle_;
      workAdded_.wait(hold);
      --idle_;
      heldBack_ -= heldBack ? 1 : 0;
    }
    const std::size_t index = taken_++;
    const ScanInput input = slots_[index - printed_].input;
    hold.unlock();
    TurnSink out(*this, index);
    StringSink err;
    const bool failed = MakeGuarded(maker, input, out, err);
    // One turn of the lock hands the report in, prints what is ready and takes the
    // next input.
    hold.lock();
    Slot& slot = slots_[index - printed_];
    slot.out = std::move(out.held());
    slot.err = std::move(err.text());
    slot.failed = failed;
    slot.done = true;
    waitingBytes_ += WaitingBytes(slot);
    PrintReady(hold);
  }
}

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
  Runner runner(Window{kInputsPerWorker * jobs, kWaitingReportBytes});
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
    // No thread could start: scan here, one input at a time, each report its turn at once.
    bool failed = false;
    ScanInput input;
    while (!OutputFailed() && source.Next(input)) {
      Runner alone(Window{1, kWaitingReportBytes});
      alone.Add(std::move(input));
      alone.Close();
      alone.Work(*makers.front());
      failed = failed || alone.failed();
    }
    return failed;
  }
  // Names that are at hand go in a few at a time; one that may wait on a writer goes in
  // with those before it at once, so its report is not held back by the next name.
  constexpr std::size_t kAddedTogether = 32;
  std::vector<ScanInput> batch;
  ScanInput input;
  while (!OutputFailed() && source.Next(input)) {
    batch.push_back(std::move(input));
    if (batch.size() >= kAddedTogether || !source.NextIsAtHand()) runner.AddAll(batch);
  }
  if (!batch.empty()) runner.AddAll(batch);
  runner.Close();
  for (auto& thread : threads) thread->Join();
  return runner.failed();
}

}  // namespace vantorel::cli
