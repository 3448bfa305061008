// Running another program from the benchmark: timed with its output thrown away, or
// with its standard output read line by line. POSIX; call from one thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vantorel::bench {

struct ProcessRun {
  bool started = false;
  int exitStatus = -1;  // the exit code, or -1 when it did not exit normally
  double seconds = 0;   // wall-clock time from start to exit
  long maxRssKiB = 0;   // the child's peak resident memory
};

// Runs argv[0] (looked up on PATH) with its standard output and error sent to
// /dev/null.
ProcessRun RunQuiet(const std::vector<std::string>& argv);
// Runs it and hands every line of its standard output (without the newline) to
// `line`; standard error goes to /dev/null.
ProcessRun RunReadingLines(const std::vector<std::string>& argv, const std::function<void(const std::string&)>& line);
// The first line a program prints, or "" (for version strings).
std::string FirstLineOf(const std::vector<std::string>& argv);

}  // namespace vantorel::bench
