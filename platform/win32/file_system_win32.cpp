#include <windows.h>

#include <vector>

#include "platform/fault_injection.h"
#include "platform/file_system.h"
#include "platform/win32/path_text_win32.h"

namespace vantorel {

bool MoveFileReplacing(const char* from, const char* to) {
  if (CheckFault(FaultPoint::Rename)) return false;
  return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool RenameFileNoReplace(const char* from, const char* to) {
  return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

bool RemoveFile(const char* path) { return DeleteFileW(WidePath(path).c_str()) != 0; }

bool FileExists(const char* path) {
  const std::wstring wide = WidePath(path);
  return !wide.empty() && GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::FILE* OpenFileForReading(const char* path) {
  const std::wstring wide = WidePath(path);
  return wide.empty() ? nullptr : _wfopen(wide.c_str(), L"rb");
}

std::string ModulePath() {
  // The program may sit in a folder deeper than MAX_PATH; a result that fills the buffer
  // may have been cut, so the buffer grows until it does not.
  std::vector<wchar_t> buffer(MAX_PATH + 1);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size() - 1) {
      std::string path;
      // A folder name the path encoding cannot carry: no path at all rather than a wrong one.
      if (!PathFromWide(std::wstring_view(buffer.data(), n), path)) return {};
      return path;
    }
    if (buffer.size() > 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

// Not told apart here: a list is then read input by input, as from a pipe.
bool ReadsRegularFile(std::FILE*) { return false; }

}  // namespace vantorel
