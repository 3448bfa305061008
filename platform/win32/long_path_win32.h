// The \\?\ form of a path, which the wide calls take without the MAX_PATH limit of the
// plain form: a database path near MAX_PATH would otherwise give its temporary and lock
// files (longer names) that the plain calls refuse. Used by WidePath
// (path_text_win32.h), the one place that turns the program's paths into wide ones.
// Windows only.
#pragma once

#include <string>

namespace vantorel {

// `path` as an absolute wide path with the \\?\ prefix (\\?\UNC\ for a share); a path
// that has the prefix already is returned as it is. Empty when it cannot be made.
std::wstring LongPathForm(const std::wstring& path);

}  // namespace vantorel
