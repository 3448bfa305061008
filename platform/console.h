// What the command line needs from the console: UTF-8 output, whether standard error is
// a terminal, and how to read arguments, whose encoding differs by platform (UTF-8 on
// POSIX systems, the ANSI code page on Windows). Call from the main thread.
#pragma once

#include <string>

namespace vantorel {

// Makes the console show UTF-8 output (Windows); nothing elsewhere.
void PrepareConsoleOutput();
bool StandardErrorIsTerminal();
// A command-line argument as code page 1251 text (for group names). False when it
// holds a character the code page lacks.
bool ArgumentToCp1251(const char* argument, std::string& out);
// A path as given on the command line, as UTF-8 for printing.
std::string PathToUtf8(const char* path);

}  // namespace vantorel
