#include "store/database_lock.h"

#include "platform/file_replace.h"

namespace vantorel {

std::string DatabaseLockPath(const char* databasePath) { return ResolveLinks(databasePath) + ".lock"; }

DatabaseWriteLock::DatabaseWriteLock(const char* databasePath) {
  lock_.Acquire(DatabaseLockPath(databasePath).c_str());
}

}  // namespace vantorel
