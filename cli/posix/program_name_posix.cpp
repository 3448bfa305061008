/*
 * Names the POSIX build with a static string callers never free.
 */
#include "cli/program_name.h"

namespace vantorel::cli {

const char* ProgramName() { return "vantorel"; }

}  // namespace vantorel::cli
