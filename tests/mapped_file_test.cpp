#include "store/mapped_file.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

#include <string>
#include <vector>

#if !defined(_WIN32)
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#endif

namespace vantorel {
namespace {

using testing::Bytes;
using testing::TempDir;

// Every file mapped, small ones too: what the tests of views need.
constexpr ViewPlan kMapped{kWholeViewLimit, kWindowSize, 0};

TEST(MappedFile, OpenReadOfMissingAndEmptyFilesFailsClosed) {
  TempDir dir;
  testing::WriteFileBytes(dir.Path("empty"), {});
  for (const char* name : {"missing", "empty"}) {
    SCOPED_TRACE(name);
    MappedFile file;
    EXPECT_EQ(file.OpenRead(dir.Path(name).c_str()), nullptr);
    EXPECT_FALSE(file.IsOpen());
    file.Close();
    file.Close();
  }
  MappedFile folder;
  EXPECT_EQ(folder.OpenRead(dir.root().string().c_str()), nullptr);
}

TEST(MappedFile, OpenReadSeesTheWholeFile) {
  TempDir dir;
  testing::WriteFileBytes(dir.Path("four"), {1, 2, 3, 4});
  MappedFile file;
  const std::uint8_t* view = file.OpenRead(dir.Path("four").c_str());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(file.size(), 4u);
  EXPECT_EQ(Bytes(view, view + 4), (Bytes{1, 2, 3, 4}));
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.size(), 4u);  // the size stays after Close
}

TEST(MappedFile, MoveTransfersOwnership) {
  TempDir dir;
  testing::WriteFileBytes(dir.Path("f"), {9, 8, 7, 6});
  MappedFile a;
  ASSERT_NE(a.OpenRead(dir.Path("f").c_str()), nullptr);
  MappedFile b = std::move(a);
  EXPECT_FALSE(a.IsOpen());
  ASSERT_TRUE(b.IsOpen());
  EXPECT_EQ(b.view()[3], 6);
}

#if !defined(_WIN32)

// A FIFO (with no writer, so an open would wait for one) and a device are refused at
// once.
TEST(MappedFile, NonRegularFilesAreRefusedWithoutWaiting) {
  TempDir dir;
  const std::string fifo = dir.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    MappedFile file;
    EXPECT_EQ(file.OpenRead(path.c_str()), nullptr);
  }
}

// The file is cut to a few bytes while mapped: reading the whole view gives the bytes
// still there and zeros after them, and the view says it changed.
TEST(MappedFile, AFileCutWhileMappedReadsAsZerosAndSaysSo) {
  TempDir dir;
  const std::string path = dir.Path("cut");
  const Bytes bytes(3 * 65536 + 5, 0x5A);
  testing::WriteFileBytes(path, bytes);
  MappedFile file;
  const std::uint8_t* view = file.OpenRead(path.c_str(), kMapped);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view[bytes.size() - 1], 0x5A);
  EXPECT_FALSE(file.changed());
  ASSERT_EQ(truncate(path.c_str(), 10), 0);
  std::size_t sum = 0;
  for (std::uint32_t i = 0; i < file.size(); ++i) sum += view[i];
  EXPECT_TRUE(file.changed());
  // The first page is still the file's; what the cut took reads as zeros.
  EXPECT_EQ(view[0], 0x5A);
  EXPECT_EQ(view[file.size() - 1], 0);
  EXPECT_LT(sum, bytes.size() * 0x5A);
  // A second view of another file is guarded on its own.
  testing::WriteFileBytes(dir.Path("other"), bytes);
  MappedFile other;
  ASSERT_NE(other.OpenRead(dir.Path("other").c_str(), kMapped), nullptr);
  EXPECT_FALSE(other.changed());
  EXPECT_EQ(other.view()[bytes.size() - 1], 0x5A);
}

// A small file is read, not mapped, into memory the object keeps for the next one. A
// file whose size says more than its reads give (sysfs gives each attribute the size of
// a page, and it cannot be mapped) reads as a cut: the bytes read, then zeros, never
// those of the file read before, and changed() says so.
TEST(MappedFile, ASmallFileIsReadAndAReadShorterThanItsSizeIsACut) {
  const char* const pageSized = "/sys/devices/system/cpu/online";
  struct stat st {};
  if (stat(pageSized, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 4096) {
    GTEST_SKIP() << "no sysfs here";
  }
  const Bytes said = testing::ReadFileBytes(pageSized);
  ASSERT_LT(said.size(), 4096u);
  TempDir dir;
  const Bytes bigger(8192, 0xAB);
  testing::WriteFileBytes(dir.Path("before"), bigger);
  MappedFile file;
  const std::uint8_t* view = file.OpenRead(dir.Path("before").c_str());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Bytes(view, view + file.size()), bigger);
  EXPECT_FALSE(file.changed());
  // Cut while open: the bytes seen are those read.
  ASSERT_EQ(truncate(dir.Path("before").c_str(), 10), 0);
  EXPECT_EQ(Bytes(view, view + file.size()), bigger);
  EXPECT_FALSE(file.changed());
  file.Close();

  view = file.OpenRead(pageSized);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(file.size(), 4096u);
  EXPECT_TRUE(file.changed());
  Bytes expected = said;
  expected.resize(4096, 0);
  EXPECT_EQ(Bytes(view, view + file.size()), expected);
  file.Close();
  EXPECT_TRUE(file.changed());  // still known after Close, as for a mapped view

  testing::WriteFileBytes(dir.Path("after"), {1, 2, 3, 4, 5});
  view = file.OpenRead(dir.Path("after").c_str());
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(file.changed());
  EXPECT_EQ(Bytes(view, view + file.size()), (Bytes{1, 2, 3, 4, 5}));
}

