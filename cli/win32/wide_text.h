// Conversions between the console program's paths and the wide text of the Windows API,
// and the system's text for an error code. The console program's paths are the 8-bit
// text its arguments arrived in (the ANSI code page). Safe from any thread.
#pragma once

#include <string>

namespace vantorel::cli {

// The path as UTF-16 for the wide API; empty when it cannot be converted.
std::wstring WideFromPath(const std::string& path);
// A wide name as one of this program's paths. False when the name has a character the
// paths cannot carry.
bool PathFromWide(const std::wstring& wide, std::string& path);
// The system's description of `error` (a GetLastError code) as UTF-8, without the line
// end FormatMessage adds.
std::string SystemErrorText(unsigned long error);

}  // namespace vantorel::cli
