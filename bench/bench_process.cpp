/*
 * Spawns a child with its output redirected, collects it with wait4 and reports exit status, wall
 * time and peak memory. Both runners share Start and Wait; the line reader also drains a pipe
 * between the two. A child that could not be spawned leaves the result at its defaults, with
 * started false.
 */
#include "bench/bench_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

extern char** environ;

namespace vantorel::bench {
namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Starts the program with stdout to `outFd` (or /dev/null when -1) and stderr to
// /dev/null. Returns the child's pid, or -1.
pid_t Start(const std::vector<std::string>& argv, int outFd) {
  std::vector<char*> args;
  // The pointers refer to the caller's strings, which must stay alive until the spawn returns.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // posix_spawnp returns an error number rather than setting errno, so anything but 0 means no
  // child.
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

int Wait(pid_t pid, long& maxRssKiB) {
  int status = 0;
  struct rusage usage {};
  // A signal can interrupt wait4, hence the loop.
  while (wait4(pid, &status, 0, &usage) < 0) {
  }
  maxRssKiB = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ProcessRun RunQuiet(const std::vector<std::string>& argv) {
  ProcessRun run;
  const double start = Now();
  const pid_t pid = Start(argv, -1);
  if (pid < 0) return run;
  run.started = true;
  run.exitStatus = Wait(pid, run.maxRssKiB);
  run.seconds = Now() - start;
  return run;
}

ProcessRun RunReadingLines(const std::vector<std::string>& argv, const std::function<void(const std::string&)>& line) {
  ProcessRun run;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  const double start = Now();
  const pid_t pid = Start(argv, pipeFds[1]);
  // The parent must drop its write end, or the read loop would never see end of file after the
  // child exits.
  close(pipeFds[1]);
  if (pid < 0) {
    close(pipeFds[0]);
    return run;
  }
  run.started = true;
  FILE* in = fdopen(pipeFds[0], "r");
  std::string current;
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
    for (std::size_t i = 0; i < got; ++i) {
      if (buffer[i] == '\n') {
        line(current);
        current.clear();
      } else {
        current += buffer[i];
      }
    }
  }
  // Output that does not end in a newline still delivers its last line.
  if (!current.empty()) line(current);
  std::fclose(in);
  // Reaped only after the pipe is drained: a child blocked on a full pipe would never exit. The
  // measured time therefore includes the callback's work.
  run.exitStatus = Wait(pid, run.maxRssKiB);
  run.seconds = Now() - start;
  return run;
}

// Reads the output to its end instead of stopping at the first line, so the child never writes to
// a closed pipe.
std::string FirstLineOf(const std::vector<std::string>& argv) {
  std::string first;
  bool have = false;
  RunReadingLines(argv, [&](const std::string& l) {
    if (!have) first = l, have = true;
  });
  return first;
}

}  // namespace vantorel::bench
