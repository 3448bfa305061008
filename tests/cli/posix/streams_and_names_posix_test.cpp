// What only a POSIX system lets a test set up: a list of names fed through a pipe while
// the reports are read (streaming), a first input that keeps the others waiting for their
// turn (standard input left open, the files opened behind it seen through inotify), a reader that has gone (broken pipe), a device that
// is full, entries the user may not read, symbolic links in a walk, file names with
// control characters or bytes that are not UTF-8, and the locale's choice of language.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "cli/ordered_runner.h"
#include "tests/cli/json_reader.h"
#include "tests/cli/scan_fixtures.h"
#include "tests/pe_builder.h"

namespace vantorel::testing {
namespace {

// A running vantorel with the given descriptors as its standard streams (-1: /dev/null),
// English, in `directory`; `inChild` runs in the child just before exec. The caller's
// pipes are made close-on-exec, so the child holds no end it was not given.
pid_t Start(const std::vector<std::string>& arguments, const std::string& directory, int in, int out, int err,
            const std::function<void()>& inChild = {}) {
  std::vector<std::string> all = {VANTOREL_CLI_PATH};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int null = open("/dev/null", O_RDWR);
  if (dup2(in >= 0 ? in : null, 0) < 0 || dup2(out >= 0 ? out : null, 1) < 0 || dup2(err >= 0 ? err : null, 2) < 0)
    _exit(126);
  if (chdir(directory.c_str()) != 0) _exit(126);
  unsetenv("LC_MESSAGES");
  setenv("LC_ALL", "C", 1);
  if (inChild) inChild();
  execv(argv[0], argv.data());
  _exit(127);
}

int Wait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Reads from `fd` until `text` holds a whole line (or the end), waiting at most 30 s.
// The line without its LF; empty on a timeout or at the end.
std::string ReadLineFrom(int fd, std::string& buffered) {
  for (;;) {
    const std::size_t end = buffered.find('\n');
    if (end != std::string::npos) {
      std::string line = buffered.substr(0, end);
      buffered.erase(0, end + 1);
      return line;
    }
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 30000) <= 0) return {};
    char chunk[4096];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) return {};
    buffered.append(chunk, static_cast<std::size_t>(n));
  }
}

