/*
 * Supplies the console program's name as a string with static lifetime.
 */
#include "cli/program_name.h"

namespace vantorel::cli {

const char* ProgramName() { return "vantorel-cli"; }

}  // namespace vantorel::cli
