#include <unistd.h>

#include "platform/console.h"

namespace vantorel {

void PrepareConsoleOutput() {}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

}  // namespace vantorel
