// The whole command line after the platform's entry point: the arguments (UTF-8 on
// every platform, the program name left out) in, the exit status out. No exception
// leaves it: running out of memory anywhere ends the command with "out of memory" and
// status 1. It flushes and checks standard output last.
#pragma once

#include <string>
#include <vector>

namespace vantorel::cli {

int RunProgram(const std::vector<std::string>& arguments);

}  // namespace vantorel::cli
