// What the command line asks the file system before and after a scan: what a path is
// (following links), why a file could not be opened, the entries of a folder for
// --recursive, and an identity that tells two names of one file apart from two files.
// Paths are the 8-bit text the core takes (UTF-8 in the Windows console program). Safe
// from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantorel::cli {

enum class PathKind {
  Missing,      // nothing of that name (or a link to nothing)
  File,         // a regular file
  Folder,
  Special,      // a device, pipe or socket
  Unreachable,  // the system refused to say (permission, a name too long, ...)
};

// Why a file cannot be scanned, as far as the command line can tell.
enum class FileProblem {
  NoPath,            // an empty name
  NotFound,
  IsFolder,
  PermissionDenied,
  NotRegular,
  TooLarge,          // 4 GiB or more
  Empty,
  TooShort,          // 1 to 3 bytes
  OutOfMemory,       // the scan ran out of room for its hits
  Changed,           // the file was cut while it was scanned
  ReadError,         // anything else; the system's text says what
  BaseOnKnownFormat, // --base for a file whose headers give its addresses (systemText: its format)
  NoAddresses,       // --export for plain data, which has none
  ReportOutOfMemory, // the scan finished but its report ran out of memory
};

struct PathFacts {
  PathKind kind = PathKind::Missing;
  std::uint64_t size = 0;  // for a file
  // Where the file is: the same pair for two names of one file.
  std::uint64_t device = 0;
  std::uint64_t fileId = 0;
  bool isLink = false;      // a folder named through a symbolic link (lstat; told for folders only)
  std::string errorText;    // the system's reason when kind is Missing or Unreachable
  bool permissionDenied = false;
};

PathFacts LookAt(const std::string& path);

// Why `path`, which the scan could not open or map, cannot be scanned; the system's
// text in `systemText` for ReadError. The same reasoning on every platform, over LookAt
// and ProbeOpen.
FileProblem ExplainUnopenable(const std::string& path, std::string& systemText);

enum class OpenProbe {
  Opened,  // the file opens for reading (so what failed was the mapping)
  Denied,  // the system refused it for want of permission
  Failed,  // any other refusal
};
// Opens the regular file at `path` for reading, without blocking should it have turned
// into a pipe, and closes it again; the system's text in `systemText` unless Opened.
OpenProbe ProbeOpen(const std::string& path, std::string& systemText);

// The names in `folder` (without "." and ".."), in byte order. False, with the system's
// reason in `errorText` and `permissionDenied` set when that was it, when the folder
// cannot be read.
bool ListFolder(const std::string& folder, std::vector<std::string>& names, std::string& errorText,
                bool& permissionDenied);

// The names a FILE operand stands for. POSIX systems: the operand itself (the shell
// expands patterns). Windows, where a program expands them itself: when the last part
// of the path holds '*' or '?', the entries that match it (hidden ones too, never "."
// or ".."), in byte order, with the operand's folder before each; the operand itself
// when it has no pattern or nothing matches (it is then reported as not found).
std::vector<std::string> ExpandOperand(const std::string& operand);

// `folder` joined with `name` by the platform's separator (none added after one).
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace vantorel::cli
