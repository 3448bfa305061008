// The lock every writer of a database holds from before it looks at the stored groups
// until its save is done, so that writers in several processes take turns and none
// saves over another's group. It is an advisory lock on PATH.lock beside the file a
// link names (two links to one database share it); readers never take it, as saves
// replace the database in one step. Held until the object goes.
#pragma once

#include <string>

#include "platform/file_lock.h"

namespace vantorel {

class DatabaseWriteLock {
 public:
  // Blocks until the lock for the database at `databasePath` is held, or it cannot be
  // had (a folder that cannot take the lock file, where no save could work either).
  // Once it is held, the temporary files killed writers left beside the database are
  // removed (RemoveStaleTemporaries).
  explicit DatabaseWriteLock(const char* databasePath);
  bool held() const { return lock_.held(); }

 private:
  FileLock lock_;
};

// The lock file's path for the database at `databasePath`.
std::string DatabaseLockPath(const char* databasePath);

}  // namespace vantorel
