// The commands of the command line. Each prints results to standard output and errors
// to standard error, and returns the exit status: 0 success, 1 a file, database or
// definition error, 2 wrong usage.
#pragma once

#include <string>
#include <string_view>

#include "cli/options.h"

namespace vantorel::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

int RunScan(const Options& options);
int RunCheck(const Options& options);
int RunAdd(const Options& options);
int RunRemove(const Options& options);
int RunShow(const Options& options);
int RunGroups(const Options& options);
int RunHelp(const Options& options);
int RunExport(const Options& options);

// "vantorel: " + text + LF on standard error.
void PrintError(std::string_view text);

}  // namespace vantorel::cli
