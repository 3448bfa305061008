/*
 * Works out which database file to load and which to save to, and creates the folders a save
 * needs. LocateDatabase goes from the most explicit source to the least and returns at the first
 * that applies. The helpers above it only cut path strings and read the environment. The answer
 * holds for the moment of the call: nothing is locked, and a seeded result may need
 * MakeParentFolders before the first save.
 */
#include "cli/database_location.h"

#include <filesystem>
#include <system_error>

#include "platform/environment.h"
#include "platform/file_system.h"
#include "store/database_path.h"

namespace vantorel::cli {
namespace {

std::string Environment(const char* name) { return EnvironmentValue(name); }

// Both separators count on every platform. "/opt/bin/vantorel" gives "/opt/bin"; "a.mvt" and
// "/a.mvt" both give an empty string.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string UserDatabase() {
  std::string data = Environment("XDG_DATA_HOME");
  if (data.empty()) {
    const std::string home = Environment("HOME");
    if (!home.empty()) {
      data = home + "/.local/share";
    } else {
      data = Environment("APPDATA");
    }
  }
  // Empty means there is no per-user place; LocateDatabase then uses the shipped file for both
  // reading and writing.
  if (data.empty()) return {};
  return data + "/vantorel/vantorel.mvt";
}

}  // namespace

DatabaseLocation LocateDatabase(const Options& options) {
  DatabaseLocation location;
  std::string named = options.database;
  if (named.empty()) named = Environment("VANTOREL_DB");
  if (!named.empty()) {
    location.read = location.write = named;
    return location;
  }
  const std::string module = ModulePath();
  const std::string bin = FolderOf(module);
  // With the program at /usr/bin/vantorel, bin is "/usr/bin" and shipped becomes
  // "/usr/share/vantorel/vantorel.mvt".
  if (BaseName(bin) == "bin") {
    const std::string shipped = FolderOf(bin) + "/share/vantorel/vantorel.mvt";
    if (FileExists(shipped.c_str())) {
      const std::string user = UserDatabase();
      if (user.empty()) {
        location.read = location.write = shipped;
      } else if (FileExists(user.c_str())) {
        location.read = location.write = user;
      } else {
        location.read = shipped;
        location.write = user;
        location.seeded = true;
      }
      return location;
    }
  }
  location.read = location.write = DatabasePathForProgram(module);
  return location;
}

bool MakeParentFolders(const std::string& path) {
  const std::string folder = FolderOf(path);
  if (folder.empty()) return true;
  std::error_code error;
#ifdef _WIN32
  // The Windows console program's paths are UTF-8; a narrow path would be read as ANSI.
  const std::filesystem::path where(std::u8string(folder.begin(), folder.end()));
#else
  const std::filesystem::path where(folder);
#endif
  std::filesystem::create_directories(where, error);
  // The return value of create_directories is also false when the folders already exist, so only
  // the error code tells failure.
  return !error;
}

}  // namespace vantorel::cli