std::string ReadAll(int fd) {
  std::string text;
  char chunk[4096];
  ssize_t n = 0;
  while ((n = read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(n));
  return text;
}

std::string FileOf(const std::string& jsonLine) {
  std::string error;
  const std::optional<JsonValue> value = ReadJson(jsonLine, error);
  if (!value) return "(not JSON: " + error + ") " + jsonLine;
  const JsonValue* file = value->Find("file");
  return file != nullptr ? file->text : "(no file)";
}

class PosixScanTest : public ScanTest {
 protected:
  std::string Root() const { return dir_.root().string(); }
};

TEST_F(PosixScanTest, EachReportAppearsBeforeTheNextNameIsGiven) {
  Write("plain.bin", PlainFile());
  Write("zeros.bin", Bytes(16, 0));
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(std::string("-j ") + jobs);
    int input[2], output[2];
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    const pid_t pid =
        Start({"scan", "--db", kDatabase, "--json", "-j", jobs, "--files-from", "-"}, Root(), input[0], output[1], -1);
    close(input[0]);
    close(output[1]);
    ASSERT_EQ(write(input[1], "plain.bin\n", 10), 10);
    std::string buffered;
    // The list is still open: the report can only come from streaming.
    EXPECT_EQ(FileOf(ReadLineFrom(output[0], buffered)), "plain.bin");
    ASSERT_EQ(write(input[1], "zeros.bin\n", 10), 10);
    EXPECT_EQ(FileOf(ReadLineFrom(output[0], buffered)), "zeros.bin");
    close(input[1]);
    EXPECT_EQ(buffered + ReadAll(output[0]), "");
    close(output[0]);
    const int status = Wait(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
}

// The names of the files opened in one folder, as inotify reports them.
class OpenedFiles {
 public:
  explicit OpenedFiles(const std::string& folder) : fd_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    if (fd_ >= 0 && inotify_add_watch(fd_, folder.c_str(), IN_OPEN) < 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~OpenedFiles() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  // Takes the opens reported within `ms` milliseconds; false when none came.
  bool Wait(int ms) {
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, ms) <= 0) return false;
    alignas(inotify_event) char events[64 * 1024];
    const ssize_t n = read(fd_, events, sizeof events);
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      if (event->len > 0) names_.insert(event->name);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    return n > 0;
  }
  const std::set<std::string>& names() const { return names_; }

 private:
  int fd_;
  std::set<std::string> names_;
};

// Standard input named first, a pipe left open: its report cannot be made, so every file
// after it waits for its turn to be printed. Starts `vantorel scan -j 2 --json ARGS - corpus/NAME...`.
struct HeldHead {
  pid_t pid = -1;
  int input = -1;   // write end of the scan's standard input
  int output = -1;  // read end of its standard output
};

HeldHead StartWithHeldHead(const std::string& root, std::vector<std::string> arguments,
                           const std::vector<std::string>& names) {
  int input[2], output[2];
  if (pipe2(input, O_CLOEXEC) != 0) return {};
  if (pipe2(output, O_CLOEXEC) != 0) return {};
  std::vector<std::string> all = {"scan", "--db", "groups.mvt", "--json", "-j", "2"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  all.push_back("-");
  for (const std::string& name : names) all.push_back("corpus/" + name);
  HeldHead head;
  head.pid = Start(all, root, input[0], output[1], -1);
  close(input[0]);
  close(output[1]);
  head.input = input[1];
  head.output = output[0];
  return head;
}

// Lets the head's report be made (4 bytes, no hits) and returns every report line.
std::vector<std::string> ReleaseHead(HeldHead& head, int& status) {
  const bool written = write(head.input, "abcd", 4) == 4;
  close(head.input);
  const std::string out = ReadAll(head.output);
  close(head.output);
  status = Wait(head.pid);
  if (!written) return {};
  return Lines(out);
}

TEST_F(PosixScanTest, OneInputAtTheHeadHoldsBackThePrintingNotTheOtherScans) {
  // Far more files than the workers' share of a window counted in inputs.
  std::filesystem::create_directories(dir_.root() / "corpus");
  std::vector<std::string> names;
  for (int i = 0; i < 200; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%03d.bin", i);
    names.push_back(name);
    Write(std::string("corpus/") + name, PlainFile());
  }
  OpenedFiles opened(Root() + "/corpus");
  ASSERT_TRUE(opened.ok());
  HeldHead head = StartWithHeldHead(Root(), {}, names);
  ASSERT_GT(head.pid, 0);
  while (opened.names().size() < names.size() && opened.Wait(30000)) {
  }
  // Every file was opened (and scanned) while the head was still being read.
  EXPECT_EQ(opened.names().size(), names.size());
  int status = 0;
  const std::vector<std::string> lines = ReleaseHead(head, status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_EQ(lines.size(), names.size() + 1);
  EXPECT_EQ(FileOf(lines[0]), "<stdin>");
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(FileOf(lines[i + 1]), "corpus/" + names[i]);
}

TEST_F(PosixScanTest, FinishedReportsWaitingForTheirTurnAreBoundedInBytes) {
  // Reports of a few hundred KB each (every hit listed), held below the size that would
  // make them stream: the files behind the head stop being opened once the waiting
  // reports hold the bound, well before the last.
  Bytes hits(32 * 1024, 0);
  for (std::size_t at = 0; at < hits.size(); at += 8) PutValue(hits, at, kV1);
  std::filesystem::create_directories(dir_.root() / "corpus");
  Write("corpus/f000.bin", hits);
  std::vector<std::string> names = {"f000.bin"};
  for (int i = 1; i < 200; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%03d.bin", i);
    names.push_back(name);
    std::filesystem::create_hard_link(dir_.root() / "corpus/f000.bin", dir_.root() / "corpus" / name);
  }
  OpenedFiles opened(Root() + "/corpus");
  ASSERT_TRUE(opened.ok());
  HeldHead head = StartWithHeldHead(Root(), {"--hits"}, names);
  ASSERT_GT(head.pid, 0);
  // Until nothing more is opened for two seconds.
  while (opened.names().size() < names.size() && opened.Wait(2000)) {
  }
  const std::size_t openedWhileHeld = opened.names().size();
  int status = 0;
  const std::vector<std::string> lines = ReleaseHead(head, status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_EQ(lines.size(), names.size() + 1);
  EXPECT_EQ(FileOf(lines[0]), "<stdin>");
  std::size_t shortest = lines[1].size();
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(FileOf(lines[i + 1]), "corpus/" + names[i]);
    shortest = std::min(shortest, lines[i + 1].size());
  }
  ASSERT_LT(shortest + 1, cli::kHeldReportBytes) << "the reports must be held, not streamed";
  // At most the bound's worth of waiting reports, one report past it, and one in the
  // making on each worker; but far more than a window of a few inputs per worker.
  EXPECT_LE(openedWhileHeld, cli::kWaitingReportBytes / (shortest + 1) + 3);
  EXPECT_GT(openedWhileHeld, 16u);
  EXPECT_LT(openedWhileHeld, names.size());
}

TEST_F(PosixScanTest, AReaderThatHasGoneEndsTheScanQuietlyBySigpipe) {
  Bytes many(400000, 0);
  for (std::size_t at = 0; at < many.size(); at += 4) PutValue(many, at, kV1);
  Write("many.bin", many);
  for (bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE default");
    int output[2], errors[2];
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(errors, O_CLOEXEC), 0);
    close(output[0]);  // nobody will read
    const pid_t pid = Start({"scan", "--db", kDatabase, "--hits", "-j", "2", "many.bin", "many.bin"}, Root(), -1,
                            output[1], errors[1], [ignored] {
                              if (ignored) signal(SIGPIPE, SIG_IGN);
                            });
    close(output[1]);
    close(errors[1]);
    const std::string err = ReadAll(errors[0]);
    close(errors[0]);
    const int status = Wait(pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
    EXPECT_EQ(err, "");
  }
}

TEST_F(PosixScanTest, OutputThatCannotBeWrittenIsAnErrorWithItsReason) {
  Write("plain.bin", PlainFile());
  const std::vector<std::vector<std::string>> commands = {
      {"scan", "--db", kDatabase, "plain.bin"},
      {"scan", "--db", kDatabase, "--json", "-j", "2", "plain.bin", "plain.bin"},
      {"groups", "--db", kDatabase},
      {"show", "--db", kDatabase, "Beta"},
      {"--help"},
      {"scan", "--help"},
      {"--version"},
  };
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(::testing::PrintToString(command));
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    int errors[2];
    ASSERT_EQ(pipe2(errors, O_CLOEXEC), 0);
    const pid_t pid = Start(command, Root(), -1, full, errors[1]);
    close(full);
    close(errors[1]);
    const std::string err = ReadAll(errors[0]);
    close(errors[0]);
    const int status = Wait(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(err, "vantorel: cannot write standard output: " + std::string(std::strerror(ENOSPC)) + "\n");
  }
}

// Runs a scan as a user without the rights of the test (nobody, when the test runs as
// root, who may read anything); stdout and stderr collected.
struct Collected {
  int status = 0;
  std::string out, err;
};

Collected RunAsUser(const std::vector<std::string>& arguments, const std::string& directory) {
  int output[2], errors[2];
  Collected result;
  if (pipe2(output, O_CLOEXEC) != 0 || pipe2(errors, O_CLOEXEC) != 0) return result;
  const pid_t pid = Start(arguments, directory, -1, output[1], errors[1], [] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(125);
  });
  close(output[1]);
  close(errors[1]);
  result.out = ReadAll(output[0]);  // small enough for the pipe: stderr is read after
  result.err = ReadAll(errors[0]);
  close(output[0]);
  close(errors[0]);
  result.status = Wait(pid);
  return result;
}

TEST_F(PosixScanTest, UnreadableEntriesAreReportedAndTheWalkGoesOn) {
  std::filesystem::create_directories(dir_.root() / "tree/closed");
  Write("tree/a.bin", PlainFile());
  Write("tree/closed/hidden.bin", PlainFile());
  Write("tree/locked.bin", PlainFile());
  Write("tree/z.bin", Bytes(8, 0));
  for (const char* name : {"", "tree"}) chmod((Root() + "/" + name).c_str(), 0755);
  for (const char* name : {kDatabase, "tree/a.bin", "tree/z.bin"}) chmod((Root() + "/" + name).c_str(), 0644);
  chmod((Root() + "/tree/locked.bin").c_str(), 0);
  chmod((Root() + "/tree/closed").c_str(), 0);
  const Collected run = RunAsUser({"scan", "--db", kDatabase, "--json", "-r", "-j", "2", "tree"}, Root());
  chmod((Root() + "/tree/closed").c_str(), 0755);  // so the scratch folder can go
  ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
  EXPECT_EQ(WEXITSTATUS(run.status), 1) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 4u) << run.out;
  const std::string expectedFiles[] = {"tree/a.bin", "tree/closed", "tree/locked.bin", "tree/z.bin"};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(expectedFiles[i]);
    std::string error;
    const std::optional<JsonValue> report = ReadJson(lines[i], error);
    ASSERT_TRUE(report.has_value()) << error;
    EXPECT_EQ(report->Find("file")->text, expectedFiles[i]);
    const bool refused = i == 1 || i == 2;
    ASSERT_EQ(report->Find("error") != nullptr, refused) << lines[i];
    if (refused) {
      EXPECT_EQ(report->Find("error")->Find("code")->text, "permission-denied");
    }
  }
  EXPECT_EQ(run.err, "vantorel: tree/closed: Permission denied\nvantorel: tree/locked.bin: Permission denied\n");
}

