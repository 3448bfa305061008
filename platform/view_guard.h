// Read-only file views that survive their file being cut. On POSIX a page of a mapped
// file past its new end raises SIGBUS when touched; for a guarded view the handler puts
// zero pages in place of the rest of the view, marks it changed and lets the read go
// on, so the reader finishes and then learns that what it read is not the file. Signals
// at addresses outside every guarded view go to the handler there was before. Windows
// does not let a mapped file shrink: nothing is guarded and nothing changes there.
// Safe from any thread; a view is guarded from GuardView until UnguardView.
#pragma once

#include <cstddef>

namespace vantorel {

// Guards the view of `size` bytes at `begin`; returns its slot, or -1 when it cannot be
// guarded (no memory for one more slot, or no guard on this platform). Any number of
// views may be guarded at once.
int GuardView(const void* begin, std::size_t size);
// Ends the guard of the slot (before the view is unmapped). Harmless for -1.
void UnguardView(int slot);
// True when a read of the guarded view found its file cut since it was mapped.
bool ViewChanged(int slot);

}  // namespace vantorel
