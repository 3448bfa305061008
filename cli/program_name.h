// The name the command line gives itself in its usage and hints: vantorel, and in the
// Windows build vantorel-cli (vantorel.exe is the dialog there).
#pragma once

namespace vantorel::cli {

const char* ProgramName();

}  // namespace vantorel::cli
