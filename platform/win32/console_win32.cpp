#include <windows.h>
#include <io.h>

#include <iterator>

#include "platform/console.h"

namespace vantorel {

namespace {

// Whether a stream's handle is a console is asked of the system once per handle, not for
// every write: a report is written in many small pieces, the answer cannot change while
// the handle is open, and under Wine each question is a round trip to its server. One
// answer is kept per stream; the callers serialise their writes, so no lock is needed.
struct ConsoleAnswer {
  HANDLE handle = INVALID_HANDLE_VALUE;
  bool console = false;
};

bool IsConsole(std::FILE* stream, HANDLE handle) {
  static ConsoleAnswer answers[2];
  ConsoleAnswer& answer = answers[stream == stderr ? 1 : 0];
  if (answer.handle != handle) {
    DWORD mode = 0;
    answer.console = GetConsoleMode(handle, &mode) != 0;
    answer.handle = handle;
  }
  return answer.console;
}

}  // namespace

// UTF-8 bytes written to a console rely on its code page being 65001, which would have
// to be changed for the whole console (and so for the shell after this program), and a
// character split between two writes of the C library's text mode shows as garbage on
// some versions. Characters through WriteConsoleW need neither.
ConsoleWrite WriteToConsole(std::FILE* stream, std::string_view text) {
  // A program started without standard handles has no descriptor there at all (-2).
  const int fd = _fileno(stream);
  if (fd < 0) return ConsoleWrite::NotConsole;
  const intptr_t os = _get_osfhandle(fd);
  HANDLE console = reinterpret_cast<HANDLE>(os);
  if (os == -1 || console == nullptr || !IsConsole(stream, console)) return ConsoleWrite::NotConsole;
  if (text.empty()) return ConsoleWrite::Written;
  if (std::fflush(stream) != 0) return ConsoleWrite::Failed;
  // A buffer of its own, no allocation: the out-of-memory message comes this way too. A
  // chunk ends before a character's continuation bytes, never inside the character.
  wchar_t wide[4096];
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end =
        text.size() - start <= std::size(wide) ? text.size() : start + std::size(wide);
    while (end < text.size() && end > start + 4 &&
           (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
      --end;
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data() + start, static_cast<int>(end - start), wide,
                            static_cast<int>(std::size(wide)));
    if (length <= 0) return ConsoleWrite::Failed;
    DWORD done = 0;
    while (done < static_cast<DWORD>(length)) {
      DWORD written = 0;
      if (!WriteConsoleW(console, wide + done, static_cast<DWORD>(length) - done, &written,
                         nullptr) ||
          written == 0)
        return ConsoleWrite::Failed;
      done += written;
    }
    start = end;
  }
  return ConsoleWrite::Written;
}

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace vantorel
