// Reading the database for a command. A load that ran out of memory leaves the store
// with less than the file holds (or nothing); a command answering from it would say
// "no known constants found" for every file, so such a load ends the command instead.
#pragma once

#include <string>

#include "store/constant_store.h"
#include "store/status_codes.h"

namespace vantorel::cli {

enum class DatabaseLoad {
  Loaded,       // the store holds the whole file
  Failed,       // Load's code other than 6 (1 or 5): the store is empty
  OutOfMemory,  // memory ran out reading it: the command must stop (status 1)
};

// Loads `path` into the empty `store`. Out of memory is said here, in one line naming
// the database; Load's other refusals are left to the caller (`code` holds Load's result).
DatabaseLoad LoadDatabase(const std::string& path, ConstantStore& store, StatusCode& code);

// The text for Load's refusal `code`: the message table's, and for a damaged file what
// the loader found wrong and where ("the MVT file is damaged: cut short: it ends at byte 7").
std::string LoadRefusalText(StatusCode code, const ConstantStore& store);

}  // namespace vantorel::cli
