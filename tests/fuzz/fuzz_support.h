// What every fuzz target shares: the libFuzzer entry point each target defines, a check
// that stops the run with a message (a fuzzer counts an abort as a finding, the corpus
// replayer as a failed test), and a scratch folder for targets that need real files.
// Each target runs single-threaded, one input at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace vantorel::fuzz {

[[noreturn]] inline void Fail(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
  std::fflush(stderr);
  std::abort();
}

// A scratch folder made once per process and removed at exit: in shared memory where
// there is some, so that the saves' flushes cost little, else in the temporary folder.
class ScratchFolder {
 public:
  explicit ScratchFolder(const char* target);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  // `name` inside the folder, as text the platform layer accepts.
  std::string Path(const char* name) const;

 private:
  std::string root_;
};

// Replaces the file at `path` by exactly these bytes; false when it cannot.
bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);
// The file's bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

}  // namespace vantorel::fuzz

#define FUZZ_CHECK(condition)                                          \
  do {                                                                 \
    if (!(condition)) ::vantorel::fuzz::Fail(__FILE__, __LINE__, #condition); \
  } while (false)
