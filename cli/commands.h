// The commands of the command line. Each prints results to standard output and errors
// to standard error, and returns the exit status: 0 success, 1 a file, database or
// definition error, 2 wrong usage.
#pragma once

#include "cli/options.h"

namespace vantorel::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

int RunScan(const Options& options);
int RunCheck(const Options& options);
int RunAdd(const Options& options);
int RunShow(const Options& options);
int RunGroups(const Options& options);

// The database the options name, or the one beside the executable.
std::string DatabasePath(const Options& options);
// Prints a message-table text (code page 1251) as UTF-8 to standard error.
void PrintMessage(const char* prefix, const char* cp1251Text);

}  // namespace vantorel::cli
