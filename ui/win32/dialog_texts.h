// Texts the dialog shows that are not in the message table: the window title, the
// open-file filter, the refusal of a commit during a scan and the note of a kept database. NUL-terminated code page
// 1251 bytes, read-only, valid for the life of the process.
#pragma once

namespace vantorel {

extern const char kWindowTitle[];
// "All files", NUL, "*.*", NUL, NUL: one description and pattern pair.
extern const char kOpenFileFilter[];
extern const char* const kCommitDuringScanText;
// Commits refused by the database's 16-bit limits; the last is a wsprintfA format
// taking the value as an unsigned long.
extern const char* const kDatabaseFullText;
extern const char* const kTooManyNumbersText;
extern const char* const kValueFullFormat;
// Put before the path of a database that could not be loaded and was kept aside by the
// first save.
extern const char* const kDatabaseKeptAsText;
// Shown over the summary of a scan that stopped because its hits filled the memory.
extern const char* const kScanStoppedEarlyText;

}  // namespace vantorel
