/*
 * Asks Windows for an error's message, converts it to UTF-8 and trims its end, with the bare
 * number as fallback.
 */
#include "cli/win32/system_error_text.h"

#include <windows.h>

namespace vantorel::cli {

std::string SystemErrorText(unsigned long error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out;
  if (n != 0 && text != nullptr) {
    // The count n leaves out the terminating NUL, so none lands in the result.
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
    if (length > 0) {
      out.resize(static_cast<std::size_t>(length));
      WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), out.data(), length, nullptr,
                          nullptr);
    }
  }
  // FormatMessageW allocated this buffer, so it has to be released with LocalFree.
  if (text != nullptr) LocalFree(text);
  while (!out.empty() &&
         (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
    out.pop_back();
  if (out.empty()) out = "system error " + std::to_string(error);
  return out;
}

}  // namespace vantorel::cli
