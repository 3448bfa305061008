// vantorel-cli: the console front end over the core library. Arguments arrive in the
// ANSI code page, which for this program is 1251.
#include <string>
#include <vector>

#include "cli/program.h"
#include "platform/console.h"

int main(int argc, char** argv) {
  vantorel::PrepareConsoleOutput();
  std::vector<std::string> arguments;
  try {
    arguments.assign(argv + 1, argv + argc);
  } catch (...) {
    return 1;
  }
  return vantorel::cli::RunProgram(arguments);
}
