// Replacing a file's contents in one step: the bytes go into a new temporary file beside
// the target (a unique name, created exclusively, so no planted file or link is ever
// written through), are written with plain writes (a full disk is an error, never a
// signal), flushed, given the old file's permissions and renamed over the target; on
// POSIX the folder is flushed after the rename. A target that is a symbolic link is
// resolved and the file it names is replaced; the link stays. Safe from any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vantorel {

enum class ReplaceOutcome {
  Replaced,
  CannotCreate,  // no temporary file could be made beside the target
  CannotWrite,   // a write failed (other than a full disk)
  DiskFull,
  CannotFlush,
  CannotRename,  // the temporary file could not be moved over the target
};

// Writes `bytes` as the new contents of `path` (the link's target when it is a link).
// On any outcome but Replaced the old file is untouched and no temporary file is left.
ReplaceOutcome ReplaceFileContents(const char* path, std::span<const std::uint8_t> bytes);

// Removes the temporary files that writers killed during a save left beside `path`
// (the link's target when it is a link): files of the name a save gives them, this
// user's, whose writer is gone (on POSIX: no process holds the lock a writer keeps on
// its temporary file, and none has the PID its name holds; on Windows: no process has
// it open, as a writer holds it open unshared). Anything else is left. Returns how many
// were removed.
int RemoveStaleTemporaries(const char* path);

// The file `path` finally names once every symbolic link on the way is followed, or
// `path` itself when it is not a link, names nothing yet, or cannot be resolved.
std::string ResolveLinks(const char* path);

}  // namespace vantorel
