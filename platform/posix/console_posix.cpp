#include <unistd.h>

#include "platform/console.h"

namespace vantorel {

ConsoleWrite WriteToConsole(std::FILE*, std::string_view) { return ConsoleWrite::NotConsole; }

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

}  // namespace vantorel
