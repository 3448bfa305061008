// vantorel: the command-line front end over the core library.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/options.h"
#include "platform/alert.h"
#include "platform/console.h"

int main(int argc, char** argv) {
  using namespace vantorel::cli;
  vantorel::PrepareConsoleOutput();
  // The store's out-of-memory report is a line on standard error here, never a box.
  vantorel::SetOutOfMemoryReporter([] { std::fputs("vantorel: out of memory\n", stderr); });
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "vantorel: %s\n\n%s", error.c_str(), kUsage);
    return kExitUsage;
  }
  if (options.command == "help") return std::fputs(kUsage, stdout), kExitOk;
  if (options.command == "version") return std::puts("vantorel 1.0"), kExitOk;
  if (options.command == "scan") return RunScan(options);
  if (options.command == "check") return RunCheck(options);
  if (options.command == "add") return RunAdd(options);
  if (options.command == "show") return RunShow(options);
  return RunGroups(options);
}
