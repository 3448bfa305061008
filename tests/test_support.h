// Helpers shared by the unit tests: a scratch directory removed at the end of the test,
// whole-file reads and writes, paths into the source tree, little-endian numbers in a
// test's bytes, and scan notices written down as they come.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/little_endian.h"
#include "scan/scan_engine.h"

namespace vantorel::testing {

using Bytes = std::vector<std::uint8_t>;

// Writes the low `width` bytes of value at `at`, growing the bytes when they are shorter.
inline void PutLittleEndian(Bytes& bytes, std::size_t at, std::uint64_t value, unsigned width) {
  if (bytes.size() < at + width) bytes.resize(at + width);
  StoreLittleEndian(bytes.data() + at, value, width);
}
inline void Put16(Bytes& b, std::size_t at, std::uint16_t v) { PutLittleEndian(b, at, v, 2); }
inline void Put32(Bytes& b, std::size_t at, std::uint32_t v) { PutLittleEndian(b, at, v, 4); }
inline void Put64(Bytes& b, std::size_t at, std::uint64_t v) { PutLittleEndian(b, at, v, 8); }
// The 32-bit number at `at`, which must leave 4 bytes.
inline std::uint32_t Get32(const Bytes& b, std::size_t at) { return LoadLittleEndian32(b.data() + at); }

// The notices of a scan as a log, one letter each: s (progress step), F (full
// position), D (finished). Safe to receive on any thread; records the thread Finished
// came on and whether every notice came on the thread that made the object.
class RecordingNotices : public ScanNotices {
 public:
  void ProgressStep() override { Note('s'); }
  void FullPosition() override { Note('F'); }
  void Finished() override {
    Note('D');
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finishedOn_ = std::this_thread::get_id();
    }
    done = true;
  }
  std::string Log() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
  }
  std::thread::id finishedOn() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return finishedOn_;
  }
  bool allOnCallingThread() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return allOnCallingThread_;
  }
  std::atomic<bool> done{false};

 private:
  void Note(char c) {
    std::lock_guard<std::mutex> lock(mutex_);
    log_ += c;
    allOnCallingThread_ = allOnCallingThread_ && std::this_thread::get_id() == caller_;
  }
  mutable std::mutex mutex_;
  std::string log_;
  std::thread::id finishedOn_;
  bool allOnCallingThread_ = true;
  const std::thread::id caller_ = std::this_thread::get_id();
};

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // Path of `name` inside the directory, as 8-bit text the platform layer accepts.
  std::string Path(const std::string& name) const;
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

void WriteFileBytes(const std::string& path, const Bytes& bytes);
void WriteFileText(const std::string& path, const std::string& text);
// The file's bytes; empty when it cannot be read.
Bytes ReadFileBytes(const std::string& path);
bool PathExists(const std::string& path);
// Temporary files a save left in the folder (names ending in ".tmp").
int TemporariesIn(const TempDir& dir);
// Path of a file in the source tree (for committed fixtures).
std::string SourcePath(const std::string& relative);
// Path of a file in the build tree (for things the build made).
std::string BinaryPath(const std::string& relative);

}  // namespace vantorel::testing
