// Making untrusted text safe to print: file names (any bytes on POSIX systems) and texts
// from scanned files (PE section names) or the database. Pure functions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantorel::cli {

// True when every byte of `text` belongs to a well-formed UTF-8 character (shortest
// forms only, no surrogates).
bool IsValidUtf8(std::string_view text);

// For a terminal: control characters (C0, DEL, C1) and bytes that are not UTF-8 become
// \xNN, so no escape sequence from a name or a file reaches the terminal; everything
// else is kept.
std::string EscapeForTerminal(std::string_view text);

// For JSON: every byte that is not part of well-formed UTF-8 becomes U+FFFD.
std::string ReplaceInvalidUtf8(std::string_view text);
// The bytes as lowercase hexadecimal, two digits each.
std::string HexBytes(std::string_view bytes);

}  // namespace vantorel::cli
