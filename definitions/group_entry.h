// Committing a typed group definition: check it, read it into the store under a new
// group (descriptions shared, numbers in written order), sort the entries and save the
// database file. The store is the caller's; the dialog thread calls this, never while a
// scan may read the store (pass scanRunning). No exception leaves it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store/constant_store.h"
#include "store/status_codes.h"

namespace vantorel {

// How a commit ended. Only Added, Saved and NotSaved changed the store.
enum class CommitResult {
  SyntaxError,           // parseCode says which; the store was not touched
  RefusedWhileScanning,  // valid, but a scan runs: the store was not touched
  NameTaken,             // a group of that name exists: nothing added
  // The database is full: 65,535 groups, or descriptions beyond 65,535. Nothing added.
  DatabaseFull,
  // The group has more than 65,535 numbers, which its 16-bit counter cannot count:
  // nothing added.
  TooManyNumbers,
  // A value (refusedValue) would have more than 65,535 references: nothing added.
  ValueFull,
  StoreRefused,  // memory ran out before the group was appended: nothing added
  // The file at the database path is not empty and is not a database, and the commit
  // was told to leave such a file alone: nothing added, nothing written.
  NotADatabase,
  Added,     // the group is in the store, sorted in; no save was asked for
  Saved,     // ... and the file holds it
  NotSaved,  // ... but the file could not be written
};

// True when the commit added its group to the store.
inline bool GroupAdded(CommitResult result) {
  return result == CommitResult::Added || result == CommitResult::Saved || result == CommitResult::NotSaved;
}

// Everything a front end shows after a commit. The status field always gets the text
// of parseCode and the editor's caret goes to caretOffset.
struct CommitOutcome {
  CommitResult result = CommitResult::SyntaxError;
  StatusCode parseCode = kStatusOk;  // kStatusOk or 7..16
  std::size_t caretOffset = 0;       // 0 on success, else the error's byte offset
  int groupIndex = -1;               // the new group's index when it was added
  // Numbers the store refused as memory ran out (it reported that itself). The group
  // and its other numbers stay.
  std::uint32_t valuesNotAdded = 0;
  std::uint32_t refusedValue = 0;  // the value of a ValueFull refusal
};

// Checks `text` (CP1251 bytes; a NUL or 0x01 inside is refused with code 9 at it) and,
// when it is valid, no scan runs and the name is new, appends the group, adds every
// number under its block's description (a description equal to a stored one, letter
// case included, reuses it; a number written twice gets two references), sorts the
// entries and saves the whole store to `databasePath`. All of that is done holding the
// database's write lock, after reading the file again when another process saved it
// since the store was read. A failed save keeps the group in memory. On any parse
// failure, a scan, or a taken name the store is untouched.
//
// A file at `databasePath` that is not empty and not a database (ConstantStore::
// foundForeignFile, as seen under the lock) is set aside as PATH.bak by the save, as any
// file the store could not read is; with ForeignFile::Refuse the commit ends with
// NotADatabase instead, before anything is added.
enum class ForeignFile { SetAside, Refuse };
CommitOutcome CommitDefinition(ConstantStore& store, std::string_view text, const char* databasePath,
                               bool scanRunning = false, ForeignFile foreign = ForeignFile::SetAside) noexcept;

// The same without the save: on success the result is Added and the group is in
// memory only.
CommitOutcome AddDefinition(ConstantStore& store, std::string_view text, bool scanRunning = false) noexcept;

}  // namespace vantorel
