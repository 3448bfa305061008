#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/fault_injection.h"
#include "platform/file_replace.h"
#include "platform/write_in_chunks.h"
#include "platform/win32/path_text_win32.h"

namespace vantorel {
namespace {

std::atomic<unsigned> temporaryCounter{0};

// A new file beside `target` under a name no other writer uses; CREATE_NEW refuses
// anything already there. INVALID_HANDLE_VALUE when none can be made.
HANDLE CreateTemporary(const std::string& target, std::string& name) {
  if (CheckFault(FaultPoint::Create)) return INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%lx.%x.tmp", static_cast<unsigned long>(GetCurrentProcessId()),
                  temporaryCounter.fetch_add(1));
    name = target + suffix;
    HANDLE file = CreateFileW(WidePath(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return INVALID_HANDLE_VALUE;
  }
  return INVALID_HANDLE_VALUE;
}

ReplaceOutcome WriteAll(HANDLE file, std::span<const std::uint8_t> bytes) {
  return WriteInChunks(bytes, [file](const std::uint8_t* data, std::size_t size, std::size_t& written) {
    DWORD wrote = 0;
    if (!WriteFile(file, data, static_cast<DWORD>(size), &wrote, nullptr)) {
      const DWORD error = GetLastError();
      return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? ReplaceOutcome::DiskFull
                                                                         : ReplaceOutcome::CannotWrite;
    }
    written = wrote;
    return ReplaceOutcome::Replaced;
  });
}

// MoveFileExW over a file another process is reading fails with a sharing error for
// as long as that reader holds it; readers hold it briefly, so a few tries follow.
bool MoveOver(const std::string& from, const std::string& to) {
  const std::wstring wideFrom = WidePath(from);
  const std::wstring wideTo = WidePath(to);
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD error = GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED && error != ERROR_LOCK_VIOLATION)
      return false;
    Sleep(10);
  }
  return false;
}

}  // namespace

// Links are rare on Windows and MoveFileExW replaces the link itself; the path is used
// as given.
std::string ResolveLinks(const char* path) { return path; }

ReplaceOutcome ReplaceFileContents(const char* path, std::span<const std::uint8_t> bytes) {
  const std::string target = ResolveLinks(path);
  std::string temporary;
  HANDLE file = CreateTemporary(target, temporary);
  if (file == INVALID_HANDLE_VALUE) return ReplaceOutcome::CannotCreate;
  ReplaceOutcome outcome = WriteAll(file, bytes);
  if (outcome == ReplaceOutcome::Replaced && (CheckFault(FaultPoint::Flush) || !FlushFileBuffers(file)))
    outcome = ReplaceOutcome::CannotFlush;
  if (!CloseHandle(file) && outcome == ReplaceOutcome::Replaced) outcome = ReplaceOutcome::CannotWrite;
  if (outcome == ReplaceOutcome::Replaced) {
    // A read-only database stays read-only; the attribute would also stop the rename.
    const DWORD attributes = GetFileAttributesW(WidePath(target).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
      outcome = ReplaceOutcome::CannotRename;
  }
  if (outcome == ReplaceOutcome::Replaced && (CheckFault(FaultPoint::Rename) || !MoveOver(temporary, target)))
    outcome = ReplaceOutcome::CannotRename;
  if (outcome != ReplaceOutcome::Replaced) DeleteFileW(WidePath(temporary).c_str());
  return outcome;
}

}  // namespace vantorel
