// How this program's path strings are encoded on Windows, and the one conversion from
// such a path to the UTF-16 text the wide file API takes. The dialog's paths come from
// the ANSI open-file dialog, so they are ANSI code page text (the default); the console
// program takes its arguments as UTF-16 and hands the core UTF-8, and says so once, at
// the start of main, before any other thread runs. Every Windows file call of the
// program goes through WidePath. Windows only; safe from any thread once set.
#pragma once

#include <string>
#include <string_view>

namespace vantorel {

enum class PathEncoding {
  Ansi,  // the ANSI code page (1251 for this program)
  Utf8,
};

// Sets the encoding of every path string from now on.
void SetPathEncoding(PathEncoding encoding);
PathEncoding CurrentPathEncoding();

// `text` (in the current path encoding) as UTF-16, unchanged otherwise. Empty when it is
// empty or is not valid text of that encoding.
std::wstring WideText(std::string_view text);
// A path for the wide file calls: WideText(path), or, when the absolute path is too long
// for the plain calls, its absolute \\?\ form (\\?\UNC\ for a share). Empty when the
// path cannot be converted; no file call can then succeed with it.
std::wstring WidePath(std::string_view path);
// A wide name (from FindFirstFileW, GetModuleFileNameW) as a path string of the current
// encoding. False, with `path` unspecified, when the name holds a character that
// encoding cannot carry.
bool PathFromWide(std::wstring_view wide, std::string& path);

}  // namespace vantorel
