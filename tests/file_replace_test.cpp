// Replacing a file's contents: the new bytes arrive whole or not at all, whatever was
// planted beside the target, a link keeps pointing at the replaced file, the old file's
// permissions stay, and a short write is carried on to the end.
#include <gtest/gtest.h>

#include <string>

#include "platform/fault_injection.h"
#include "platform/file_read.h"
#include "platform/file_replace.h"
#include "tests/test_support.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vantorel {
namespace {

using testing::Bytes;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

const Bytes kOld = {'o', 'l', 'd'};
const Bytes kNew = {'n', 'e', 'w', ' ', 'b', 'y', 't', 'e', 's'};

class FileReplace : public ::testing::Test {
 protected:
  void TearDown() override { DisarmFaults(); }
};

TEST_F(FileReplace, NewBytesReplaceTheOldAndNoTemporaryStays) {
  TempDir dir;
  const std::string path = dir.Path("data");
  WriteFileBytes(path, kOld);
  ASSERT_EQ(ReplaceFileContents(path.c_str(), kNew), ReplaceOutcome::Replaced);
  EXPECT_EQ(ReadFileBytes(path), kNew);
  EXPECT_EQ(testing::TemporariesIn(dir), 0);
}

// A write that takes half of what it was given is followed by one for the rest.
TEST_F(FileReplace, AShortWriteIsCarriedOnToTheEnd) {
  TempDir dir;
  const std::string path = dir.Path("data");
  ArmFault(FaultPoint::ShortWrite, 1);
  ASSERT_EQ(ReplaceFileContents(path.c_str(), kNew), ReplaceOutcome::Replaced);
  EXPECT_FALSE(CheckFault(FaultPoint::ShortWrite)) << "the short write happened";
  EXPECT_EQ(ReadFileBytes(path), kNew);
}

// Each failure is reported as what it was, with the old file whole and nothing left.
TEST_F(FileReplace, EachFailureKeepsTheOldFile) {
  const struct {
    FaultPoint point;
    ReplaceOutcome outcome;
  } cases[] = {{FaultPoint::Create, ReplaceOutcome::CannotCreate},
               {FaultPoint::Write, ReplaceOutcome::CannotWrite},
               {FaultPoint::DiskFull, ReplaceOutcome::DiskFull},
               {FaultPoint::Flush, ReplaceOutcome::CannotFlush},
               {FaultPoint::Rename, ReplaceOutcome::CannotRename}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.point));
    TempDir dir;
    const std::string path = dir.Path("data");
    WriteFileBytes(path, kOld);
    ArmFault(c.point, 1);
    EXPECT_EQ(ReplaceFileContents(path.c_str(), kNew), c.outcome);
    DisarmFaults();
    EXPECT_EQ(ReadFileBytes(path), kOld);
    EXPECT_EQ(testing::TemporariesIn(dir), 0);
  }
}

#if !defined(_WIN32)

// Links planted under every name a careless save would use: none is written through.
TEST_F(FileReplace, PlantedLinksBesideTheTargetAreNeverWrittenThrough) {
  TempDir dir;
  const std::string path = dir.Path("db.mvt");
  const std::string victim = dir.Path("victim");
  WriteFileBytes(path, kOld);
  WriteFileBytes(victim, kOld);
  for (const char* suffix : {".tmp", ".new", "~"}) ASSERT_EQ(symlink(victim.c_str(), (path + suffix).c_str()), 0);
  ASSERT_EQ(ReplaceFileContents(path.c_str(), kNew), ReplaceOutcome::Replaced);
  EXPECT_EQ(ReadFileBytes(path), kNew);
  EXPECT_EQ(ReadFileBytes(victim), kOld);
  struct stat st;
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

// A target that is a link (to a link) is replaced where it points, keeping its mode;
// the links stay links.
TEST_F(FileReplace, ALinkedTargetIsReplacedWhereItPointsWithItsMode) {
  TempDir dir;
  const std::string real = dir.Path("real.mvt");
  const std::string middle = dir.Path("middle.mvt");
  const std::string link = dir.Path("link.mvt");
  WriteFileBytes(real, kOld);
  ASSERT_EQ(chmod(real.c_str(), 0640), 0);
  ASSERT_EQ(symlink("real.mvt", middle.c_str()), 0);  // relative, as links often are
  ASSERT_EQ(symlink(middle.c_str(), link.c_str()), 0);
  ASSERT_EQ(ReplaceFileContents(link.c_str(), kNew), ReplaceOutcome::Replaced);
  EXPECT_EQ(ReadFileBytes(real), kNew);
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(lstat(middle.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A link to a file not made yet: the file is made where the link points.
TEST_F(FileReplace, ADanglingLinkGetsItsFile) {
  TempDir dir;
  const std::string link = dir.Path("link.mvt");
  ASSERT_EQ(symlink("made.mvt", link.c_str()), 0);
  ASSERT_EQ(ReplaceFileContents(link.c_str(), kNew), ReplaceOutcome::Replaced);
  EXPECT_EQ(ReadFileBytes(dir.Path("made.mvt")), kNew);
}

// Reading never waits on a FIFO nor reads a folder or device.
TEST(FileRead, OnlyRegularFilesAreRead) {
  TempDir dir;
  const std::string fifo = dir.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::vector<std::uint8_t> out;
  for (const std::string& path : {fifo, dir.root().string(), std::string("/dev/zero"), std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ReadWholeFile(path.c_str(), out, 1u << 20), ReadOutcome::NotRegular);
    EXPECT_TRUE(out.empty());
  }
  EXPECT_EQ(ReadWholeFile(dir.Path("none").c_str(), out, 1u << 20), ReadOutcome::Missing);
}

#endif  // !_WIN32

TEST(FileRead, AFileIsReadWholeWithItsStampAndALimitRefusesMore) {
  TempDir dir;
  const std::string path = dir.Path("data");
  WriteFileBytes(path, kNew);
  std::vector<std::uint8_t> out;
  FileStamp stamp;
  ASSERT_EQ(ReadWholeFile(path.c_str(), out, 1u << 20, &stamp), ReadOutcome::Read);
  EXPECT_EQ(out, kNew);
  EXPECT_EQ(stamp, StampOf(path.c_str()));
  EXPECT_EQ(ReadWholeFile(path.c_str(), out, kNew.size() - 1), ReadOutcome::TooLarge);
  // A replaced file has another stamp, even with the same size.
  ASSERT_EQ(ReplaceFileContents(path.c_str(), kNew), ReplaceOutcome::Replaced);
  EXPECT_NE(stamp, StampOf(path.c_str()));
  EXPECT_FALSE(StampOf(dir.Path("none").c_str()).exists);
}

}  // namespace
}  // namespace vantorel
