/*
 * Drives a scan session through its whole life: Begin opens a file and builds its section map, Run
 * scans on the calling thread or StartWorker on another, and Finish joins the worker and closes
 * the file. The hits, the section map and the size outlast Finish, and several tests rely on this
 * to show that a refused or failed start leaves the last result alone. The store holds a single
 * marker value, so the offsets MarkerHits returns tell which file the hits came from. Removing a
 * file afterwards doubles as a check that it was closed.
 */
#include "scan/scan_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "formats/address_map.h"
#include "platform/fault_injection.h"
#include "platform/file_system.h"
#include "tests/pe_builder.h"
#include "tests/test_support.h"

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace vantorel {
namespace {

using testing::Bytes;
using testing::RecordingNotices;

constexpr std::uint32_t kMarker = 0x04030201;  // the bytes 01 02 03 04

// The zeros passed to AddValue are the indexes of the one group and the one description just
// added, so these steps must stay in this order. Sorting comes before any lookup of the marker.
void FillStore(ConstantStore& store) {
  store.AppendGroup("G");
  store.FindOrAppendDescription("marker");
  store.AddValue(kMarker, 0, 0);
  store.SortValues();
  store.RecomputeTotals();
}

// Also returns an empty list when the store lacks the marker, so an empty result alone does not
// prove that a scan ran and found nothing.
std::vector<std::uint32_t> MarkerHits(const ConstantStore& store, const ScanSession& session) {
  std::uint32_t e = 0;
  std::vector<std::uint32_t> out;
  if (!store.FindValue(kMarker, e)) return out;
  const ScanHits& hits = session.hits();
  for (const HitNode* n = hits.NextHit(e, nullptr); n; n = hits.NextHit(e, n)) out.push_back(n->item);
  return out;
}

// Takes the bytes by value and leaves the caller's alone. Writing past the end makes them longer:
// an empty input with the marker at 0 becomes a file of four bytes.
Bytes WithMarkerAt(Bytes bytes, std::size_t at) {
  testing::Put32(bytes, at, kMarker);
  return bytes;
}

// A PE32 image with one section whose raw data holds the marker.
Bytes PeWithMarker() {
  // The section's raw data covers 0x200 to 0x3FF, so the marker at 0x210 lies 16 bytes into it.
  testing::PeImage image;
  image.sections = {{".text", 0x1000, 0x200, 0x200}};
  return WithMarkerAt(testing::BuildPeImage(image), 0x210);
}

// Polls each millisecond and gives up after 30 seconds, so a worker that never reports fails the
// test instead of hanging it. The steady clock keeps the limit right if the system time is
// changed.
bool WaitFor(const std::atomic<bool>& flag) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!flag) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Each test gets its own directory, store and session. Members are destroyed in reverse order, so
// the session goes before the store it scans with and before the directory whose files it opens.
class ScanSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { FillStore(store); }
  std::string Write(const std::string& name, const Bytes& bytes) {
    const std::string path = dir.Path(name);
    testing::WriteFileBytes(path, bytes);
    return path;
  }
  testing::TempDir dir;
  ConstantStore store;
  ScanSession session;
};

TEST_F(ScanSessionTest, FourByteFileScansOnTheCallingThreadAndIsClosedAfter) {
  // Four bytes is the shortest file that can hold a value. The refusals tested further down
  // include three bytes.
  const std::string path = Write("four", WithMarkerAt({}, 0));
  ASSERT_EQ(session.Begin(path.c_str()), ScanStart::Ready);
  EXPECT_TRUE(session.scanning());
  EXPECT_EQ(session.size(), 4u);
  EXPECT_EQ(session.view().size(), 4u);
  EXPECT_EQ(session.sectionMap().isPeImage, 0);

  RecordingNotices notices;
  EXPECT_EQ(session.Run(store, notices), ScanOutcome::Complete);
  EXPECT_EQ(notices.Log(), "FD");
  // Run reports on the thread that called it, so a caller needs no locking of its own for these
  // notices.
  EXPECT_EQ(notices.finishedOn(), std::this_thread::get_id());
  EXPECT_EQ(MarkerHits(store, session), (std::vector<std::uint32_t>{0}));

  session.Finish();
  EXPECT_FALSE(session.scanning());
  // Finish gives up the view but keeps the size, which can still be shown for a file that is no
  // longer open.
  EXPECT_TRUE(session.view().empty());
  EXPECT_EQ(session.size(), 4u);
  // Closed for real: Windows refuses to delete a file that is still mapped.
  EXPECT_TRUE(RemoveFile(path.c_str()));
  // Hits are offsets and do not point into the view, so they can be read after the file is gone.
  EXPECT_EQ(MarkerHits(store, session), (std::vector<std::uint32_t>{0}));
}

