// The 32-bit console program scans a file of the largest size there is (4 GiB - 1
// bytes), far more than its address space could map at once: it reads the file through
// a moving window, and finds the values at the very end, on window edges and across
// them. The file is sparse, so it costs no disk space beyond the values written.
#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/scan_fixtures.h"

namespace vantorel::testing {
namespace {

// Makes a sparse file of `size` bytes holding each value little-endian at its offset,
// zeros elsewhere. False when the file cannot be made.
bool MakeSparseFile(const std::string& path, std::uint64_t size,
                    const std::vector<std::pair<std::uint64_t, std::uint32_t>>& values) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // Where the file system has sparse files only on request; elsewhere a no-op or refused.
  DWORD unused = 0;
  DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &unused, nullptr);
  bool ok = true;
  for (const auto& [offset, value] : values) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    DWORD written = 0;
    ok = ok && SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && WriteFile(file, bytes, 4, &written, nullptr) &&
         written == 4;
  }
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  ok = ok && SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  return CloseHandle(file) && ok;
}

TEST_F(ScanTest, AFileOfFourGibibytesLessOneIsScannedToItsLastOffset) {
  constexpr std::uint64_t kSize = 0xFFFFFFFFu;
  constexpr std::uint64_t kWindow = 64u << 20;
  const std::string name = "big.bin";
  ASSERT_TRUE(MakeSparseFile(dir_.Path(name), kSize,
                             {
                                 // Across a window's edge: one, two, three bytes past it.
                                 {kWindow - 3, kV4},
                                 {40 * kWindow - 2, kV1},
                                 {48 * kWindow - 1, kV3},
                                 {0xF0000000u, kVA},  // on an edge
                                 {kSize - 4, kV2},    // the last offset there is
                             }));
  const ChildResult scanned = Vantorel({"scan", "--db", kDatabase, "--summary", "--hits", name});
  EXPECT_EQ(scanned.exitCode, 0) << Describe(scanned);
  EXPECT_EQ(Lines(scanned.out), (std::vector<std::string>{
                                    "big.bin: 4294967295 bytes, plain data",
                                    "    75.00%      3/4      alpha",
                                    "   100.00%      3/3      Beta",
                                    "  hits of alpha:",
                                    "    03FFFFFD  44444444  второй",
                                    "    F0000000  AAAAAAAA  calculation",
                                    "    FFFFFFFB  22222222  calculation",
                                    "  hits of Beta:",
                                    "    9FFFFFFE  11111111  initialization",
                                    "    BFFFFFFF  33333333  initialization",
                                    "    FFFFFFFB  22222222  initialization",
                                }))
      << Describe(scanned);
}

}  // namespace
}  // namespace vantorel::testing
