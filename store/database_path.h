// Where a program's database lives: beside the executable, named like it with the text
// after the file name's last '.' replaced by "mvt" (scan.exe gives scan.mvt), or with
// ".mvt" appended when the file name has no dot (vantorel gives vantorel.mvt). Pure.
#pragma once

#include <string>
#include <string_view>

namespace vantorel {

// The database path for `modulePath`; dots in folder names are never taken for the
// file name's dot. An empty module path gives an empty result.
std::string DatabasePathFor(std::string_view modulePath);

// The database a program at `modulePath` reads when no other is named: DatabasePathFor,
// except that a "-cli" at the end of the file name's stem is left out, as the Windows
// console program vantorel-cli.exe shares vantorel.mvt with the dialog vantorel.exe
// beside it.
std::string DatabasePathForProgram(std::string_view modulePath);

}  // namespace vantorel