TEST_F(ScanSessionTest, WorkerThreadScansAndFinishedComesLast) {
  // The marker fills the last four of the 100 bytes, so a scan that stopped even one position
  // early would miss it.
  const std::string path = Write("hundred", WithMarkerAt(Bytes(100, 0xEE), 96));
  ASSERT_EQ(session.Begin(path.c_str()), ScanStart::Ready);
  EXPECT_FALSE(session.hasWorker());
  RecordingNotices notices;
  ASSERT_TRUE(session.StartWorker(store, notices));
  ASSERT_TRUE(WaitFor(notices.done));
  // Finished has come, but the hits stay the worker's until Finish has joined it.
  EXPECT_TRUE(session.hasWorker());
  session.Finish();
  EXPECT_FALSE(session.hasWorker());
  EXPECT_EQ(notices.Log(), "sssssssssFD");
  EXPECT_NE(notices.finishedOn(), std::this_thread::get_id());
  EXPECT_EQ(session.outcome(), ScanOutcome::Complete);
  EXPECT_EQ(MarkerHits(store, session), (std::vector<std::uint32_t>{96}));
  EXPECT_FALSE(session.scanning());
  EXPECT_TRUE(RemoveFile(path.c_str()));
}

TEST_F(ScanSessionTest, AWorkerThatCannotStartReturnsTheSessionToIdle) {
  const std::string first = Write("first", WithMarkerAt({}, 0));
  ASSERT_EQ(session.Begin(first.c_str()), ScanStart::Ready);
  RecordingNotices notices;
  session.Run(store, notices);
  session.Finish();

  // The marker sits at 4 here and at 0 in the first file, so the hits read at the end show which
  // of the two they belong to.
  const std::string second = Write("second", WithMarkerAt(Bytes(8, 0), 4));
  ASSERT_EQ(session.Begin(second.c_str()), ScanStart::Ready);
  ArmFault(FaultPoint::ThreadStart, 1);
  // The result is kept in a variable so that the faults are disarmed before anything is checked.
  // An armed fault could otherwise reach into later steps.
  const bool started = session.StartWorker(store, notices);
  DisarmFaults();
  EXPECT_FALSE(started);
  EXPECT_FALSE(session.scanning());
  EXPECT_FALSE(session.hasWorker());
  EXPECT_TRUE(session.view().empty());
  EXPECT_TRUE(RemoveFile(second.c_str()));  // the file was closed again
  EXPECT_EQ(MarkerHits(store, session), (std::vector<std::uint32_t>{0}));  // the last scan's hits stay
  EXPECT_EQ(session.Begin(first.c_str()), ScanStart::Ready);  // and the next scan can start
}

