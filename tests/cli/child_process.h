// Runs a program as a child process and waits for it: arguments passed as given (no
// shell), standard input from a string, standard output and error captured apart, the
// exit status returned. Captures go through files, so a child that writes a lot never
// blocks on a full pipe. Safe to call from the test thread only.
#pragma once

#include <string>
#include <vector>

namespace vantorel::testing {

struct ChildRun {
  std::string program;                 // absolute path of the executable
  std::vector<std::string> arguments;  // after argv[0]: bytes on POSIX, UTF-8 on Windows
  std::string input;                   // the child's whole standard input
  std::string workingDirectory;        // empty: the caller's
  // Changes to the caller's environment: "NAME=VALUE" sets, "NAME" removes.
  std::vector<std::string> environment;
  // POSIX: the child's address space limit in bytes (RLIMIT_AS), 0 for the caller's.
  unsigned long long addressSpaceLimit = 0;
  // POSIX: the largest file the child may write (RLIMIT_FSIZE; a write past it ends the
  // child with SIGXFSZ), 0 for the caller's.
  unsigned long long fileSizeLimit = 0;
};

struct ChildResult {
  // The exit status; -1 when the child could not be started, 128 + signal number when a
  // signal ended it (POSIX).
  int exitCode = -1;
  std::string out;
  std::string err;
  std::string startError;  // why the child could not be started, when exitCode is -1
};

ChildResult RunChild(const ChildRun& run);

}  // namespace vantorel::testing