TEST_F(PosixScanTest, LinksInAWalkFilesFollowedFoldersNotEachFileOnce) {
  std::filesystem::create_directories(dir_.root() / "tree/sub");
  Write("tree/a.bin", PlainFile());
  Write("outside.bin", Bytes(8, 0));
  const auto link = [&](const char* target, const char* name) {
    ASSERT_EQ(symlink(target, (Root() + "/" + name).c_str()), 0) << name;
  };
  link("..", "tree/sub/loop");              // a loop: never entered
  link("../a.bin", "tree/sub/again");       // a file already scanned
  link("../outside.bin", "tree/out");       // a file outside the tree: followed
  link("nothing-here", "tree/sub/dangling");  // a link to nothing: reported
  const ChildResult run = Vantorel({"scan", "--db", kDatabase, "--json", "-r", "tree"});
  EXPECT_EQ(run.exitCode, 1) << Describe(run);
  std::vector<std::string> files;
  for (const std::string& line : Lines(run.out)) files.push_back(FileOf(line));
  EXPECT_EQ(files, (std::vector<std::string>{"tree/a.bin", "tree/out", "tree/sub/dangling"}));
  EXPECT_EQ(run.err, std::string("vantorel: tree/sub/dangling: ") + text::kNotFound + "\n");
  // A folder named on the command line is walked even through a link.
  link("tree", "tree-link");
  const ChildResult named = Vantorel({"scan", "--db", kDatabase, "--json", "-r", "tree-link/sub"});
  EXPECT_EQ(named.exitCode, 1) << Describe(named);
  files.clear();
  for (const std::string& line : Lines(named.out)) files.push_back(FileOf(line));
  EXPECT_EQ(files, (std::vector<std::string>{"tree-link/sub/again", "tree-link/sub/dangling"}));
}

