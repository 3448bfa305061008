// The system's text for a Windows error code, as UTF-8 for the command line's messages.
// Safe from any thread.
#pragma once

#include <string>

namespace vantorel::cli {

// The system's description of `error` (a GetLastError code) as UTF-8, without the line
// end and full stop FormatMessage adds; "system error N" when it has none.
std::string SystemErrorText(unsigned long error);

}  // namespace vantorel::cli
