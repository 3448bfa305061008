/*
 * Puts tests on real files: a folder under the system's temporary directory lives as long as its
 * object, and the paths it builds go to the read, write and count helpers. Text is written through
 * the byte writer, so line endings reach the disk unchanged.
 */
#include "tests/test_support.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>

namespace vantorel::testing {

TempDir::TempDir() {
  // Shared by all instances, so two folders made in the same clock tick still differ: the first
  // ends in -0, the second in -1.
  static std::atomic<unsigned> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  root_ = std::filesystem::temp_directory_path() /
          ("vantorel-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(root_);
}

TempDir::~TempDir() {
  // Takes the error instead of throwing, because an exception leaving a destructor ends the
  // program.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string TempDir::Path(const std::string& name) const { return (root_ / name).string(); }

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteFileText(const std::string& path, const std::string& text) {
  WriteFileBytes(path, Bytes(text.begin(), text.end()));
}

Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool PathExists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

int TemporariesIn(const TempDir& dir) {
  int found = 0;
  std::error_code ignored;
  // Subfolders are not entered; a directory that cannot be opened yields no entries, so the count
  // is 0.
  for (const auto& entry : std::filesystem::directory_iterator(dir.root(), ignored)) {
    if (entry.path().filename().string().ends_with(".tmp")) ++found;
  }
  return found;
}

std::string SourcePath(const std::string& relative) {
  return std::string(VANTOREL_TEST_SOURCE_DIR) + "/" + relative;
}

std::string BinaryPath(const std::string& relative) {
  return std::string(VANTOREL_TEST_BINARY_DIR) + "/" + relative;
}

}  // namespace vantorel::testing
