// printf into a std::string, measured first so that a text of any length (a long group,
// block or file name) comes out whole. Checked at compile time as the build's printf:
// mingw's own (which knows %zu) in the Windows build. Pure functions.
#pragma once

#include <string>

#ifdef __MINGW_PRINTF_FORMAT
#define VANTOREL_PRINTF(formatAt, firstAt) __attribute__((format(__MINGW_PRINTF_FORMAT, formatAt, firstAt)))
#else
#define VANTOREL_PRINTF(formatAt, firstAt) __attribute__((format(printf, formatAt, firstAt)))
#endif

namespace vantorel::cli {

// Appends the formatted text to `out`.
void Appendf(std::string& out, const char* format, ...) VANTOREL_PRINTF(2, 3);
// The formatted text.
std::string Format(const char* format, ...) VANTOREL_PRINTF(1, 2);

}  // namespace vantorel::cli
