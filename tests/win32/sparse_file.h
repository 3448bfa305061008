// Test files of several GiB that cost no disk space: sparse files holding a few values.
// Windows build only (the 32-bit programs' big-file tests).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vantorel::testing {

// Makes a file of `size` bytes holding each value little-endian at its offset and
// zeros elsewhere, sparse where the file system allows. False when it cannot be made.
bool MakeSparseFile(const std::string& path, std::uint64_t size,
                    const std::vector<std::pair<std::uint64_t, std::uint32_t>>& values);

}  // namespace vantorel::testing
