// Temporary files that killed writers left beside a database: a writer that holds the
// database's lock removes them, and removes nothing else. A writer stopped in the
// middle of its save (a real child process, paused at its first write) keeps its file
// for as long as it lives, and loses it once it is killed; files that are not such a
// leftover (other names, links, folders, second names, other owners, live writers,
// locked files) stay whatever their names say.
#include <gtest/gtest.h>

#include <string>

#include "platform/fault_injection.h"
#include "platform/file_replace.h"
#include "store/database_lock.h"
#include "tests/test_support.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace vantorel {
namespace {

using testing::Bytes;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

#if !defined(_WIN32)

// The id of a process that has ended (and been waited for), so no process has it.
pid_t GonePid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

int pausedPipe = -1;

// In the child: at its first write into the temporary file, tell the parent and stop
// there for good.
void PauseAtFirstWrite(FaultPoint point) {
  if (point != FaultPoint::Write) return;
  const char ready = 1;
  if (write(pausedPipe, &ready, 1) != 1) _exit(3);
  for (;;) pause();
}

// A child process in the middle of saving `bytes` to `path`, holding its temporary file.
pid_t StartPausedWriter(const std::string& path, const Bytes& bytes) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    pausedPipe = ready[1];
    SetFaultObserver(PauseAtFirstWrite);
    ReplaceFileContents(path.c_str(), bytes);
    _exit(4);  // the pause never ends
  }
  close(ready[1]);
  char byte = 0;
  const bool paused = read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  if (!paused && child > 0) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
  }
  return child;
}

TEST(SaveInterrupted, AWritersTemporaryFileStaysWhileItLivesAndGoesOnceItIsKilled) {
  TempDir dir;
  const std::string path = dir.Path("db.mvt");
  const Bytes old = {'o', 'l', 'd'};
  WriteFileBytes(path, old);
  const pid_t writer = StartPausedWriter(path, Bytes(1 << 20, 0x11));
  ASSERT_GT(writer, 0);
  ASSERT_EQ(testing::TemporariesIn(dir), 1);
  {
    // Another writer takes the lock meanwhile (the paused one saves without it).
    const DatabaseWriteLock lock(path.c_str());
    ASSERT_TRUE(lock.held());
    EXPECT_EQ(testing::TemporariesIn(dir), 1);
  }
  ASSERT_EQ(kill(writer, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(testing::TemporariesIn(dir), 1);
  {
    const DatabaseWriteLock lock(path.c_str());
    EXPECT_EQ(testing::TemporariesIn(dir), 0);
  }
  EXPECT_EQ(ReadFileBytes(path), old);
}

TEST(StaleTemporaries, OnlyLeftoversOfGoneWritersAreRemoved) {
  TempDir dir;
  const std::string path = dir.Path("db.mvt");
  WriteFileBytes(path, {'d', 'b'});
  const std::string gone = std::to_string(GonePid());
  const std::string self = std::to_string(getpid());
  const std::string parent = std::to_string(getppid());
  const Bytes content = {'k', 'e', 'e', 'p'};
  auto plant = [&](const std::string& name) {
    WriteFileBytes(dir.Path(name), content);
    return name;
  };
  const std::string removed = plant("db.mvt." + gone + ".0.1a.tmp");
  const std::string removedToo = plant("db.mvt." + gone + ".17.ffff.tmp");
  std::vector<std::string> kept = {
      plant("other.mvt." + gone + ".0.1a.tmp"),  // another database's
      plant("db.mvt.tmp"),                         // not the name a save gives
      plant("db.mvt." + gone + ".x.1a.tmp"),
      plant("db.mvt." + gone + ".0.1A.tmp"),
      plant("db.mvt." + gone + ".0.1a.tmp.bak"),
      plant("db.mvt." + gone + ".0.tmp"),
      plant("db.mvt.." + gone + ".0.1a.tmp"),
      plant("db.mvt." + self + ".0.1a.tmp"),    // this process's own
      plant("db.mvt." + parent + ".0.1a.tmp"),  // a live process's, unlocked
  };
  // A link of the name, to a file elsewhere: neither is touched.
  const std::string outside = plant("outside.txt");
  const std::string link = "db.mvt." + gone + ".1.1b.tmp";
  ASSERT_EQ(symlink(dir.Path(outside).c_str(), dir.Path(link).c_str()), 0);
  kept.push_back(link);
  // A second name of another file.
  const std::string other = plant("notes.txt");
  const std::string hardLink = "db.mvt." + gone + ".2.1c.tmp";
  ASSERT_EQ(::link(dir.Path(other).c_str(), dir.Path(hardLink).c_str()), 0);
  kept.push_back(hardLink);
  // A folder of the name.
  const std::string folder = "db.mvt." + gone + ".3.1d.tmp";
  ASSERT_EQ(mkdir(dir.Path(folder).c_str(), 0700), 0);
  // A file whose writer this process cannot see, but which a process holds locked.
  const std::string locked = plant("db.mvt." + gone + ".4.1e.tmp");
  const int lockedFd = open(dir.Path(locked).c_str(), O_RDONLY);
  ASSERT_GE(lockedFd, 0);
  ASSERT_EQ(flock(lockedFd, LOCK_EX), 0);
  kept.push_back(locked);
  // Another user's (when the test may give a file away).
  if (geteuid() == 0) {
    const std::string foreign = plant("db.mvt." + gone + ".5.1f.tmp");
    ASSERT_EQ(chown(dir.Path(foreign).c_str(), 65534, 65534), 0);
    kept.push_back(foreign);
  }

  // Through a link to the database, as a save resolves it.
  const std::string viaLink = dir.Path("link.mvt");
  ASSERT_EQ(symlink(path.c_str(), viaLink.c_str()), 0);
  EXPECT_EQ(RemoveStaleTemporaries(viaLink.c_str()), 2);
  EXPECT_FALSE(testing::PathExists(dir.Path(removed)));
  EXPECT_FALSE(testing::PathExists(dir.Path(removedToo)));
  for (const std::string& name : kept) {
    SCOPED_TRACE(name);
    struct stat st;
    EXPECT_EQ(lstat(dir.Path(name).c_str(), &st), 0);
  }
  EXPECT_EQ(ReadFileBytes(dir.Path(outside)), content);
  EXPECT_EQ(ReadFileBytes(dir.Path(other)), content);
  struct stat st;
  EXPECT_EQ(stat(dir.Path(folder).c_str(), &st), 0);
  EXPECT_EQ(ReadFileBytes(path), (Bytes{'d', 'b'}));
  close(lockedFd);
}

#endif  // !_WIN32

}  // namespace
}  // namespace vantorel
