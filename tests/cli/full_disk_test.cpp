// A save onto a file system that is full, on a real small tmpfs mounted for the test
// (which needs root; elsewhere the test is skipped and says why): add must fail with
// the save message and exit 1, not die of a signal, leave the database as it was and no
// temporary file behind, and work once there is room again.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <errno.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "tests/cli/cli_harness.h"

namespace vantorel::testing {
namespace {

// A tmpfs of `size` bytes mounted on a new folder, unmounted when the object goes.
class SmallFileSystem {
 public:
  SmallFileSystem(const std::string& folder, const char* size) : folder_(folder) {
    std::filesystem::create_directories(folder);
    const std::string options = std::string("size=") + size;
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0) {
      mounted_ = true;
    } else {
      why_ = std::strerror(errno);
    }
  }
  ~SmallFileSystem() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }

 private:
  std::string folder_;
  bool mounted_ = false;
  std::string why_;
};

// Writes zeros into `path` until the file system refuses more.
void FillUp(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  static const char block[4096] = {};
  std::size_t chunk = sizeof block;
  while (chunk > 0) {
    if (write(fd, block, chunk) < 0) chunk /= 2;  // the last free bytes too
  }
  close(fd);
}

class FullDiskTest : public CliTest {};

TEST_F(FullDiskTest, ASaveOntoAFullDiskFailsAndKeepsTheDatabase) {
  SmallFileSystem disk(dir_.Path("small"), "256k");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.why() << "); run as root";
  const std::string database = "small/db.mvt";
  AddGroups(database, {"name=\"first\"\ninit={1,2,3}\n"});
  const std::string before = Read(database);
  ASSERT_FALSE(before.empty());

  std::string definition = "name=\"second\"\ninit={";
  for (int v = 0; v < 2000; ++v) definition += std::to_string(v + 100) + (v < 1999 ? "," : "}\n");
  const std::string file = Write("second.def", definition);
  FillUp(dir_.Path("small/filler"));
  for (int attempt = 0; attempt < 3; ++attempt) {  // every retry is refused the same way
    SCOPED_TRACE(attempt);
    const ChildResult added = Vantorel({"add", "--db", database, file});
    EXPECT_EQ(added.exitCode, 1) << Describe(added);
    EXPECT_NE(added.err.find(text::kCannotSave), std::string::npos) << Describe(added);
    EXPECT_EQ(added.out.find(text::kSaved), std::string::npos) << Describe(added);
    EXPECT_EQ(Read(database), before);
    int temporaries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path("small")))
      temporaries += entry.path().filename().string().ends_with(".tmp") ? 1 : 0;
    EXPECT_EQ(temporaries, 0);
  }

  std::filesystem::remove(dir_.Path("small/filler"));
  const ChildResult added = Vantorel({"add", "--db", database, file});
  EXPECT_EQ(added.exitCode, 0) << Describe(added);
  const ChildResult listed = Vantorel({"groups", "--db", database});
  EXPECT_EQ(Lines(listed.out), (std::vector<std::string>{"    3  first", " 2000  second"}));
}

}  // namespace
}  // namespace vantorel::testing

#endif  // !_WIN32
