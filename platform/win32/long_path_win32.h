// Paths beside a database for the Windows side of saving: the temporary file and the
// lock file have longer names than the database, so a database path near MAX_PATH
// (which the ANSI calls still take) would give names they refuse. These are handed to
// the wide calls in their \\?\ form, which has no such limit. Windows only.
#pragma once

#include <string>

namespace vantorel {

// `path` (ANSI code page) as an absolute wide path with the \\?\ prefix (\\?\UNC\ for
// a share); empty when it cannot be converted.
std::wstring LongPathForm(const std::string& path);

}  // namespace vantorel
