// Inputs that a plain open or read would wait on for ever, misread or read for long: a
// FIFO named as a scanned file, as the database or inside a walked folder, a standard
// input that is closed rather than empty, and a file of 4 GiB. Each must end at once with
// its reason, and the other files' reports must still come.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/cli/json_reader.h"
#include "tests/cli/scan_fixtures.h"

namespace vantorel::testing {
namespace {

constexpr const char* kNotRegular = "not a regular file (a device, pipe or socket)";

struct Finished {
  bool inTime = false;  // false: it was still running after the wait and was killed
  int status = 0;
  std::string out, err;
};

std::string ReadWhole(const std::string& path) {
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  return text;
}

// Runs vantorel in `directory` (English) with descriptor 0 closed when `closeInput`,
// else /dev/null; gives it 20 s, then kills it. Output goes through files, so a blocked
// child never holds the test on a pipe.
Finished RunAtMost(const std::vector<std::string>& arguments, const std::string& directory, bool closeInput) {
  std::vector<std::string> all = {VANTOREL_CLI_PATH};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const std::string out = directory + "/.out", err = directory + "/.err";
  const pid_t pid = fork();
  if (pid == 0) {
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = open("/dev/null", O_RDONLY);
    if (o < 0 || e < 0 || null < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || dup2(null, 0) < 0) _exit(126);
    if (closeInput) close(0);
    if (chdir(directory.c_str()) != 0) _exit(126);
    unsetenv("LC_MESSAGES");
    setenv("LC_ALL", "C", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Finished result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    const pid_t done = waitpid(pid, &result.status, WNOHANG);
    if (done == pid) {
      result.inTime = true;
      break;
    }
    if (done < 0 && errno != EINTR) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &result.status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  result.out = ReadWhole(out);
  result.err = ReadWhole(err);
  unlink(out.c_str());
  unlink(err.c_str());
  return result;
}

int ExitCode(const Finished& run) { return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1; }

std::string FileOf(const std::string& line) {
  std::string error;
  const std::optional<JsonValue> report = ReadJson(line, error);
  const JsonValue* file = report ? report->Find("file") : nullptr;
  return file != nullptr ? file->text : "(not a report: " + line + ")";
}

class WaitingInputsTest : public ScanTest {
 protected:
  std::string Root() const { return dir_.root().string(); }
};

TEST_F(WaitingInputsTest, AFifoIsRefusedWithoutWaitingWhereverItIsNamed) {
  std::filesystem::create_directories(dir_.root() / "tree");
  Write("tree/a.bin", PlainFile());
  Write("tree/z.bin", PlainFile());
  ASSERT_EQ(mkfifo((Root() + "/tree/pipe").c_str(), 0600), 0);
  // Nobody ever writes to the FIFO: an open that waits for a writer never returns.
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::vector<std::string> files;  // the JSON reports' files, in order
    std::string err;
  };
  const std::string refused = "vantorel: tree/pipe: " + std::string(kNotRegular) + "\n";
  const Case cases[] = {
      {{"scan", "--db", kDatabase, "--json", "-j", "1", "tree/a.bin", "tree/pipe", "tree/z.bin"},
       1,
       {"tree/a.bin", "tree/pipe", "tree/z.bin"},
       refused},
      {{"scan", "--db", kDatabase, "--json", "-j", "3", "tree/a.bin", "tree/pipe", "tree/z.bin"},
       1,
       {"tree/a.bin", "tree/pipe", "tree/z.bin"},
       refused},
      // A walk takes regular files only; a FIFO among them is passed over.
      {{"scan", "--db", kDatabase, "--json", "-r", "tree"}, 0, {"tree/a.bin", "tree/z.bin"}, ""},
      {{"scan", "--db", "tree/pipe", "--json", "tree/a.bin"}, 1, {}, ""},
      {{"groups", "--db", "tree/pipe"}, 1, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Finished run = RunAtMost(c.arguments, Root(), false);
    ASSERT_TRUE(run.inTime) << "still waiting after 20 s";
    EXPECT_EQ(ExitCode(run), c.exitCode) << run.status << "\n" << run.err;
    std::vector<std::string> files;
    for (const std::string& line : Lines(run.out)) files.push_back(FileOf(line));
    if (c.arguments[0] == "scan") {
      EXPECT_EQ(files, c.files) << run.out;
    }
    if (c.arguments[2] == "tree/pipe") {
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err.rfind("vantorel: tree/pipe: ", 0), 0u) << run.err;
    } else {
      EXPECT_EQ(run.err, c.err);
    }
  }
}

TEST_F(WaitingInputsTest, AClosedStandardInputIsAnErrorNotAnEmptyText) {
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  // Not "identifier "name" not found" or "the file is empty", as if nothing had been read.
  const Case cases[] = {
      {{"check", "-"}, "vantorel: cannot read <stdin>: standard input is closed\n"},
      {{"add", "--db", "new.mvt", "-"}, "vantorel: cannot read <stdin>: standard input is closed\n"},
      {{"scan", "--db", kDatabase, "-"}, "vantorel: <stdin>: standard input is closed\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Finished run = RunAtMost(c.arguments, Root(), true);
    ASSERT_TRUE(run.inTime);
    EXPECT_EQ(ExitCode(run), 1) << run.status << "\n" << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_FALSE(Exists("new.mvt"));
}

TEST_F(WaitingInputsTest, AFileOfFourGibibytesIsRefusedWithItsReasonBeforeAnyRead) {
  Write("a.bin", PlainFile());
  // Sparse: no disk is used, and a program that mapped or read it would take seconds.
  const int fd = open((Root() + "/huge.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  const bool sized = ftruncate(fd, off_t{1} << 32) == 0;
  close(fd);
  if (!sized) GTEST_SKIP() << "the scratch file system takes no 4 GiB file";
  const Finished json = RunAtMost({"scan", "--db", kDatabase, "--json", "huge.bin", "a.bin"}, Root(), false);
  ASSERT_TRUE(json.inTime);
  EXPECT_EQ(ExitCode(json), 1) << json.err;
  const std::vector<std::string> lines = Lines(json.out);
  ASSERT_EQ(lines.size(), 2u) << json.out;
  std::string error;
  const std::optional<JsonValue> refused = ReadJson(lines[0], error);
  ASSERT_TRUE(refused.has_value()) << error;
  ASSERT_NE(refused->Find("error"), nullptr) << lines[0];
  EXPECT_EQ(refused->Find("error")->Find("code")->text, "too-large");
  EXPECT_EQ(FileOf(lines[1]), "a.bin");
  EXPECT_EQ(json.err, "vantorel: huge.bin: 4 GiB or larger: not supported\n");
}

}  // namespace
}  // namespace vantorel::testing
