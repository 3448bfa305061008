#include <windows.h>

#include "platform/fault_injection.h"
#include "platform/file_system.h"

namespace vantorel {

bool MoveFileReplacing(const char* from, const char* to) {
  if (CheckFault(FaultPoint::Rename)) return false;
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool RenameFileNoReplace(const char* from, const char* to) {
  return MoveFileExA(from, to, MOVEFILE_WRITE_THROUGH) != 0;
}

bool RemoveFile(const char* path) { return DeleteFileA(path) != 0; }

bool FileExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

std::string ModulePath() {
  char buffer[MAX_PATH + 1];
  const DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  // A result that fills the buffer may have been cut: treat it as no path at all.
  if (n == 0 || n >= sizeof buffer - 1) return {};
  return std::string(buffer, n);
}

}  // namespace vantorel
