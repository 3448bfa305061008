// File operations beyond mapping that the core needs: replacing a file by another in
// one step, removing, testing existence, opening a list to read, and the program's own
// path. Paths are NUL-terminated 8-bit text: bytes on POSIX systems; on Windows the
// encoding platform/win32/path_text_win32.h names (UTF-8 in the console program, the
// ANSI code page in the dialog). Safe from any thread.
#pragma once

#include <cstdio>
#include <string>

namespace vantorel {

// Moves `from` over `to`, replacing it in one step (rename on POSIX, MoveFileExW with
// MOVEFILE_REPLACE_EXISTING on Windows). False, with both files as they were, on failure.
bool MoveFileReplacing(const char* from, const char* to);
// Renames `from` to `to` only if `to` does not exist yet.
bool RenameFileNoReplace(const char* from, const char* to);
bool RemoveFile(const char* path);
bool FileExists(const char* path);
// The file opened for binary reading with the C library (fopen "rb"); null when it
// cannot be opened. The caller closes it with fclose.
std::FILE* OpenFileForReading(const char* path);
// True when `stream` reads a regular file, whose next bytes never wait on a writer (a
// pipe's or a terminal's may). False when it cannot be told.
bool ReadsRegularFile(std::FILE* stream);
// Full path of the running executable, or an empty string when it cannot be had.
std::string ModulePath();

}  // namespace vantorel
