// What the command line needs from the console: text written to a console window as
// characters, whether standard error is a terminal, and group names from arguments.
// The command line's text is UTF-8 on every platform (the Windows console program turns
// its UTF-16 arguments into UTF-8 at once). Callers serialise their writes.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace vantorel {

enum class ConsoleWrite {
  NotConsole,  // `stream` is a file, a pipe or a terminal that takes the bytes: write them
  Written,
  Failed,
};
// When `stream` (standard output or error) is a Windows console window, flushes what the
// stream holds and writes the UTF-8 `text` to the window as UTF-16, so it shows whatever
// the console's code page; NotConsole otherwise, and always on POSIX systems, whose
// terminals take UTF-8 bytes. Files and pipes get the UTF-8 bytes on every platform.
ConsoleWrite WriteToConsole(std::FILE* stream, std::string_view text);
bool StandardErrorIsTerminal();
// A command-line argument (UTF-8) as code page 1251 text, the encoding the database
// keeps group names in. False when it holds a character the code page lacks or is not
// UTF-8.
bool ArgumentToCp1251(const char* argument, std::string& out);

}  // namespace vantorel
