#include "platform/win32/path_text_win32.h"

#include <windows.h>

#include <atomic>

#include "platform/win32/long_path_win32.h"

namespace vantorel {
namespace {

std::atomic<PathEncoding> pathEncoding{PathEncoding::Ansi};

UINT CodePage() {
  return pathEncoding.load(std::memory_order_relaxed) == PathEncoding::Utf8 ? CP_UTF8 : CP_ACP;
}

// The plain calls take MAX_PATH characters with the terminating NUL.
constexpr std::size_t kPlainPathLimit = MAX_PATH - 1;

// UTF-8 carries every character, but a name may hold half of a surrogate pair (the file
// system does not check), which no UTF-8 text gives back.
bool HasLoneSurrogate(std::wstring_view wide) {
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const wchar_t c = wide[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF) {
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      return true;
    }
  }
  return false;
}

}  // namespace

void SetPathEncoding(PathEncoding encoding) {
  pathEncoding.store(encoding, std::memory_order_relaxed);
}

PathEncoding CurrentPathEncoding() { return pathEncoding.load(std::memory_order_relaxed); }

std::wstring WideText(std::string_view text) {
  if (text.empty()) return {};
  const UINT codePage = CodePage();
  const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(),
                                         static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(),
                          static_cast<int>(text.size()), wide.data(), length) != length)
    return {};
  return wide;
}

std::wstring WidePath(std::string_view path) {
  std::wstring wide = WideText(path);
  if (wide.empty() || wide.rfind(L"\\\\?\\", 0) == 0) return wide;
  // A relative path grows by the current folder: what counts is the absolute length.
  const DWORD absolute = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (absolute != 0 && absolute <= kPlainPathLimit) return wide;
  return LongPathForm(wide);
}

bool PathFromWide(std::wstring_view wide, std::string& path) {
  path.clear();
  if (wide.empty()) return true;
  const UINT codePage = CodePage();
  if (codePage == CP_UTF8 && HasLoneSurrogate(wide)) return false;
  BOOL defaulted = FALSE;
  // No look-alike in place of a character the ANSI code page lacks: such a name is refused.
  const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL* usedDefault = codePage == CP_UTF8 ? nullptr : &defaulted;
  const int n = WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()),
                                    nullptr, 0, nullptr, usedDefault);
  if (n <= 0 || defaulted) return false;
  path.resize(static_cast<std::size_t>(n));
  if (WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), path.data(),
                          n, nullptr, usedDefault) != n)
    return false;
  return !defaulted;
}

}  // namespace vantorel
