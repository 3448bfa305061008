/*
 * Asks Windows for the absolute form of a path and puts the long-path prefix, or its share
 * variant, before it.
 */
#include "platform/win32/long_path_win32.h"

#include <windows.h>

#include <vector>

namespace vantorel {

std::wstring LongPathForm(const std::wstring& path) {
  if (path.empty()) return {};
  if (path.rfind(L"\\\\?\\", 0) == 0) return path;
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return {};
  std::vector<wchar_t> full(needed + 1);
  const DWORD written =
      GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // A result no smaller than the buffer is a required size, not a length: the path grew between
  // the two calls.
  if (written == 0 || written >= full.size()) return {};
  const std::wstring absolute(full.data(), written);
  if (absolute.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + absolute.substr(2);
  return L"\\\\?\\" + absolute;
}

}  // namespace vantorel
