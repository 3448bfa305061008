#include <windows.h>
#include <io.h>

#include <cstdio>

#include "platform/console.h"

namespace vantorel {

void PrepareConsoleOutput() { SetConsoleOutputCP(CP_UTF8); }

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace vantorel
