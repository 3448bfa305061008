/*
 * Answers questions about Windows paths: what stands at one, whether it opens for reading, what a
 * folder holds, which names a wildcard matches. Paths arrive as narrow strings and pass through
 * WidePath to the wide calls; found names return through PathFromWide, and those it refuses are
 * left out. LookAt, ProbeOpen and ListFolder share one test for denied access, so a sharing
 * violation counts as denied in all three. The state kept between calls is LookAt's counter for
 * files without an identity.
 */
#include <windows.h>

#include <algorithm>

#include "cli/file_facts.h"
#include "cli/win32/system_error_text.h"
#include "platform/win32/path_text_win32.h"

namespace vantorel::cli {
namespace {

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
         error == ERROR_BAD_NETPATH;
}

bool IsDenied(DWORD error) { return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION; }

// The file's volume and index, which two names of one file share. False when it cannot
// be opened to ask (a folder needs FILE_FLAG_BACKUP_SEMANTICS to be opened at all).
bool Identity(const std::wstring& path, std::uint64_t& device, std::uint64_t& fileId) {
  // Access 0 asks for neither reading nor writing, which is enough to query the identity. Without
  // FILE_FLAG_OPEN_REPARSE_POINT the open follows a link, so a link gets the identity of its
  // target.
  HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  if (!known) return false;
  device = info.dwVolumeSerialNumber;
  fileId = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  return true;
}

}  // namespace

PathFacts LookAt(const std::string& path) {
  PathFacts facts;
  const std::wstring wide = WidePath(path);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (wide.empty() || !GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
    // Read before SystemErrorText runs, as its own system calls may change the last error.
    const DWORD error = GetLastError();
    facts.kind = IsMissing(error) || wide.empty() ? PathKind::Missing : PathKind::Unreachable;
    facts.permissionDenied = IsDenied(error);
    facts.errorText = SystemErrorText(error);
    return facts;
  }
  // These attributes are the link's own, not its target's. The flag is kept apart from the kind,
  // so a link to a folder is both isLink and Folder.
  facts.isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    facts.kind = PathKind::Folder;
  } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) {
    facts.kind = PathKind::Special;
  } else {
    facts.kind = PathKind::File;
  }
  facts.size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  if (!Identity(wide, facts.device, facts.fileId)) {
    // No identity to be had: a value of its own, so the file is never taken for another.
    static std::uint64_t unknown = 0;
    // Volume serials have 32 bits, so 64 one bits match no real device, and the atomic count keeps
    // two such files apart even across threads.
    facts.device = ~std::uint64_t{0};
    facts.fileId = InterlockedIncrement64(reinterpret_cast<volatile LONG64*>(&unknown));
  }
  return facts;
}

OpenProbe ProbeOpen(const std::string& path, std::string& systemText) {
  // The same sharing as the scan's own open, so a file the scan could not share is
  // told apart from one it could not map.
  HANDLE handle = CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    systemText = SystemErrorText(error);
    return IsDenied(error) ? OpenProbe::Denied : OpenProbe::Failed;
  }
  CloseHandle(handle);
  return OpenProbe::Opened;
}

// Gives bare names without the folder, in byte order whatever order the file system lists them in.
bool ListFolder(const std::string& folder, std::vector<std::string>& names, std::string& errorText,
                bool& permissionDenied) {
  names.clear();
  std::wstring pattern = WidePath(folder);
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return true;  // an empty folder (no "." on some file systems)
    errorText = SystemErrorText(error);
    permissionDenied = IsDenied(error);
    return false;
  }
  DWORD error = ERROR_NO_MORE_FILES;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    std::string path;
    if (!PathFromWide(name, path)) continue;  // a name this program's paths cannot carry
    names.push_back(std::move(path));
  } while (FindNextFileW(search, &found) || (error = GetLastError()) != ERROR_NO_MORE_FILES);
  FindClose(search);
  if (error != ERROR_NO_MORE_FILES) {
    errorText = SystemErrorText(error);
    permissionDenied = IsDenied(error);
    return false;
  }
  std::sort(names.begin(), names.end());
  return true;
}

std::vector<std::string> ExpandOperand(const std::string& operand) {
  const std::size_t nameAt = operand.find_last_of("/\\:") + 1;  // 0 when there is no folder
  if (operand.find_first_of("*?", nameAt) == std::string::npos) return {operand};
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(WidePath(operand).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return {operand};
  std::vector<std::string> names;
  do {
    const std::wstring name = found.cFileName;
    std::string path;
    if (name != L"." && name != L".." && PathFromWide(name, path)) names.push_back(std::move(path));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  if (names.empty()) return {operand};
  std::sort(names.begin(), names.end());
  for (std::string& name : names) name.insert(0, operand, 0, nameAt);
  return names;
}

// A folder that already ends in a separator keeps it: src/ and a.exe give src/a.exe, while src
// gives src\a.exe. An empty folder gives the name alone.
std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + "\\" + name;
}

}  // namespace vantorel::cli
