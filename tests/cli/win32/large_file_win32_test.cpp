// The 32-bit console program scans a file of the largest size there is (4 GiB - 1
// bytes), far more than its address space could map at once: it reads the file through
// a moving window, and finds the values at the very end, on window edges and across
// them. The file is sparse, so it costs no disk space beyond the values written.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/cli/scan_fixtures.h"
#include "tests/win32/sparse_file.h"

namespace vantorel::testing {
namespace {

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
