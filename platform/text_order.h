// The order of the result lists: CompareTextOrder is lstrcmpA's locale-aware order on
// Windows and our own table of it elsewhere. Takes NUL-terminated code page 1251 text;
// safe from any thread.
#pragma once

namespace vantorel {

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
