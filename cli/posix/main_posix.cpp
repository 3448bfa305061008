// vantorel: the command-line front end over the core library. Arguments are taken as
// the bytes given (file names need not be UTF-8).
#include <string>
#include <vector>

#include "cli/program.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments;
  try {
    arguments.assign(argv + 1, argv + argc);
  } catch (...) {
    return 1;
  }
  return vantorel::cli::RunProgram(arguments);
}
