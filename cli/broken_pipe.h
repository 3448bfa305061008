// What a broken pipe means on this platform: whether a failed write's errno says the
// reader has gone, and how the process then ends (quietly, as tools do at the head of
// a closed pipe).
#pragma once

namespace vantorel::cli {

bool IsBrokenPipe(int error);
// Ends the process as a broken pipe conventionally does: SIGPIPE's default action on
// POSIX systems (status 128 + 13 in a shell), exit status 1 on Windows. No message.
[[noreturn]] void EndForBrokenPipe();

}  // namespace vantorel::cli
