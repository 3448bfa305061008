/*
 * Both entry points pass their arguments to one helper, which measures the text and then formats
 * it straight into the string's own storage.
 */
#include "cli/printf_text.h"

#include <cstdarg>
#include <cstdio>

namespace vantorel::cli {
namespace {

void AppendList(std::string& out, const char* format, va_list args) {
  va_list again;
  // Measuring uses up args, so the writing pass needs its own copy.
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  if (n > 0) {
    const std::size_t at = out.size();
    // For "abc", n is 3: four bytes hold text and terminator, then the NUL is dropped.
    out.resize(at + static_cast<std::size_t>(n) + 1);
    std::vsnprintf(out.data() + at, static_cast<std::size_t>(n) + 1, format, again);
    out.resize(at + static_cast<std::size_t>(n));
  }
  va_end(again);
}

}  // namespace

void Appendf(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  AppendList(out, format, args);
  va_end(args);
}

std::string Format(const char* format, ...) {
  std::string out;
  va_list args;
  va_start(args, format);
  AppendList(out, format, args);
  va_end(args);
  return out;
}

}  // namespace vantorel::cli
