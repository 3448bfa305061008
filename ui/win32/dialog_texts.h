// Texts the dialog shows that are not in the message table: the window title, the
// open-file filter and the refusal of a commit during a scan. NUL-terminated code page
// 1251 bytes, read-only, valid for the life of the process.
#pragma once

namespace vantorel {

extern const char kWindowTitle[];
// "All files", NUL, "*.*", NUL, NUL: one description and pattern pair.
extern const char kOpenFileFilter[];
extern const char kCommitDuringScanText[];

}  // namespace vantorel
