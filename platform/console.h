// What the command line needs from the console: output that shows UTF-8 text, whether
// standard error is a terminal, and group names from arguments. The command line's text
// is UTF-8 on every platform (the Windows console program turns its UTF-16 arguments
// into UTF-8 at once). Call from the main thread.
#pragma once

#include <string>

namespace vantorel {

// Makes the console show UTF-8 output (Windows); nothing elsewhere.
void PrepareConsoleOutput();
bool StandardErrorIsTerminal();
// A command-line argument (UTF-8) as code page 1251 text, the encoding the database
// keeps group names in. False when it holds a character the code page lacks or is not
// UTF-8.
bool ArgumentToCp1251(const char* argument, std::string& out);

}  // namespace vantorel
