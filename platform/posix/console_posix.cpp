#include <unistd.h>

#include <cstdio>

#include "platform/console.h"
#include "platform/cp1251.h"

namespace vantorel {

void PrepareConsoleOutput() {}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

bool ArgumentToCp1251(const char* argument, std::string& out) {
  std::size_t bad = 0;
  return Utf8ToCp1251(argument, out, bad);
}

std::string PathToUtf8(const char* path) { return path; }

}  // namespace vantorel
