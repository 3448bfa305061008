// Layout of the database file, shared by its reader and writer: a little-endian image of
// a header with the group names, a description section and a value section, end to end
// with no padding. Strings are code page 1251 text, each followed by one zero byte.
// docs/database_format.md describes the format for people.
#pragma once

#include <cstdint>

namespace vantorel::dbformat {

inline constexpr std::uint32_t kMagic = 0x2B6E91F4u;  // the bytes F4 91 6E 2B

// Header: magic (4), descSectionOffset (4), groupCount (2), then the group names.
inline constexpr std::uint32_t kMagicOffset = 0;
inline constexpr std::uint32_t kDescSectionOffsetField = 4;
inline constexpr std::uint32_t kGroupCountField = 8;
inline constexpr std::uint32_t kGroupNamesOffset = 10;

// Description section: valueSectionOffset (4), descCount (2), then the descriptions.
inline constexpr std::uint32_t kDescHeaderSize = 6;

// Value section: fileSize (4, written, never read), entryCount (4), then the records.
inline constexpr std::uint32_t kValueHeaderSize = 8;

// Record: value (4), refCount (2), refCount pairs of group (2) and desc (2).
inline constexpr std::uint32_t kRecordHeaderSize = 6;
inline constexpr std::uint32_t kReferenceSize = 4;

}  // namespace vantorel::dbformat
