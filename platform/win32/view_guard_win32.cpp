#include "platform/view_guard.h"

namespace vantorel {

// A file with a mapped view cannot be cut on Windows (ERROR_USER_MAPPED_FILE).
int GuardView(const void*, std::size_t) { return -1; }
void UnguardView(int) {}
bool ViewChanged(int) { return false; }

}  // namespace vantorel
