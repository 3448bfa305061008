#include "cli/output.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "cli/broken_pipe.h"
#include "cli/messages.h"
#include "platform/console.h"

namespace vantorel::cli {
namespace {

std::mutex outputLock;
int outError = 0;   // errno of standard output's first failure; 0 while it works
// outError != 0, readable without the lock (asked before every input, while another
// thread may be writing a long report).
std::atomic<bool> outFailed{false};
bool errFailed = false;

// Records a failure of standard output (under the lock); a broken pipe ends the process.
void OutFailed(int error) {
  if (IsBrokenPipe(error)) EndForBrokenPipe();
  if (outError == 0) outError = error != 0 ? error : EIO;
  outFailed.store(true, std::memory_order_release);
}

}  // namespace

bool WriteOut(std::string_view text) {
  std::lock_guard<std::mutex> hold(outputLock);
  if (outError != 0) return false;
  if (text.empty()) return true;
  errno = 0;
  switch (WriteToConsole(stdout, text)) {
    case ConsoleWrite::Written: break;
    case ConsoleWrite::Failed: OutFailed(errno); break;
    case ConsoleWrite::NotConsole:
      if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) OutFailed(errno);
      break;
  }
  return outError == 0;
}

bool WriteErr(std::string_view text) { return WriteErr({text}); }

bool WriteErr(std::initializer_list<std::string_view> pieces) {
  std::lock_guard<std::mutex> hold(outputLock);
  for (std::string_view piece : pieces) {
    if (errFailed) return false;
    if (piece.empty()) continue;
    switch (WriteToConsole(stderr, piece)) {
      case ConsoleWrite::Written: break;
      case ConsoleWrite::Failed: errFailed = true; break;
      case ConsoleWrite::NotConsole:
        if (std::fwrite(piece.data(), 1, piece.size(), stderr) != piece.size()) errFailed = true;
        break;
    }
  }
  if (!errFailed && std::fflush(stderr) != 0) errFailed = true;
  return !errFailed;
}

bool FlushOut() {
  std::lock_guard<std::mutex> hold(outputLock);
  if (outError != 0) return false;
  errno = 0;
  if (std::fflush(stdout) != 0) OutFailed(errno);
  return outError == 0;
}

bool OutputFailed() { return outFailed.load(std::memory_order_acquire); }

bool FinishOutput() {
  int error = 0;
  {
    std::lock_guard<std::mutex> hold(outputLock);
    if (outError == 0) {
      errno = 0;
      const bool flushed = std::fflush(stdout) == 0;
      if (!flushed) OutFailed(errno);
      errno = 0;
      // Closing reports what a file system that writes late (NFS) kept until then.
      if (std::fclose(stdout) != 0 && flushed) OutFailed(errno);
    }
    error = outError;
  }
  if (error != 0) {
    WriteErr({"vantorel: ", Say(Phrase::CannotWriteOutput), ": ", std::strerror(error), "\n"});
  }
  return error == 0 && !errFailed;
}

}  // namespace vantorel::cli