TEST_F(PosixScanTest, ControlCharactersAndStrayBytesNeverReachTheTerminalOrTheJsonRaw) {
  // A section name from the scanned file and a file name, each with an escape sequence.
  PeImage image;
  image.sections = {{"\x1b[2J\x07", 0x1000, 0x200, 0x200, 0}};
  Bytes pe = BuildPeImage(image);
  PutValue(pe, 0x210, kV1);
  const std::string evil = "evil\x1b]0;title\x07.exe";
  Write(evil, pe);
  const ChildResult text = Vantorel({"scan", "--db", kDatabase, "--hits", evil, "gone\x1b[8m.bin"});
  EXPECT_EQ(text.exitCode, 1) << Describe(text);
  EXPECT_EQ(text.out.find('\x1b'), std::string::npos) << text.out;
  EXPECT_EQ(text.out.find('\x07'), std::string::npos) << text.out;
  EXPECT_EQ(text.out.rfind("evil\\x1b]0;title\\x07.exe: ", 0), 0u) << text.out;
  EXPECT_NE(text.out.find("\\x1b[2J\\x07"), std::string::npos) << text.out;
  EXPECT_EQ(text.err, std::string("vantorel: gone\\x1b[8m.bin: ") + text::kNotFound + "\n");

  const ChildResult json = Vantorel({"scan", "--db", kDatabase, "--json", "--hits", evil});
  std::string error;
  const std::optional<JsonValue> report = ReadJson(json.out, error);
  ASSERT_TRUE(report.has_value()) << error << json.out;
  EXPECT_EQ(report->Find("file")->text, evil);  // escaped in the JSON text, exact once read
  EXPECT_EQ(report->Find("hits")->items.at(0).Find("section")->text, "\x1b[2J\x07");

  // A name that is not UTF-8: U+FFFD in "file", the bytes in "fileBytes".
  const std::string stray = "\xff\xfe.bin";
  Write(stray, PlainFile());
  for (const char* form : {"--json", "--json-lines"}) {
    SCOPED_TRACE(form);
    const ChildResult run = Vantorel({"scan", "--db", kDatabase, form, stray, "\xc0\xaf.bin"});
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    const std::optional<JsonValue> found = ReadJson(lines[0], error);
    ASSERT_TRUE(found.has_value()) << error << lines[0];
    EXPECT_EQ(found->Find("file")->text, "\xEF\xBF\xBD\xEF\xBF\xBD.bin");
    EXPECT_EQ(found->Find("fileBytes")->text, "fffe2e62696e");
    // An overlong form is no UTF-8 either, also in an error object.
    const std::optional<JsonValue> missing = ReadJson(lines[1], error);
    ASSERT_TRUE(missing.has_value()) << error << lines[1];
    EXPECT_EQ(missing->Find("fileBytes")->text, "c0af2e62696e");
    ASSERT_NE(missing->Find("error"), nullptr);
  }
  const ChildResult shown = Vantorel({"scan", "--db", kDatabase, stray});
  EXPECT_EQ(shown.out.rfind("\\xff\\xfe.bin: 28 bytes", 0), 0u) << shown.out;
}

