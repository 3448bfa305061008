// Faults of the database file: each file operation of a save failing in turn, and a
// saving process killed at random moments. Nothing the user had may be lost: the
// previous file stays whole (or, for a file that did not load, is kept beside it) and
// the next save works.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>

#include "platform/fault_injection.h"
#include "store/constant_store.h"
#include "store/database_lock.h"
#include "tests/test_support.h"

#if !defined(_WIN32)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace vantorel {
namespace {

using testing::Bytes;
using testing::PathExists;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

constexpr FaultPoint kFilePoints[] = {FaultPoint::Create, FaultPoint::Write, FaultPoint::DiskFull,
                                      FaultPoint::Flush, FaultPoint::Rename};

const char* NameOf(FaultPoint point) {
  switch (point) {
    case FaultPoint::Create: return "create";
    case FaultPoint::Write: return "write";
    case FaultPoint::DiskFull: return "disk full";
    case FaultPoint::Flush: return "flush";
    case FaultPoint::Rename: return "rename";
    default: return "other";
  }
}

// What one more commit does to the store: a group with a few values of its own.
void AddCommit(ConstantStore& store, int n) {
  const int g = store.AppendGroup("group " + std::to_string(n));
  const int d = store.FindOrAppendDescription("commit " + std::to_string(n));
  ASSERT_GE(g, 0);
  ASSERT_GE(d, 0);
  for (std::uint32_t v = 0; v < 3; ++v) {
    store.AddValue(0x1000u * static_cast<std::uint32_t>(n) + v, static_cast<std::uint16_t>(g),
                   static_cast<std::uint16_t>(d));
  }
  store.SortValues();
}

class SaveFaults : public ::testing::Test {
 protected:
  void TearDown() override { DisarmFaults(); }
};

// A run of commits, each saved, with the N-th operation of one kind failing: every
// save before it replaces the file, the failing one reports 2 and leaves the file as
// it was, and the saves after it work again (the seam fires once).
TEST_F(SaveFaults, TheNthFailedOperationLosesNothingAndTheNextSaveWorks) {
  constexpr int kCommits = 5;
  for (FaultPoint point : kFilePoints) {
    for (int n = 1; n < kCommits; ++n) {
      SCOPED_TRACE(std::string(NameOf(point)) + " #" + std::to_string(n));
      TempDir dir;
      const std::string path = dir.Path("db.mvt");
      ConstantStore store;
      AddCommit(store, 0);
      ASSERT_EQ(store.Save(path.c_str()), kStatusOk);
      ArmFault(point, n);
      for (int commit = 1; commit <= kCommits; ++commit) {
        SCOPED_TRACE("commit " + std::to_string(commit));
        const Bytes before = ReadFileBytes(path);
        AddCommit(store, commit);
        const StatusCode code = store.Save(path.c_str());
        EXPECT_EQ(testing::TemporariesIn(dir), 0);
        if (commit == n) {
          EXPECT_EQ(code, kStatusCannotSave);
          EXPECT_EQ(ReadFileBytes(path), before);
        } else {
          EXPECT_EQ(code, kStatusOk);
          EXPECT_EQ(ReadFileBytes(path), store.SerializedImage());
        }
        // The totals cover the new group whether or not the file took it.
        EXPECT_EQ(store.perGroupTotals().size(), static_cast<std::size_t>(commit + 1));
      }
      ConstantStore reloaded;
      ASSERT_EQ(reloaded.Load(path.c_str()), kStatusOk);
      EXPECT_EQ(reloaded.groupCount(), kCommits + 1);
    }
  }
}

// A file that did not load is the user's only copy of what it held. Whichever step of
// the first save fails, those bytes are still at the path or, when the save had already
// put them aside, at the backup path it names; the save that then works keeps them
// there and the database is the store's own from then on.
TEST_F(SaveFaults, AFileThatDidNotLoadSurvivesEveryFailedSave) {
  const Bytes damaged = {0xF4, 0x91, 0x6E, 0x2B, 0x40, 0, 0, 0, 3, 0, 'x', 0};
  for (FaultPoint point : kFilePoints) {
    SCOPED_TRACE(NameOf(point));
    TempDir dir;
    const std::string path = dir.Path("db.mvt");
    const std::string backup = path + ".bak";
    WriteFileBytes(path, damaged);
    ConstantStore store;
    ASSERT_EQ(store.Load(path.c_str()), kStatusDamaged);
    AddCommit(store, 1);

    ArmFault(point, 1);
    EXPECT_EQ(store.Save(path.c_str()), kStatusCannotSave);
    DisarmFaults();
    if (ReadFileBytes(path) != damaged) {
      EXPECT_FALSE(PathExists(path));
      EXPECT_EQ(store.backupPath(), backup);
      EXPECT_EQ(ReadFileBytes(backup), damaged);
    }
    EXPECT_TRUE(store.keepsPreviousFile());

    ASSERT_EQ(store.Save(path.c_str()), kStatusOk);
    EXPECT_EQ(ReadFileBytes(backup), damaged);
    EXPECT_FALSE(PathExists(backup + "1"));
    EXPECT_FALSE(store.keepsPreviousFile());
    EXPECT_EQ(ReadFileBytes(path), store.SerializedImage());
  }
}

#if !defined(_WIN32)

// A store whose save takes long enough to be interrupted in many places.
void FillLarge(ConstantStore& store, int groups) {
  for (int g = 0; g < groups; ++g) {
    store.AppendGroup("large group " + std::to_string(g));
    store.FindOrAppendDescription("description of group " + std::to_string(g));
    for (std::uint32_t v = 0; v < 400; ++v) {
      store.AddValue(static_cast<std::uint32_t>(g) << 16 | v, static_cast<std::uint16_t>(g),
                     static_cast<std::uint16_t>(g));
    }
  }
  store.SortValues();
}

// A child process saves two different stores in turn, over and over, and is killed
// with SIGKILL at a random moment; a few hundred times. Each time the database file
// must be one of the two images, whole, and load; a later save must work whatever the
// killed one left behind.
TEST(SaveInterrupted, KilledMidSaveLeavesTheOldOrTheNewFileWhole) {
  TempDir dir;
  const std::string path = dir.Path("db.mvt");
  ConstantStore small;
  FillLarge(small, 2);
  ConstantStore large;
  FillLarge(large, 40);
  const Bytes smallImage = small.SerializedImage();
  const Bytes largeImage = large.SerializedImage();
  ASSERT_NE(smallImage, largeImage);
  ASSERT_EQ(small.Save(path.c_str()), kStatusOk);

  // Kills land anywhere within about two saves of the child's start; the slowest of a
  // few saves stands for one, as flushing to the disk varies.
  std::chrono::microseconds saveTime{0};
  for (int i = 0; i < 3; ++i) {
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(large.Save(dir.Path("timing.mvt").c_str()), kStatusOk);
    saveTime = std::max(saveTime, std::chrono::duration_cast<std::chrono::microseconds>(
                                      std::chrono::steady_clock::now() - started));
  }
  std::mt19937 random(20240601);
  std::uniform_int_distribution<long> delay(0, 2 * saveTime.count() + 1000);

  constexpr int kRounds = 300;
  int leftTemporary = 0;
  int foundSmall = 0;
  int foundLarge = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // The child says when it starts saving, so that the time fork takes does not
    // decide where the kill lands.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      const char started = 1;
      if (write(ready[1], &started, 1) != 1) _exit(1);
      for (;;) {
        large.Save(path.c_str());
        small.Save(path.c_str());
      }
    }
    close(ready[1]);
    char started = 0;
    ASSERT_EQ(read(ready[0], &started, 1), 1);
    close(ready[0]);
    usleep(static_cast<useconds_t>(delay(random)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    const Bytes now = ReadFileBytes(path);
    ASSERT_TRUE(now == smallImage || now == largeImage) << "a file of " << now.size() << " bytes";
    (now == smallImage ? foundSmall : foundLarge) += 1;
    leftTemporary += testing::TemporariesIn(dir);
    ConstantStore loaded;
    ASSERT_EQ(loaded.Load(path.c_str()), kStatusOk);
    EXPECT_EQ(loaded.groupCount(), now == smallImage ? 2 : 40);
  }
  // The kills must really have cut saves short, or the rounds showed nothing.
  EXPECT_GT(leftTemporary, 0);
  EXPECT_GT(foundSmall, 0);
  EXPECT_GT(foundLarge, 0);
  // What the killed writers left goes as soon as a writer holds the lock.
  {
    const DatabaseWriteLock lock(path.c_str());
    EXPECT_EQ(testing::TemporariesIn(dir), 0);
  }

  ASSERT_EQ(large.Save(path.c_str()), kStatusOk);
  EXPECT_EQ(ReadFileBytes(path), largeImage);
}

#endif  // !_WIN32

}  // namespace
}  // namespace vantorel
