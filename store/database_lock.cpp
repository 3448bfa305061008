#include "store/database_lock.h"

#include "platform/file_replace.h"

namespace vantorel {

std::string DatabaseLockPath(const char* databasePath) { return ResolveLinks(databasePath) + ".lock"; }

DatabaseWriteLock::DatabaseWriteLock(const char* databasePath) {
  lock_.Acquire(DatabaseLockPath(databasePath).c_str());
  // Under the lock no writer that takes it is saving, and the others' files are told
  // apart by their own locks: what killed writers left is cleared here.
  if (lock_.held()) RemoveStaleTemporaries(databasePath);
}

}  // namespace vantorel
