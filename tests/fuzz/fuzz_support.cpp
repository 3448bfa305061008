/*
 * Gives fuzz targets real files to work on: the constructor makes a folder whose path the object
 * keeps, Path builds names under it, and the destructor deletes the whole tree.
 */
#include "tests/fuzz/fuzz_support.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vantorel::fuzz {

ScratchFolder::ScratchFolder(const char* target) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path base = "/dev/shm";
  if (!fs::is_directory(base, error)) base = fs::temp_directory_path(error);
  // Several fuzzing jobs of one target may run at once: the clock keeps them apart.
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const fs::path root = base / ("vantorel-fuzz-" + std::string(target) + "-" + std::to_string(stamp));
  fs::create_directories(root, error);
  if (error) Fail(__FILE__, __LINE__, "cannot make the scratch folder");
  root_ = root.string();
}

ScratchFolder::~ScratchFolder() {
  // Taking an error code keeps remove_all from throwing on a file system error, which in a
  // destructor would end the process.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

// Only joins the names and creates nothing, so a target can also ask for a path that does not
// exist.
std::string ScratchFolder::Path(const char* name) const {
  return (std::filesystem::path(root_) / name).string();
}

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a failed last write still shows in the result.
  out.close();
  return static_cast<bool>(out);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace vantorel::fuzz
