#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "cli/broken_pipe.h"

namespace vantorel::cli {

bool IsBrokenPipe(int error) { return error == EPIPE; }

void EndForBrokenPipe() {
  // Reached when SIGPIPE was ignored (inherited so): restore its default and take it.
  signal(SIGPIPE, SIG_DFL);
  raise(SIGPIPE);
  _exit(128 + SIGPIPE);
}

}  // namespace vantorel::cli
