// fork and exec rather than posix_spawn: the child has to change directory first, and
// the portable spawn interface has no action for that.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "tests/cli/child_process.h"
#include "tests/test_support.h"

namespace vantorel::testing {
namespace {

std::string FileText(const std::string& path) {
  const Bytes bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// The caller's environment with `changes` applied, as execve takes it.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) entries.emplace_back(*e);
  for (const std::string& change : changes) {
    // A change with '=' sets a variable and one without only removes it: "LANG=C" replaces any
    // LANG entry, "LC_ALL" just drops it. With no '=', find gives npos and substr takes the whole
    // string.
    const std::string name = change.substr(0, change.find('='));
    // The '=' is part of the comparison, so changing LANG leaves LANGUAGE=... alone.
    std::erase_if(entries, [&](const std::string& entry) { return entry.compare(0, name.size() + 1, name + "=") == 0; });
    if (change.find('=') != std::string::npos) entries.push_back(change);
  }
  return entries;
}

}  // namespace

ChildResult RunChild(const ChildRun& run) {
  ChildResult result;
  // The streams go through files, not pipes, so a child that writes a lot never blocks while the
  // parent is still in waitpid.
  TempDir captures;
  const std::string inPath = captures.Path("stdin");
  const std::string outPath = captures.Path("stdout");
  const std::string errPath = captures.Path("stderr");
  WriteFileText(inPath, run.input);

  // Both pointer arrays are built before fork, because allocating memory in the child is not
  // async-signal-safe. They only borrow the strings of run and environment, which must stay alive
  // and unchanged until execve.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(run.program.c_str()));
  for (const std::string& argument : run.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const std::vector<std::string> environment = ChildEnvironment(run.environment);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) {
    result.startError = std::string("fork: ") + std::strerror(errno);
    return result;
  }
  if (pid == 0) {
    // Only async-signal-safe calls from here to exec.
    const int in = open(inPath.c_str(), O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    // Comes after the opens, so the capture paths are resolved in the caller's directory, but a
    // relative program path is resolved in the new one.
    if (!run.workingDirectory.empty() && chdir(run.workingDirectory.c_str()) != 0) _exit(126);
    // Limits are set in the child so that the parent keeps its own; 0 leaves the inherited limit.
    // Soft and hard values are equal, so an unprivileged child cannot raise them again.
    if (run.addressSpaceLimit != 0) {
      const rlimit limit{static_cast<rlim_t>(run.addressSpaceLimit), static_cast<rlim_t>(run.addressSpaceLimit)};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    }
    if (run.fileSizeLimit != 0) {
      const rlimit limit{static_cast<rlim_t>(run.fileSizeLimit), static_cast<rlim_t>(run.fileSizeLimit)};
      // The captured stdout and stderr are regular files, so this limit covers them too. Writing
      // past it raises SIGXFSZ, which by default ends the child.
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    // Searches no PATH and returns only on failure, which the next line turns into 127.
    execve(run.program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  // A signal handled by the parent can interrupt the wait, which is then simply repeated.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      result.startError = std::string("waitpid: ") + std::strerror(errno);
      return result;
    }
  }
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    // The shell's convention: a child ended by SIGKILL (9) gives 137.
    result.exitCode = 128 + WTERMSIG(status);
  }
  // A program that itself exits with 126 or 127 is reported as not started too.
  if (result.exitCode == 126 || result.exitCode == 127) {  // the codes the child's setup uses
    result.exitCode = -1;
    result.startError = "the child could not redirect its streams or run " + run.program;
  }
  result.out = FileText(outPath);
  result.err = FileText(errPath);
  return result;
}

}  // namespace vantorel::testing
