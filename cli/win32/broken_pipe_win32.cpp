#include <cerrno>
#include <cstdlib>

#include "cli/broken_pipe.h"

namespace vantorel::cli {

// The C runtime reports a write into a pipe whose reader has gone as EPIPE, and a few
// versions as EINVAL.
bool IsBrokenPipe(int error) { return error == EPIPE || error == EINVAL; }

void EndForBrokenPipe() { std::_Exit(1); }

}  // namespace vantorel::cli