// Read through windows, the file is cut after the first: the next window reads as
// zeros, and the change is still known once that window has moved on.
TEST(MappedFile, AFileCutWhileReadThroughWindowsReadsAsZerosAndSaysSo) {
  TempDir dir;
  const std::string path = dir.Path("cut windows");
  const Bytes bytes(4 * kWindowAlignment, 0x5A);
  testing::WriteFileBytes(path, bytes);
  MappedFile file;
  ASSERT_NE(file.OpenRead(path.c_str(), {0, kWindowAlignment}), nullptr);
  ASSERT_FALSE(file.whole());
  EXPECT_EQ(file.Window(0)[kWindowAlignment], 0x5A);
  ASSERT_EQ(truncate(path.c_str(), 10), 0);
  const std::span<const std::uint8_t> second = file.Window(kWindowAlignment);
  ASSERT_FALSE(second.empty());
  std::size_t sum = 0;
  for (const std::uint8_t byte : second) sum += byte;
  EXPECT_EQ(sum, 0u);
  EXPECT_TRUE(file.changed());
  ASSERT_FALSE(file.Window(2 * kWindowAlignment).empty());
  EXPECT_TRUE(file.changed());
}

// A bus error outside every guarded view still ends the process, as it did before the
// guard was there: it is never taken for a cut file.
TEST(MappedFile, ABusErrorElsewhereStillEndsTheProcess) {
  TempDir dir;
  const std::string path = dir.Path("mapped elsewhere");
  testing::WriteFileBytes(path, Bytes(65536, 1));
  MappedFile guarded;  // the handler is in place
  ASSERT_NE(guarded.OpenRead(path.c_str(), kMapped), nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = open(path.c_str(), O_RDONLY);
    auto* raw = static_cast<volatile const std::uint8_t*>(mmap(nullptr, 65536, PROT_READ, MAP_SHARED, fd, 0));
    if (raw == MAP_FAILED || truncate(path.c_str(), 0) != 0) _exit(3);
    const std::uint8_t byte = raw[40000];  // not guarded: SIGBUS
    _exit(byte == 0 ? 10 : 11);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // 3: the child could not set up; 10, 11: the read went on. A sanitizer that takes
  // the signal ends the child its own way, which counts as ended too.
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  EXPECT_TRUE(code != 3 && code != 10 && code != 11) << "status " << status;
}

// More views open at once than one block of guard slots holds (scans on many threads,
// the Python package's pool): each is guarded, so each cut file reads as zeros and says
// so. In a child, since an unguarded view would end the process.
TEST(MappedFile, EveryOneOfManyOpenViewsIsGuarded) {
  TempDir dir;
  constexpr int kViews = 600;
  const Bytes bytes(2 * 65536, 0x5A);
  for (int i = 0; i < kViews; ++i) testing::WriteFileBytes(dir.Path(std::to_string(i)), bytes);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < 1024 && files.rlim_max >= 1024) {
      files.rlim_cur = 1024;
      setrlimit(RLIMIT_NOFILE, &files);
    }
    std::vector<MappedFile> views(kViews);
    for (int i = 0; i < kViews; ++i) {
      if (views[i].OpenRead(dir.Path(std::to_string(i)).c_str(), kMapped) == nullptr) _exit(3);
    }
    for (int i = 0; i < kViews; ++i) {
      if (truncate(dir.Path(std::to_string(i)).c_str(), 100) != 0) _exit(3);
    }
    for (int i = 0; i < kViews; ++i) {
      if (views[i].view()[0] != 0x5A || views[i].view()[bytes.size() - 1] != 0 || !views[i].changed()) _exit(4);
    }
    // Slots are reused once their views close.
    views.clear();
    MappedFile again;
    testing::WriteFileBytes(dir.Path("again"), bytes);
    if (again.OpenRead(dir.Path("again").c_str(), kMapped) == nullptr || again.changed()) _exit(5);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

#endif  // !_WIN32

}  // namespace
}  // namespace vantorel
