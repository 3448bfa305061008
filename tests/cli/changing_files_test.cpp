// Files that change while vantorel reads them, with real processes: a scanned file cut
// during its scan, and a database rewritten in place while commands load it. Each run
// must end with the right report or an error and exit 1, never a signal, and the
// reports of the files nobody touched must be kept. POSIX only: Windows does not let a
// mapped file be cut.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/cli/scan_fixtures.h"

namespace vantorel::testing {
namespace {

constexpr const char* kChanged = "the file changed while it was read";

TEST_F(ScanTest, AFileCutDuringItsScanIsAnErrorAndTheOtherReportsStay) {
  Write("plain.bin", PlainFile());
  const std::string big = dir_.Path("big.bin");
  int cutDuringScan = 0;
  for (int round = 0; round < 30 && cutDuringScan < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Sparse, so making it costs nothing; its scan still reads every page.
    Write("big.bin", std::string());
    ASSERT_EQ(truncate(big.c_str(), 512 << 20), 0);
    ChildResult result;
    std::thread scan([&] { result = Vantorel({"scan", "--db", kDatabase, "-j", "1", "big.bin", "plain.bin"}); });
    std::this_thread::sleep_for(std::chrono::milliseconds(10 + 10 * round));
    ASSERT_EQ(truncate(big.c_str(), 4096), 0);
    scan.join();
    ASSERT_TRUE(result.exitCode == 0 || result.exitCode == 1) << Describe(result);
    // The untouched file's report is there, whatever happened to the other.
    EXPECT_NE(result.out.find("plain.bin: 28 bytes"), std::string::npos) << Describe(result);
    if (result.exitCode == 1) {
      EXPECT_NE(result.err.find(std::string("big.bin: ") + kChanged), std::string::npos) << Describe(result);
      EXPECT_EQ(result.out.find("big.bin"), std::string::npos) << Describe(result);
      ++cutDuringScan;
    }
  }
  EXPECT_GT(cutDuringScan, 0) << "no cut fell within a scan";
}

// A writer rewrites the database in place, cut to nothing and written again in two
// halves, over and over, while `groups` loads it: each load gives the whole listing or
// an error.
TEST_F(ScanTest, ADatabaseRewrittenInPlaceWhileLoadedIsReadWholeOrRefused) {
  const std::string image = Read(kDatabase);
  const std::string path = dir_.Path(kDatabase);
  const std::string whole = Vantorel({"groups", "--db", kDatabase}).out;
  ASSERT_FALSE(whole.empty());
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    while (!stop) {
      const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
      if (fd < 0) continue;
      const std::size_t half = image.size() / 2;
      bool ok = write(fd, image.data(), half) == static_cast<ssize_t>(half);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      ok = ok && write(fd, image.data() + half, image.size() - half) == static_cast<ssize_t>(image.size() - half);
      close(fd);
      if (!ok) return;
    }
  });
  int refused = 0;
  for (int run = 0; run < 60; ++run) {
    const ChildResult listed = Vantorel({"groups", "--db", kDatabase});
    ASSERT_TRUE(listed.exitCode == 0 || listed.exitCode == 1) << Describe(listed);
    if (listed.exitCode == 0) {
      EXPECT_EQ(listed.out, whole);
    } else {
      ++refused;
      EXPECT_EQ(listed.out, "");
      EXPECT_NE(listed.err, "");
    }
  }
  stop = true;
  writer.join();
  RecordProperty("refusedLoads", refused);
}

}  // namespace
}  // namespace vantorel::testing

#endif  // !_WIN32
