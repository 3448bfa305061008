// What the dialog shows for the core's outcomes, as indexes into Messages(): the error
// box a refused scan start calls for, and the message box after a commit.
#pragma once

#include "definitions/group_entry.h"
#include "scan/scan_session.h"

namespace vantorel {

// The message of a refused scan start: 18 (no path), 24 (cannot open), 25 (too short);
// -1 for Ready and Busy, which show nothing.
int MessageFor(ScanStart start);

// The message box a commit calls for; text is -1 when no box is due (a syntax error,
// which the status field shows, or a refusal during a scan, which the caller words
// itself).
struct CommitBox {
  int text = -1;
  int caption = -1;
  bool error = false;  // error icon; otherwise a plain OK box
};

// NameTaken: 17 / 0, error. Saved: 3 / 4, plain. NotSaved and StoreRefused (memory
// ran out): 2 / 0, error. The limits (DatabaseFull, TooManyNumbers, ValueFull) have no
// text in the table: the dialog words them itself.
CommitBox BoxFor(const CommitOutcome& outcome);

}  // namespace vantorel
