// The entry point's pure step, kept apart from WinMain so that tests can run it:
// copying the first command-line argument into a fixed path field (the database path
// comes from store/database_path.h). No window is touched; any thread.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vantorel {

// Copies `text` and a NUL into `field` when it fits (length < field.size()) and
// returns true; otherwise leaves an empty text in the field and returns false.
// Never writes past the field.
bool CopyIntoField(std::string_view text, std::span<char> field);

}  // namespace vantorel