TEST_F(PosixScanTest, TheLocaleChoosesEnglishOrRussian) {
  struct Case {
    std::vector<std::string> environment;
    bool russian;
  };
  const Case cases[] = {
      {{"LANG=ru_RU.UTF-8"}, true},
      {{"LANG=C", "LC_MESSAGES=ru_RU.UTF-8"}, true},
      {{"LANG=ru_RU.UTF-8", "LC_ALL=en_US.UTF-8"}, false},
      {{"LANG=ru_RU.UTF-8", "LC_MESSAGES=C"}, false},
      {{"LANG=de_DE.UTF-8"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.environment));
    const ChildResult missing = VantorelWith(c.environment, {"scan", "--db", kDatabase, "missing.bin"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, c.russian ? "vantorel: missing.bin: Ошибка при загрузке файла: нет такого файла или каталога\n"
                                     : "vantorel: missing.bin: No such file or directory\n");
    const ChildResult noDatabase = VantorelWith(c.environment, {"groups", "--db", "none.mvt"});
    EXPECT_EQ(noDatabase.err, c.russian ? "vantorel: none.mvt: Не могу загрузить MVT файл\n"
                                        : "vantorel: none.mvt: cannot load the MVT file\n");
  }
}

}  // namespace
}  // namespace vantorel::testing