TEST_F(ScanSessionTest, RefusedBeginLeavesTheLastScanAsItWas) {
  const std::string pe = Write("image.exe", PeWithMarker());
  ASSERT_EQ(session.Begin(pe.c_str()), ScanStart::Ready);
  RecordingNotices notices;
  session.Run(store, notices);
  session.Finish();
  ASSERT_EQ(session.sectionMap().isPeImage, 1);
  // This result is the witness for all that follows: a PE image with one section and a hit at
  // 0x210. None of the refused files could produce it.
  ASSERT_EQ(MarkerHits(store, session), (std::vector<std::uint32_t>{0x210}));

  std::filesystem::create_directory(dir.Path("folder"));
  struct Case {
    const char* name;
    const char* path;
    ScanStart expected;
    // Tells whether there is a file to remove afterwards. Removal is the proof that it was closed,
    // and it makes no sense for a missing path or a directory.
    bool isFile;
  };
  // The paths are named variables because the cases keep only pointers from c_str(), which would
  // dangle if the strings were temporaries.
  const std::string missing = dir.Path("missing");
  const std::string empty = Write("empty", {});
  const std::string folder = dir.Path("folder");
  const std::string one = Write("one", {0x01});
  const std::string three = Write("three", {0x01, 0x02, 0x03});
  const Case cases[] = {
      {"null path", nullptr, ScanStart::NoPath, false},
      {"empty path", "", ScanStart::NoPath, false},
      {"no such file", missing.c_str(), ScanStart::CannotOpen, false},
      {"empty file cannot be mapped", empty.c_str(), ScanStart::CannotOpen, true},
      {"a directory", folder.c_str(), ScanStart::CannotOpen, false},
      {"one byte", one.c_str(), ScanStart::TooShort, true},
      {"three bytes", three.c_str(), ScanStart::TooShort, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(session.Begin(c.path), c.expected);
    EXPECT_FALSE(session.scanning());
    EXPECT_TRUE(session.view().empty());
    // Still the map of the image scanned first. A Begin that cleared the map before it had
    // accepted the file would show 0 here.
    EXPECT_EQ(session.sectionMap().isPeImage, 1);
    EXPECT_EQ(session.sectionMap().sectionCount, 1);
    EXPECT_EQ(MarkerHits(store, session), (std::vector<std::uint32_t>{0x210}));
    // Nothing was left open (Windows would refuse the removal otherwise).
    if (c.isFile) {
      EXPECT_TRUE(RemoveFile(c.path));
    }
  }

  // Memory running out for the section map of the next image: the error reaches the
  // caller, and the session is neither left begun nor holding the file.
  const std::string next = Write("next.exe", PeWithMarker());
  ArmFault(FaultPoint::Allocate, 1);
  EXPECT_THROW(session.Begin(next.c_str()), std::bad_alloc);
  DisarmFaults();
  EXPECT_FALSE(session.scanning());
  EXPECT_TRUE(session.view().empty());
  EXPECT_EQ(session.sectionMap().sectionCount, 1);
  EXPECT_EQ(MarkerHits(store, session), (std::vector<std::uint32_t>{0x210}));
  EXPECT_TRUE(RemoveFile(next.c_str()));
  // The removal just above took the file away, so it is written again to show that the same path
  // can be begun once memory is available.
  Write("next.exe", PeWithMarker());
  EXPECT_EQ(session.Begin(next.c_str()), ScanStart::Ready);
  session.Finish();
}

TEST_F(ScanSessionTest, FilesOfFourGibibytesAreRefused) {
  const std::string path = dir.Path("huge");
  testing::WriteFileBytes(path, {});
  std::error_code error;
  // 2^32 bytes is the first size that a 32-bit number cannot hold, and hit offsets are 32 bits
  // wide. Resizing an empty file avoids writing the data where the file system supports sparse
  // files.
  std::filesystem::resize_file(path, 0x100000000ull, error);
  if (error) GTEST_SKIP() << "cannot make a sparse 4 GiB file here: " << error.message();
  EXPECT_EQ(session.Begin(path.c_str()), ScanStart::CannotOpen);
  EXPECT_FALSE(session.scanning());
}

TEST_F(ScanSessionTest, BeginDuringAScanIsRefusedUntilFinish) {
  const std::string first = Write("first", Bytes(8, 0xAA));
  // The second file is a PE image and the first is not, so a refused Begin that touched the
  // section map would be seen at once.
  const std::string second = Write("second", PeWithMarker());
  ASSERT_EQ(session.Begin(first.c_str()), ScanStart::Ready);
  EXPECT_EQ(session.Begin(second.c_str()), ScanStart::Busy);
  EXPECT_EQ(session.size(), 8u);
  EXPECT_EQ(session.sectionMap().isPeImage, 0);
  // A begun scan may be finished without having been run. This is also the way to give up a file
  // that was only opened.
  session.Finish();
  EXPECT_EQ(session.Begin(second.c_str()), ScanStart::Ready);
  EXPECT_EQ(session.sectionMap().isPeImage, 1);
}

TEST_F(ScanSessionTest, RunWithoutABegunScanLeavesTheHits) {
  const std::string path = Write("marker", WithMarkerAt(Bytes(16, 0), 4));
  ASSERT_EQ(session.Begin(path.c_str()), ScanStart::Ready);
  RecordingNotices first;
  session.Run(store, first);
  session.Finish();
  // A separate recorder, so that its empty log proves that neither call below sent a notice.
  RecordingNotices second;
  session.Run(store, second);
  EXPECT_FALSE(session.StartWorker(store, second));
  EXPECT_EQ(second.Log(), "");
  EXPECT_EQ(MarkerHits(store, session), (std::vector<std::uint32_t>{4}));
}

TEST_F(ScanSessionTest, EachScanRebuildsTheSectionMap) {
  const std::string pe = Write("image.exe", PeWithMarker());
  const std::string plain = Write("plain.bin", Bytes(0x400, 0x4D));
  struct Step {
    const std::string* path;
    int isPeImage;
  };
  // Alternating twice covers both directions: a plain file must not keep the section of the image
  // before it, and an image after a plain file must get its section back.
  for (const Step& step : {Step{&pe, 1}, Step{&plain, 0}, Step{&pe, 1}, Step{&plain, 0}}) {
    SCOPED_TRACE(*step.path);
    ASSERT_EQ(session.Begin(step.path->c_str()), ScanStart::Ready);
    RecordingNotices notices;
    session.Run(store, notices);
    session.Finish();
    EXPECT_EQ(session.sectionMap().isPeImage, step.isPeImage);
    // The flag doubles as the expected count, as the image has exactly one section and one marker
    // and the plain file has neither.
    EXPECT_EQ(session.sectionMap().sectionCount, step.isPeImage);
    EXPECT_EQ(MarkerHits(store, session).size(), static_cast<std::size_t>(step.isPeImage));
  }
}

#if !defined(_WIN32)
// The address map's headers are read from the session's view after Begin, as the
// command line and the Python package read them; a file cut between the opening and
// that read (here: to nothing, so even the first page is gone) gives zeros to the header
// reader, never a signal, and the scan says the file changed. In a child, since an
// unguarded read would end the process. The image is larger than the files read into
// memory (a copy is the file as it was read, whatever happens to it after).
TEST_F(ScanSessionTest, AFileCutBeforeItsHeadersAreReadGivesZerosAndSaysSo) {
  testing::PeImage image;
  image.sections = {{".text", 0x1000, kReadLimit + 0x1000, 0x1000}};
  const std::string pe = Write("image.exe", WithMarkerAt(testing::BuildPeImage(image), 0x1010));
  // Shows that the uncut file is recognised as PE. The plain data result in the child can then
  // only come from the cut.
  ASSERT_EQ(BuildAddressMap(testing::ReadFileBytes(pe)).format, FileFormat::Pe);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Begin has to come before the cut, and the || keeps that order. Exit code 3 means the setup
    // failed and 4 a wrong result, since a failed expectation in the child would not reach the
    // parent. Using _exit skips the destructors and exit handlers that the child shares with the
    // parent.
    if (session.Begin(pe.c_str()) != ScanStart::Ready || truncate(pe.c_str(), 0) != 0) _exit(3);
    const AddressMap map = BuildAddressMap(session.view());
    RecordingNotices notices;
    session.Run(store, notices);
    session.Finish();
    _exit(map.format == FileFormat::PlainData && session.fileChanged() && MarkerHits(store, session).empty() ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

}  // namespace
}  // namespace vantorel
