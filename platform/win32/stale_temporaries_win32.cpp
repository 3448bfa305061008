// Removing the temporary files that writers killed in the middle of a save left beside
// a database. A file goes only when its name is the target's followed by ".PID.N.tmp"
// (PID and N in hexadecimal, as a save names it), it is a plain file (no folder, no
// reparse point, not read-only), the process of that PID is gone, and it can be
// deleted: a writer holds its file open without sharing from the moment it makes it,
// so a file still being written cannot be.
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/file_replace.h"
#include "platform/win32/path_text_win32.h"

namespace vantorel {
namespace {

bool Hexadecimal(std::string_view text) {
  if (text.empty() || text.size() > 8) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The writer's process id when `name` is `base` followed by ".PID.N.tmp", else 0.
DWORD WriterOf(std::string_view name, std::string_view base) {
  if (!name.starts_with(base) || !name.ends_with(".tmp")) return 0;
  std::string_view rest = name.substr(base.size(), name.size() - base.size() - 4);
  if (!rest.starts_with('.')) return 0;
  rest.remove_prefix(1);
  const std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos || !Hexadecimal(rest.substr(0, dot)) || !Hexadecimal(rest.substr(dot + 1)))
    return 0;
  return static_cast<DWORD>(std::stoul(std::string(rest.substr(0, dot)), nullptr, 16));
}

// False only when no process has the id (one that cannot be opened exists).
bool ProcessExists(DWORD id) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (process == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool running = !GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
  CloseHandle(process);
  return running;
}

}  // namespace

int RemoveStaleTemporaries(const char* path) {
  const std::string target = ResolveLinks(path);
  const std::size_t slash = target.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::wstring pattern = WidePath(target + ".*.tmp");
  if (pattern.empty()) return 0;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int removed = 0;
  do {
    constexpr DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY;
    if ((found.dwFileAttributes & kNotPlain) != 0) continue;
    std::string name;
    if (!PathFromWide(found.cFileName, name)) continue;
    const DWORD writer = WriterOf(name, base);
    if (writer == 0 || writer == GetCurrentProcessId() || ProcessExists(writer)) continue;
    if (DeleteFileW(WidePath(folder + name).c_str())) ++removed;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return removed;
}

}  // namespace vantorel
