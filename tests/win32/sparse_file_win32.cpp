/*
 * Builds the test file through one exclusive handle: ask for sparse storage, write the values,
 * then fix the length. The request comes before the writes so that the gaps between values need
 * not be allocated.
 */
#include <windows.h>
#include <winioctl.h>

#include "tests/win32/sparse_file.h"

namespace vantorel::testing {

bool MakeSparseFile(const std::string& path, std::uint64_t size,
                    const std::vector<std::pair<std::uint64_t, std::uint32_t>>& values) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // Where the file system has sparse files only on request; elsewhere a no-op or refused.
  DWORD unused = 0;
  DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &unused, nullptr);
  bool ok = true;
  for (const auto& [offset, value] : values) {
    // Shifts pick the bytes out lowest first, so 0x11223344 is stored as 44 33 22 11.
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    DWORD written = 0;
    // Once a step fails, ok short-circuits the remaining seeks and writes.
    ok = ok && SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && WriteFile(file, bytes, 4, &written, nullptr) &&
         written == 4;
  }
  LARGE_INTEGER end;
  // Set last, the length cuts or extends the file to exactly size bytes.
  end.QuadPart = static_cast<LONGLONG>(size);
  ok = ok && SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  // Closing comes first in the expression so the handle is released even after a failure.
  return CloseHandle(file) && ok;
}

}  // namespace vantorel::testing
