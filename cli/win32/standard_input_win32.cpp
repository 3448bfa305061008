/*
 * Drains standard input into the caller's string, at most 64 KiB per read, until end, error or
 * limit.
 */
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/standard_input.h"

namespace vantorel::cli {

InputRead ReadStandardInput(std::string& out, std::uint64_t limit, std::string& errorText) {
  const int fd = _fileno(stdin);
  if (fd < 0) return InputRead::Closed;
  // Text mode would turn CR LF into LF and stop at Ctrl+Z.
  _setmode(fd, _O_BINARY);
  char buffer[1 << 16];
  for (;;) {
    const int n = _read(fd, buffer, sizeof buffer);
    if (n == 0) return InputRead::Ok;
    if (n < 0) {
      if (errno == EBADF) return InputRead::Closed;
      errorText = std::strerror(errno);
      return InputRead::Failed;
    }
    // Bytes already in `out` count towards the limit; the chunk that would pass it is dropped,
    // earlier ones stay.
    if (out.size() + static_cast<std::size_t>(n) > limit) return InputRead::TooLarge;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace vantorel::cli
