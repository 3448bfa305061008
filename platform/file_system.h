// File operations beyond mapping that the core needs: replacing a file by another in
// one step, removing, testing existence, and the program's own path. Paths are
// NUL-terminated 8-bit text (code page 1251 on Windows). Safe from any thread.
#pragma once

#include <string>

namespace vantorel {

// Moves `from` over `to`, replacing it in one step (rename on POSIX, MoveFileExA with
// MOVEFILE_REPLACE_EXISTING on Windows). False, with both files as they were, on failure.
bool MoveFileReplacing(const char* from, const char* to);
// Renames `from` to `to` only if `to` does not exist yet.
bool RenameFileNoReplace(const char* from, const char* to);
bool RemoveFile(const char* path);
bool FileExists(const char* path);
// Full path of the running executable, or an empty string when it cannot be had.
std::string ModulePath();

}  // namespace vantorel
