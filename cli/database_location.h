// Which database a command reads and which it writes. In order: --db PATH; the
// VANTOREL_DB environment variable; for an installed program (PREFIX/bin/vantorel with
// PREFIX/share/vantorel/vantorel.mvt) the user's database
// ($XDG_DATA_HOME/vantorel/vantorel.mvt, ~/.local/share when XDG_DATA_HOME is unset)
// when it exists, else the shipped one; otherwise vantorel.mvt beside the program (the
// build tree, a program unpacked in one folder).
#pragma once

#include <string>

#include "cli/options.h"

namespace vantorel::cli {

struct DatabaseLocation {
  std::string read;   // the database to load
  std::string write;  // where add and remove save: `read`, or the user's database
  bool seeded = false;  // `write` does not exist yet: made from `read` by the first save
};

DatabaseLocation LocateDatabase(const Options& options);

// Creates the folders above `path` that are missing. False when one cannot be made.
bool MakeParentFolders(const std::string& path);

}  // namespace vantorel::cli
