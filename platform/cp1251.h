// Conversion between the program's 8-bit code page 1251 and UTF-8, for the command
// line and the tests. Pure functions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantorel {

// Every CP1251 byte has a Unicode form (0x98, unassigned, becomes U+FFFD).
std::string Cp1251ToUtf8(std::string_view text);

// Converts UTF-8 to CP1251. On failure returns false and sets badOffset to the byte
// offset in `text` of the first character that is malformed or has no CP1251 form.
bool Utf8ToCp1251(std::string_view text, std::string& out, std::size_t& badOffset);

}  // namespace vantorel
