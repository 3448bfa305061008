// vantorel-cli: the console front end over the core library. Its arguments arrive as
// UTF-16 (wmain), whatever the ANSI code page, and reach the core as UTF-8, as on POSIX
// systems; every path is then UTF-8, and the platform layer opens files through the
// wide calls.
#include <windows.h>

#include <string>
#include <vector>

#include "cli/program.h"
#include "platform/win32/path_text_win32.h"

namespace {

// A lone surrogate, which no character is, becomes U+FFFD.
std::string Utf8FromWide(const wchar_t* wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
  out.pop_back();  // the terminating NUL
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  vantorel::SetPathEncoding(vantorel::PathEncoding::Utf8);
  std::vector<std::string> arguments;
  try {
    for (int i = 1; i < argc; ++i) arguments.push_back(Utf8FromWide(argv[i]));
  } catch (...) {
    return 1;
  }
  return vantorel::cli::RunProgram(arguments);
}
