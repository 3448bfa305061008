// The entry point's pure steps, kept apart from WinMain so that tests can run them:
// the database path derived from the module path, and copying the first command-line
// argument into a fixed path field. No window is touched; any thread.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vantorel {

// The module path with everything after its last '.' replaced by "mvt"
// (D:\Tools\scan.exe -> D:\Tools\scan.mvt; "tool." -> "tool.mvt"). When the file name
// itself holds no '.', ".mvt" is appended to the whole path (D:\a.b\tool ->
// D:\a.b\tool.mvt) rather than cutting into a folder's name. Empty for an empty path.
std::string DatabasePathFor(std::string_view modulePath);

// Copies `text` and a NUL into `field` when it fits (length < field.size()) and
// returns true; otherwise leaves an empty text in the field and returns false.
// Never writes past the field.
bool CopyIntoField(std::string_view text, std::span<char> field);

}  // namespace vantorel
