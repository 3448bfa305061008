// Environment variables as the program's 8-bit text: bytes on POSIX systems; on Windows
// the path encoding of platform/win32/path_text_win32.h, so a variable naming a folder
// outside the ANSI code page reaches the console program whole. Safe from any thread
// while nothing changes the environment.
#pragma once

#include <string>

namespace vantorel {

// The value of the variable `name` (ASCII), or an empty string when it is not set or
// cannot be carried by the program's text.
std::string EnvironmentValue(const char* name);

}  // namespace vantorel
