// Helpers shared by the unit tests: a scratch directory removed at the end of the test,
// whole-file reads and writes, paths into the source tree, and little-endian numbers
// in a test's bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/little_endian.h"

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
