// Text comparisons the store and the result lists rely on.
// TextEqual is the store's case-sensitive equality of whole texts; CompareTextOrder is
// the locale-aware order of the result lists (lstrcmpA on Windows, our own table
// elsewhere). Both take NUL-terminated code page 1251 text; safe from any thread.
#pragma once

namespace vantorel {

// True when both texts hold exactly the same bytes.
bool TextEqual(const char* a, const char* b);

// Negative, zero or positive as a sorts before, with or after b: lstrcmpA's order in
// code page 1251. Letters and digits decide first, case ignored (so "md5" sorts before
// "SHA1"; digits before letters, Cyrillic letters after Latin ones, ё as е); then
// accents, then case (small first); hyphens, apostrophes and control bytes count only
// after all of these. Zero for different texts that differ only in soft hyphens.
int CompareTextOrder(const char* a, const char* b);

// The same order computed by our own tables, the one native builds use; also built on
// Windows, where tests/text_order checks it against lstrcmpA.
int CompareTextOrderPortable(const char* a, const char* b);

}  // namespace vantorel
