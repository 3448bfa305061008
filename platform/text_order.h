// Text comparisons the store and the result lists rely on.
// TextEqual is the store's case-sensitive equality of whole texts; CompareTextOrder is
// the locale-aware order of the result lists (lstrcmpA on Windows, our own table
// elsewhere). Both take NUL-terminated code page 1251 text; safe from any thread.
#pragma once

namespace vantorel {

// True when both texts hold exactly the same bytes.
bool TextEqual(const char* a, const char* b);

// Negative, zero or positive as a sorts before, with or after b. Letter case is
// ignored first (so "md5" sorts before "SHA1"), Cyrillic letters come in
// alphabetical order after Latin ones; ties are broken so the order is total.
int CompareTextOrder(const char* a, const char* b);

// Our own order, the one native builds use; also available on Windows for tests.
int CompareTextOrderPortable(const char* a, const char* b);

}  // namespace vantorel
