// Helpers shared by the unit tests: a scratch directory removed at the end of the test,
// whole-file reads and writes, and paths into the source tree.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vantorel::testing {

using Bytes = std::vector<std::uint8_t>;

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
