#include <windows.h>

#include <vector>

#include "platform/environment.h"
#include "platform/win32/path_text_win32.h"

namespace vantorel {

// The wide call, as the C library's narrow environment holds the ANSI code page's form,
// which has no place for a name outside it.
std::string EnvironmentValue(const char* name) {
  const std::wstring wideName = WideText(name);
  if (wideName.empty()) return {};
  std::vector<wchar_t> value(256);
  for (;;) {
    const DWORD n =
        GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) return {};
    if (n < value.size()) {
      std::string text;
      return PathFromWide(std::wstring_view(value.data(), n), text) ? text : std::string();
    }
    value.resize(n);  // n is then the size needed, its NUL included
  }
}

}  // namespace vantorel
