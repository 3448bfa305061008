/*
 * Converts between the ANSI code page of the program's paths and the wide text of Windows, and
 * fetches system messages as UTF-8. Narrow serves both paths and messages, taking the code page as
 * an argument. Each conversion calls the system twice, first for the length, then to fill a string
 * of that size.
 */
#include "cli/win32/wide_text.h"

#include <windows.h>

namespace vantorel::cli {
namespace {

constexpr UINT kPathCodePage = CP_ACP;

std::string Narrow(const wchar_t* wide, int length, UINT codePage, bool& lossless) {
  lossless = true;
  if (length == 0) return {};
  BOOL defaulted = FALSE;
  // WideCharToMultiByte fails for CP_UTF8 unless this pointer is null, so for UTF-8 substitutions
  // go unreported and `lossless` stays true.
  BOOL* usedDefault = codePage == CP_UTF8 ? nullptr : &defaulted;
  const int n = WideCharToMultiByte(codePage, 0, wide, length, nullptr, 0, nullptr, usedDefault);
  if (n <= 0) {
    lossless = false;
    return {};
  }
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(codePage, 0, wide, length, out.data(), n, nullptr, usedDefault);
  // The system sets the flag when it put the default character in place of one the code page
  // lacks.
  lossless = defaulted == FALSE;
  return out;
}

}  // namespace

std::wstring WideFromPath(const std::string& path) {
  if (path.empty()) return {};
  // With MB_ERR_INVALID_CHARS a byte sequence invalid in the code page fails the call, giving an
  // empty result, instead of being silently replaced.
  const int n = MultiByteToWideChar(kPathCodePage, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()),
                                    nullptr, 0);
  if (n <= 0) return {};
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(kPathCodePage, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), out.data(), n);
  return out;
}

bool PathFromWide(const std::wstring& wide, std::string& path) {
  bool lossless = true;
  path = Narrow(wide.data(), static_cast<int>(wide.size()), kPathCodePage, lossless);
  // `path` has been overwritten even when the answer is false.
  return lossless && (wide.empty() || !path.empty());
}

std::string SystemErrorText(unsigned long error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string out;
  if (n != 0 && text != nullptr) {
    bool lossless = true;
    out = Narrow(text, static_cast<int>(n), CP_UTF8, lossless);
  }
  if (text != nullptr) LocalFree(text);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
    out.pop_back();
  if (out.empty()) out = "system error " + std::to_string(error);
  return out;
}

}  // namespace vantorel::cli
