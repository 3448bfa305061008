// Committing a typed group definition: check it, read it into the store under a new
// group (descriptions shared, numbers in written order), sort the entries and save the
// database file. The store is the caller's; the dialog thread calls this, never while a
// scan may read the store (pass scanRunning). No exception leaves it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store/constant_store.h"
#include "ui/message_table.h"

namespace vantorel {

// Everything a front end shows after a commit. The status field always gets
// Messages()[parseCode] and the editor's caret goes to caretOffset; at most one of
// refusedBecauseScanning, nameTaken, storeRefused and groupAdded is set, and only
// when parseCode is kStatusOk.
struct CommitOutcome {
  StatusCode parseCode = kStatusOk;     // kStatusOk or 7..16
  std::size_t caretOffset = 0;          // 0 on success, else the error's byte offset
  bool refusedBecauseScanning = false;  // valid, but a scan runs: the store was not touched
  bool nameTaken = false;               // a group of that name exists: nothing added
  // The store cannot take the group (65,535 groups, or descriptions beyond 65,535, or
  // memory ran out before the group was appended): nothing added.
  bool storeRefused = false;
  bool groupAdded = false;              // the group is in the store, sorted in
  int groupIndex = -1;                  // its index when groupAdded
  StatusCode saveStatus = 0;            // when groupAdded: kStatusOk or kStatusCannotSave
  // Numbers the store refused (memory, or a value's 65,535-reference limit); the store
  // reported memory itself. The group and its other numbers stay.
  std::uint32_t valuesNotAdded = 0;
};

// Checks `text` (CP1251 bytes; a NUL or 0x01 inside is refused with code 9 at it) and,
// when it is valid, no scan runs and the name is new, appends the group, adds every
// number under its block's description (a description equal to a stored one, letter
// case included, reuses it; a number written twice gets two references), sorts the
// entries and saves the whole store to `databasePath`. A failed save keeps the group
// in memory. On any parse failure, a scan, or a taken name the store is untouched.
CommitOutcome CommitDefinition(ConstantStore& store, std::string_view text,
                               const char* databasePath, bool scanRunning = false) noexcept;

// The same without the save: the group is in memory only and saveStatus stays 0.
CommitOutcome AddDefinition(ConstantStore& store, std::string_view text, bool scanRunning = false) noexcept;

// The message box a commit calls for, as indexes into Messages(); text is -1 when no
// box is due (a parse error, which the status field shows, or a refusal during a scan,
// which the caller words itself).
struct CommitBox {
  int text = -1;
  int caption = -1;
  bool error = false;  // error icon; otherwise a plain OK box
};

// nameTaken: 17 / 0, error. groupAdded: saved 3 / 4, plain; not saved saveStatus / 0,
// error. storeRefused: 2 / 0, error (the database cannot take the group).
CommitBox BoxFor(const CommitOutcome& outcome);

}  // namespace vantorel
