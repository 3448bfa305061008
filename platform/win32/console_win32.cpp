#include <windows.h>
#include <io.h>

#include <cstdio>

#include "platform/console.h"
#include "platform/cp1251.h"

namespace vantorel {

void PrepareConsoleOutput() { SetConsoleOutputCP(CP_UTF8); }

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

// Arguments arrive in the ANSI code page, which for this program is 1251.
bool ArgumentToCp1251(const char* argument, std::string& out) {
  out = argument;
  return true;
}

std::string PathToUtf8(const char* path) { return Cp1251ToUtf8(path); }

}  // namespace vantorel
